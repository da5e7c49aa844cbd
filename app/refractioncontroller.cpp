/*
 * Runs the refraction command on the window's survey: after the picks check, it makes sure the
 * window's refraction data exist and fit the survey. It then shows the dialog through the
 * replaceable runDialog, logs the run and tells the host what changed. prepareData's reset flag
 * and the dialog's changed flag together choose the flags passed to surveyChanged. Any
 * std::exception from these steps is caught in run and shown in the host's error box.
 */
#include "refractioncontroller.h"

#include "appprompts.h"
#include "logger.h"
#include "refractiondatastructure.h"
#include "refractionprocessingdialog.h"
#include "tomodocument.h"
#include "windowtexts.h"

#include <QCoreApplication>

namespace
{
// exec blocks until the modal dialog closes; the result is the dialog's own report of changed
// data.
bool runRealDialog(TomoDocument& document, refractionDataStructure& data, Logger* logger)
{
    RefractionProcessingDialog dialog;
    dialog.setDocument(&document);
    dialog.setRefractionData(&data);
    dialog.setModal(true);
    dialog.logger = logger;
    dialog.exec();
    return dialog.refractionDataChanged();
}
} // namespace

RefractionController::RefractionController(TomoDocument& document, refractionDataStructure*& data,
                                           Logger*& logger, const WindowHost& host)
    : runDialog(runRealDialog), document(document), data(data), logger(logger), host(host)
{
}

void RefractionController::run()
{
    try {
        runSteps();
    } catch (const std::exception& e) {
        host.showError(e);
    }
}

bool RefractionController::prepareData()
{
    // On first use the structure is created and stored through the window's pointer reference, so
    // the window keeps it; a fresh structure is not reported as a reset.
    if (!data) {
        data = new refractionDataStructure(&document);
        data->initFromDocument();
        return false;
    }
    // The survey pointer is set again before the fit check.
    data->document = &document;
    // Kept only when it fits the survey and both phnt_A and phnt_R hold exactly two entries;
    // otherwise it is warned about and reset.
    if (fitsDocument(*data, document) && data->phnt_A.size() == 2 && data->phnt_R.size() == 2)
        return false;
    host.prompts->warning(
        nullptr, QStringLiteral("Warning"),
        WindowTexts::tr("The refraction data do not match the current survey: they have been "
                        "reset, and their layer assignments and results are lost."));
    data->resetFromDocument();
    return true;
}

void RefractionController::runSteps()
{
    if (!goOnWithPicks(document, *host.prompts,
                       WindowTexts::tr("Do you want to run refraction processing anyway? ")))
        return;
    // Must come before the dialog, which dereferences data, and data may be null until prepareData
    // creates it.
    const bool reset = prepareData();
    const bool changed = runDialog(document, *data, logger);
    // A null logger is skipped here; the dialog receives the same pointer.
    if (logger)
        logger->writeLog("Refraction Executed", 0);
    // The refractor drawn may no longer be the data's: off until asked for
    // again, which the depths of a build allow.
    host.surveyChanged(reset || changed ? SurveyChange::Refraction | SurveyChange::RefractionRun
                                        : SurveyChange::RefractionRun);
}
