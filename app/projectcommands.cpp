/*
 * Carries out the window's project commands: the question before a modified survey is given up,
 * saving to the open file or to a chosen one, and opening a project file. Saving and opening each
 * start a worker thread for the writer or reader, run the log dialog's exec() on the GUI thread,
 * and join the thread once the dialog returns. A save tells the window the survey was saved only
 * when the writer's status is 0; otherwise the reason kept in lastSaveFailure goes into an error
 * box. An open swaps in the new survey, palettes and refraction data only after the reader returns
 * status 0, then shows any notes in one warning box.
 */
#include "projectcommands.h"

#include "appprompts.h"
#include "confirm_file_replace.h"
#include "load_project.h"
#include "logger.h"
#include "refractiondatastructure.h"
#include "save_project.h"
#include "save_project_log_dialog.h"
#include "sectiondisplay.h"
#include "setprojecttitle.h"
#include "surveycommands.h"
#include "targetfile.h"
#include "tomodocument.h"
#include "waitcursor.h"
#include "windowtexts.h"
#include "workfolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace
{
// The suffix named in both file dialog filters and added to a chosen save name when it lacks it.
const char* const projectSuffix = ".tervo";

// Two blank lines and the reason, or nothing when the reason is empty, so a message with no known
// reason ends without trailing blank lines.
QString reasonText(const std::string& reason)
{
    return reason.empty() ? QString() : "\n\n" + QString::fromStdString(reason);
}

void showSaveFailure(UserPrompts& prompts, const QString& file, const std::string& reason)
{
    prompts.critical(nullptr, WindowTexts::tr("Error"),
                     WindowTexts::tr("Something went wrong while saving project ") + file + "\n\n" +
                         WindowTexts::tr("WARNING: the project has NOT been saved.") +
                         reasonText(reason));
}
} // namespace

ProjectCommands::ProjectCommands(State state, Logger*& logger, SectionDisplay& section,
                                 const WindowHost& host)
    : state(state), document(state.document), logger(logger), section(section), host(host)
{
}

// An unmodified survey needs no question. Only Save and Discard let the caller go on; Cancel or
// any other result from the box returns false.
bool ProjectCommands::askToSaveChanges()
{
    if (!document.modified)
        return true;
    switch (host.prompts->message(
        nullptr,
        {QMessageBox::NoIcon, QString(), WindowTexts::tr("The document has been modified"),
         WindowTexts::tr("Do you want to save your changes?"),
         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save})) {
    case QMessageBox::Save:
        // Going on after a cancelled or failed save would lose the work.
        return host.saveProjectAs();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// exec() blocks the GUI thread until the dialog closes, and join() waits for the writer. The
// writer's status and failure are read only after the thread has finished, and status 0 means the
// project was written.
bool ProjectCommands::writeProject(const std::string& file)
{
    ProjectWriter writer;
    SaveProjectLogDialog dialog(&writer, nullptr);
    // The palettes by reference: std::thread copies its arguments.
    std::thread worker(saveProjectThreadEntry, &writer, file, state.workFolder, &document,
                       state.refractionData, std::cref(state.palettes), &dialog);
    dialog.exec();
    worker.join();
    // Overwritten on every save, so the message after a failure names this save's reason.
    lastSaveFailure = writer.failure;
    if (writer.status != 0)
        logger->writeLog("The project has not been saved: " + writer.failure, 1);
    return writer.status == 0;
}

bool ProjectCommands::saveAs()
{
    // The dialog starts in the folder kept in the history, and a cancelled dialog gives an empty
    // name.
    QString name = host.prompts->saveFileName(
        host.window, WindowTexts::tr("Save Project"), QString::fromStdString(host.readHistory()),
        WindowTexts::tr("Tervanelo projects (*%1)").arg(projectSuffix));
    if (name.isEmpty()) {
        logger->writeLog("Empty filename to be saved", 0);
        return false;
    }
    // The folder is remembered before the suffix is added. An empty result from withExtension ends
    // the command without writing anything.
    host.saveHistory(QFileInfo(name).path().toStdString());
    name = host.prompts->withExtension(host.window, name, projectSuffix);
    if (name.isEmpty())
        return false;
    WaitCursor wait;
    const bool saved = writeProject(name.toStdString());
    std::cout << "SAVED" << std::endl;
    // Only a successful save makes the chosen file the open project, so a later Save writes to it.
    if (saved) {
        state.projectIsOpen = true;
        state.projectFile = name.toStdString();
        host.surveyChanged(SurveyChange::Saved);
    } else {
        showSaveFailure(*host.prompts, name, lastSaveFailure);
    }
    // The owner changes are shown whether the save succeeded or failed.
    host.prompts->ownerChanges(host.window, takeOwnerChanges());
    return saved;
}

void ProjectCommands::save()
{
    // Without an open project there is no file to write, so Save goes through the host's Save As,
    // which asks for a name.
    if (!state.projectIsOpen) {
        host.saveProjectAs();
        return;
    }
    WaitCursor wait;
    if (writeProject(state.projectFile))
        host.surveyChanged(SurveyChange::Saved);
    else
        showSaveFailure(*host.prompts, QString::fromStdString(state.projectFile), lastSaveFailure);
    host.prompts->ownerChanges(host.window, takeOwnerChanges());
}

void ProjectCommands::load()
{
    // Stops when the user cancels or when the save offered first does not succeed.
    if (!askToSaveChanges())
        return;
    const QString name = host.prompts->openFileName(
        host.window, WindowTexts::tr("Open Project"),
        QDir::toNativeSeparators(QString::fromStdString(host.readHistory())),
        WindowTexts::tr("Tervanelo projects (*%1);;All Files (*)").arg(projectSuffix));
    if (name.isEmpty())
        return;
    host.saveHistory(QFileInfo(name).path().toStdString());
    open(name.toStdString());
}

bool ProjectCommands::open(const std::string& path)
{
    WaitCursor wait;

    // The reader builds the whole survey on its thread, with nothing of the
    // window's: the current survey stays whole and on show until the new
    // one has been read, and stays for good when it cannot be. The current
    // project's work folder stays locked meanwhile, since its shot files
    // are the current survey's.
    projectReader reader;
    OpenedProject opened;
    {
        SaveProjectLogDialog dialog(&reader, nullptr);
        // The path, work folder, palettes and logger are captured by value; the reader, dialog and
        // result are captured by reference. These stay alive until join(), which comes before the
        // block's end destroys the dialog.
        std::thread worker([&opened, &reader, &dialog, path, root = state.workFolder,
                            builtIn = builtInPalettes(), log = logger]() mutable {
            opened = openProjectThreadEntry(&reader, path, root, std::move(builtIn), log, &dialog);
        });
        dialog.exec();
        worker.join();
    }

    // Any other status than 0 is a project that did not open whole: a later
    // save would write the loss over it.
    if (opened.status != 0) {
        // Status 3 adds a line about the trace file format. Any reason from the reader follows the
        // message.
        QString text =
            WindowTexts::tr("%1 is not a valid project.").arg(QString::fromStdString(path));
        if (opened.status == 3)
            text += "\n\n" + WindowTexts::tr("Error while loading traces: Invalid file format.");
        text += reasonText(opened.failure);
        logger->writeLog(path + " is not a valid project: " + opened.failure, 1);
        host.prompts->critical(nullptr, WindowTexts::tr("Error"), text);
        return false;
    }

    // The old survey is taken down in order: the host lets go of it, its refraction data are
    // deleted, and the section resets its palettes and contours. Only then do the opened palettes
    // move in.
    host.letGoOfSurvey();
    delete state.refractionData;
    state.refractionData = nullptr;
    state.projectFolder = std::move(opened.folder);
    state.palettes.palettes.clear();
    section.setupPalettes();
    section.forgetContours();
    state.palettes = std::move(opened.palettes);

    // The document is moved into the window's own object, so references to it stay valid. The
    // reader's refraction data are adopted, or built from the new document when there are none,
    // and either way are pointed at the window's document rather than at the moved-from one.
    document = std::move(*opened.document);
    state.refractionData = opened.refraction.release();
    if (!state.refractionData) {
        state.refractionData = new refractionDataStructure(&document);
        state.refractionData->initFromDocument();
    }
    state.refractionData->document = &document;
    state.projectIsOpen = true;
    state.projectFile = path;
    host.surveyChanged(SurveyChange::Replaced);

    // Reset instead of refused, or read with notes: said in one box once the
    // new survey is on show.
    QStringList said;
    if (!opened.warnings.empty()) {
        QString text = WindowTexts::tr(
            "The refraction data do not match the current survey: they have been reset, and "
            "their layer assignments and results are lost.");
        for (const std::string& warning : opened.warnings)
            text += "\n\n" + QString::fromStdString(warning);
        said << text;
    }
    if (!opened.palettesWarning.empty())
        said << QString::fromStdString(opened.palettesWarning);
    if (!opened.shotNotes.empty())
        said << WindowTexts::tr("These files were read with warnings:") + "\n" +
                    readerNotesText(opened.shotNotes);
    if (!said.isEmpty())
        host.prompts->warning(host.window, WindowTexts::tr("Warning"), said.join("\n\n"));
    return true;
}

void ProjectCommands::setTitle()
{
    setProjectTitle dialog;
    dialog.setText(document.title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The title is saved with the project.
    if (dialog.title == document.title)
        return;
    document.title = dialog.title;
    host.surveyChanged(SurveyChange::Title);
}
