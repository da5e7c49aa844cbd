#include "refractioncontroller.h"

#include "actionstates.h"
#include "appprompts.h"
#include "logger.h"
#include "refractiondatastructure.h"
#include "refractionprocessingdialog.h"
#include "sectiondisplay.h"
#include "tomodocument.h"
#include "windowtexts.h"

#include <QCoreApplication>

namespace
{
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
                                           Logger*& logger, SectionDisplay& section,
                                           const WindowHost& host)
    : runDialog(runRealDialog), document(document), data(data), logger(logger), section(section),
      host(host)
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

void RefractionController::prepareData()
{
    if (!data) {
        data = new refractionDataStructure(&document);
        data->initFromDocument();
        return;
    }
    data->document = &document;
    if (fitsDocument(*data, document) && data->phnt_A.size() == 2 && data->phnt_R.size() == 2)
        return;
    host.prompts->warning(
        nullptr, QStringLiteral("Warning"),
        WindowTexts::tr("The refraction data do not match the current survey: they have been "
                        "reset, and their layer assignments and results are lost."));
    data->resetFromDocument();
}

void RefractionController::runSteps()
{
    if (!goOnWithPicks(document, *host.prompts,
                       WindowTexts::tr("Do you want to run refraction processing anyway? ")))
        return;
    prepareData();
    const bool changed = runDialog(document, *data, logger);
    // The refractor drawn may no longer be the data's: off until asked for
    // again, which the depths of a build allow.
    section.setRefractionShown(false);
    host.states->refresh();
    if (logger)
        logger->writeLog("Refraction Executed", 0);
    section.setRefraction(data);
    if (changed)
        host.setModified(true);
}
