/*
 * Carries out the language and settings commands on state that the window owns and reaches through
 * references. setupLanguages lists the translation files and installs the wanted language at
 * start-up. switchLanguage swaps the installed translator, Qt's own catalogue and the default
 * locale, then retranslates the form and records the code in the settings. edit and
 * runFirstRunDialog show SettingDialog, apply a chosen language through switchIfChosen and write
 * the file through store. edit also copies the display flags back, passes the old settings to the
 * trace display and notifies the action states.
 */
#include "settingscommands.h"

#include "actionstates.h"
#include "appprompts.h"
#include "logger.h"
#include "settingdialog.h"
#include "settings.h"
#include "targetfile.h"
#include "tomodocument.h"
#include "tracedisplay.h"
#include "windowhost.h"
#include "windowtexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMainWindow>
#include <QTranslator>

SettingsCommands::SettingsCommands(QMainWindow& window, std::function<void()> retranslate,
                                   AppSettings& settings, Languages languages,
                                   const TomoDocument& document, Logger*& logger,
                                   TraceDisplay& traces, const WindowHost& host)
    : window(window), retranslate(std::move(retranslate)), settings(settings), languages(languages),
      document(document), logger(logger), traces(traces), host(host)
{
}

void SettingsCommands::setupLanguages(bool settingsLoaded)
{
    // Without a settings file the interface starts in English.
    QString wanted = QStringLiteral("en");
    if (settingsLoaded) {
        wanted = QString::fromStdString(settings.language);
        traces.applyStartupSettings();
    }
    // The loop does not stop at a match, so the list receives every scanned language in scan
    // order.
    for (const auto& language : scanLanguages(languages.folder)) {
        languages.codes.push_back(language);
        if (language.first != wanted)
            continue;
        // current is the index of the entry just appended.
        languages.current = int(languages.codes.size()) - 1;
        languages.translator = new QTranslator(QCoreApplication::instance());
        languages.translator->load(language.second, languages.folder);
        QCoreApplication::installTranslator(languages.translator);
        useQtTexts(language.first);
        retranslate();
        // Empty change: the views and title are refreshed in the new language with no survey
        // flags.
        host.surveyChanged({});
        settings.setLanguage(language.first.toStdString());
    }
}

bool SettingsCommands::switchLanguage(int index)
{
    // at() throws std::out_of_range for a bad index; switchIfChosen passes only valid ones.
    const QString code = languages.codes.at(size_t(index)).first;
    const QString fileName = languages.codes.at(size_t(index)).second;
    logger->writeLog("Loading language " + fileName.toStdString(), 0);
    QTranslator* loaded = loadTranslator(languages.folder, fileName);
    if (!loaded) {
        // The same text again, at level 1, marks the failure in the log.
        logger->writeLog("Loading language " + fileName.toStdString(), 1);
        return false;
    }
    // Null before the first translation is installed; otherwise the old translator is removed
    // before it is deleted.
    if (languages.translator) {
        QCoreApplication::removeTranslator(languages.translator);
        delete languages.translator;
    }
    languages.translator = loaded;
    // Parented to the application, so the application deletes it if it is never replaced.
    loaded->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(loaded);
    useQtTexts(code);
    // New QLocale objects now format numbers in the chosen language.
    QLocale::setDefault(QLocale(code));
    languages.current = index;
    retranslate();
    // The form's title has no project marks.
    host.surveyChanged({});
    settings.setLanguage(code.toStdString());
    return true;
}

void SettingsCommands::useQtTexts(const QString& code)
{
    // The old catalogue is always dropped first, so a code with no Qt catalogue leaves none
    // installed.
    if (languages.qtTranslator) {
        QCoreApplication::removeTranslator(languages.qtTranslator);
        delete languages.qtTranslator;
        languages.qtTranslator = nullptr;
    }
    languages.qtTranslator = loadQtTranslator(code);
    if (!languages.qtTranslator)
        return;
    languages.qtTranslator->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(languages.qtTranslator);
}

void SettingsCommands::switchIfChosen(int chosen)
{
    // The current language, -1 or an index outside the list does nothing. The switch's result is
    // not checked, so a failed load leaves only the log entries.
    if (chosen != languages.current && chosen >= 0 && chosen < int(languages.codes.size()))
        switchLanguage(chosen);
}

bool SettingsCommands::store(std::string* reason)
{
    std::string why;
    // Saves first; the logging and reason below run only on failure.
    if (settings.saveSettings(&why))
        return true;
    // The log names the file path along with the reason.
    logger->writeLog("Cannot write the settings file " + settings.settingsPath + ": " + why, 1);
    if (reason)
        *reason = why;
    return false;
}

void SettingsCommands::storeChosen()
{
    std::string reason;
    if (!store(&reason))
        host.prompts->warning(&window, WindowTexts::tr("Warning"),
                              WindowTexts::tr("The settings could not be saved:") + "\n" +
                                  QString::fromStdString(reason));
    // Runs whether or not the save succeeded.
    host.prompts->ownerChanges(&window, takeOwnerChanges());
}

void SettingsCommands::runFirstRunDialog()
{
    SettingDialog dialog(languages.codes, languages.current, &window);
    // Saved through store alone: a failure here is logged, with no box.
    dialog.languageOnlyMode();
    if (dialog.exec() != QDialog::Accepted)
        return;
    switchIfChosen(dialog.selectedLanguage);
    store();
}

void SettingsCommands::edit()
{
    SettingDialog dialog(languages.codes, languages.current, &window);
    dialog.setZoomIn(settings.zoomIn);
    dialog.setCutHorizontal(settings.cutHorizontal);
    dialog.setShowFiltered(settings.showFiltered);
    dialog.setFillWiggle(settings.fillWiggle);
    dialog.setShowAllTraces(settings.showAllTraces);
    dialog.setTwoColors(settings.twoColors);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // A copy taken before the flags are overwritten, so applyChangedSettings can compare old with
    // new.
    const AppSettings old = settings;
    settings.zoomIn = dialog.isZoomIn();
    settings.cutHorizontal = dialog.isCutHorizontal();
    settings.showFiltered = dialog.isShowFiltered();
    settings.fillWiggle = dialog.isFillWiggle();
    settings.showAllTraces = dialog.isShowAllTraces();
    settings.twoColors = dialog.isTwoColors();
    // The switch comes before the file is written, so the stored settings hold the new language
    // code.
    switchIfChosen(dialog.selectedLanguage);

    traces.applyChangedSettings(old);
    host.states->settingsChanged();
    storeChosen();
}
