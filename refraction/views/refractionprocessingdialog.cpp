/*
 * Ties a document and its refraction data to the dialog's plots and lists, and runs the analysis
 * steps on them. setDocument must come before setRefractionData, because the shot rows are built
 * only when both are set. Each step makes a fresh RefractionAnalysis over the current document and
 * data, and its warnings go through prompts. Build profiles fills cData, then showResults copies
 * refractor entry 0 into the tV and tG plots and rebuilds the velocity and profile curves. The
 * layer list later picks which entry those two plots show. An Enabled switch, a Build profiles run
 * or the travel-time plot's own layersChanged make refractionDataChanged true.
 */
#include "refractionprocessingdialog.h"

#include "edittraveltimeswidget.h"
#include "logger.h"
#include "picturefile.h"
#include "refractionprompts.h"
#include "spinboxguard.h"
#include "targetfile.h"
#include "tomodocument.h"
#include "ui_refractionprocessingdialog.h"
#include "viewoptionswidget.h"
#include "xyplot.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace
{
// False for an empty list or for one whose times are all zero or negative; only such phantoms stay
// out of the layer lists.
bool hasTime(const refractionDataStructure::phantom& p)
{
    return std::any_of(p.time.begin(), p.time.end(), [](double t) { return t > 0; });
}

// "2" is the first refractor (entry 0), "3" the second.
int refractorIndex(const QString& text)
{
    if (text == QLatin1String("2"))
        return 0;
    if (text == QLatin1String("3"))
        return 1;
    // Anything else, "*" and "1" included, gives -1, which both callers take as nothing to show.
    return -1;
}

void setLabels(PointLinePlot* plot, const char* title, const char* x, const char* y)
{
    plot->plotTitle = title;
    plot->xLabel = x;
    plot->yLabel = y;
}
} // namespace

RefractionProcessingDialog::RefractionProcessingDialog(QWidget* parent)
    : QDialog(parent), prompts(&defaultRefractionPrompts()),
      ui(std::make_unique<Ui::RefractionProcessingDialog>())
{
    ui->setupUi(this);
    // The order must match the names list in on_listWidget_itemSelectionChanged, because an item's
    // place there is the layer index sent to the travel-time plot, with "*" being 0.
    for (const char* item : {"*", "1", "2", "3"})
        ui->listWidget->addItem(QString::fromLatin1(item));
    ui->tabRefraction->setCurrentIndex(0);
    ui->phantomListWidget->clear();
    // There is no refraction data yet, so this only empties the two layer lists.
    fillLayerLists();
    connect(this, &RefractionProcessingDialog::layerSelChanged, ui->TTWidget,
            &editTravelTimesWidget::layerSelChange);
    // The shots' view options apply at once: no OK to hold back.
    new SpinBoxGuard(this, nullptr);
}

RefractionProcessingDialog::~RefractionProcessingDialog() = default;

void RefractionProcessingDialog::setDocument(TomoDocument* d)
{
    // The document is not handed to phantomView here; showResults gives it one together with the
    // data.
    document = d;
    ui->TTWidget->setDocument(d);
    ui->widgetTV->setDocument(d);
    ui->widgetTG->setDocument(d);
    setLabels(ui->TTWidget, "Travel times", "(m)", "time (ms)");
    setLabels(ui->phantomView, "Phantom travel times", "(m)", "time (ms)");
    setLabels(ui->widgetTV, "tV", "(m)", "time (ms)");
    setLabels(ui->widgetTG, "tG", "(m)", "time (ms)");
    setLabels(ui->widgetVelocity, "Velocity", "(m)", "m/s");
    setLabels(ui->widgetRefrProfile, "Refraction Profile", "(m)", "m/s");
}

void RefractionProcessingDialog::setRefractionData(refractionDataStructure* data)
{
    refractionData = data;
    ui->TTWidget->setRefractionData(data);
    ui->TTWidget->plotMode = 0;
    // tV and tG get the same data as the travel-time plot, but they draw in mode 3 and cannot be
    // edited.
    for (editTravelTimesWidget* plot : {ui->widgetTV, ui->widgetTG}) {
        plot->setRefractionData(data);
        plot->plotMode = 3;
        plot->readOnly = true;
    }
    // With no document set yet this leaves an empty row list, and setDocument alone does not
    // rebuild it.
    buildShotOptionRows();
}

void RefractionProcessingDialog::buildShotOptionRows()
{
    // optionRows is emptied first because setting the new container makes the scroll area destroy
    // the old one along with all its rows.
    optionRows.clear();
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    ui->scrollArea->setWidget(container);
    ui->TTWidget->shotVisible.clear();
    ui->TTWidget->shotEnabled.clear();
    // Without both pointers the plot keeps empty shot lists and the scroll area keeps an empty
    // container.
    if (!document || !refractionData)
        return;
    // Row i, bit i of both plot lists and ttLayer record i are the same shot. The label reads
    // document ttArray entry i, which setShotLabel checks against that array's own size.
    const int n = int(refractionData->ttLayer.size());
    ui->TTWidget->shotVisible.resize(n);
    ui->TTWidget->shotEnabled.resize(n);
    for (int i = 0; i < n; ++i) {
        auto& record = refractionData->ttLayer[size_t(i)];
        currentRow = new viewOptionsWidget;
        currentRow->setShotLabel(document, &record, i);
        currentRow->setVisibleChecked(true);
        currentRow->setEnabledChecked(record.enabled);
        layout->addWidget(currentRow);
        connect(currentRow, &viewOptionsWidget::visibleChanged, ui->TTWidget,
                &editTravelTimesWidget::visibleChanged);
        connect(currentRow, &viewOptionsWidget::enableChanged, ui->TTWidget,
                &editTravelTimesWidget::enableChanged);
        // Only Enabled marks the data as changed; Visible affects the plot alone.
        connect(currentRow, &viewOptionsWidget::enableChanged, this, [this] { changed = true; });
        optionRows.push_back(currentRow);
        // The bits start as the rows do: every shot is shown, and each is enabled as its record
        // says.
        ui->TTWidget->shotVisible.setBit(i, true);
        ui->TTWidget->shotEnabled.setBit(i, record.enabled);
    }
    // The rows show their texts whole in every language: the tool column
    // grows past its 300 pixels when the rows need it, rather than scroll
    // them sideways.
    const int rows = container->minimumSizeHint().width() +
                     ui->scrollArea->verticalScrollBar()->sizeHint().width() +
                     2 * ui->scrollArea->frameWidth();
    ui->scrollArea->setMinimumWidth(rows);
    const QMargins margins = ui->toolWidget->layout()->contentsMargins();
    // The tool column's maximum only grows here and is never lowered. For example, rows 320 with
    // margins 9 and 9 gives max(300, 338) = 338 when the current maximum is 300.
    ui->toolWidget->setMaximumWidth(
        std::max(ui->toolWidget->maximumWidth(), rows + margins.left() + margins.right()));
}

void RefractionProcessingDialog::fillLayerLists()
{
    ui->phantomListWidget->clear();
    ui->layerListCB->clear();
    if (!refractionData)
        return;
    const auto& A = refractionData->phnt_A;
    // Only phantoms 0 and 1 are listed, named p + 2: entry 0 is "2" and entry 1 is "3". A phantom
    // without time is left out, so the lists may hold "3" alone and their indices are not
    // refractor indices.
    for (size_t p = 0; p < 2 && p < A.size(); ++p)
        if (hasTime(A[p])) {
            const QString item = QString::number(p + 2);
            ui->phantomListWidget->addItem(item);
            ui->layerListCB->addItem(item);
        }
}

RefractionAnalysis RefractionProcessingDialog::analysis()
{
    // This dereferences document and refractionData, so callers must have set both. A new analysis
    // is made on every call, so it sees the current pointers.
    return RefractionAnalysis(
        *document, *refractionData,
        [this](const QString& text) { prompts->warning(this, QStringLiteral("Warning"), text); },
        logger);
}

void RefractionProcessingDialog::buildPhantoms(uint32_t L, uint32_t f, uint32_t r)
{
    analysis().buildPhantoms(L, f, r);
    // Rebuilt phantoms may gain or lose times, so the lists are filled again.
    fillLayerLists();
}

double RefractionProcessingDialog::computeReciprocalTime(uint32_t L, uint32_t f, uint32_t r)
{
    return analysis().computeReciprocalTime(L, f, r);
}

double RefractionProcessingDialog::computeOverburdenVelocity(uint32_t layer)
{
    return analysis().computeOverburdenVelocity(layer);
}

bool RefractionProcessingDialog::refractionDataChanged() const
{
    return changed || ui->TTWidget->layersChanged;
}

void RefractionProcessingDialog::on_listWidget_itemSelectionChanged()
{
    const QListWidgetItem* item = ui->listWidget->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    if (logger)
        logger->writeLog("Layer selected " + text.toStdString(), 0);
    std::cout << "LOG layerselected " << text.toStdString() << std::endl;
    // Same order as the constructor's items: "*" is 0, "1" is 1, "2" is 2 and "3" is 3.
    static const QStringList names = {"*", "1", "2", "3"};
    const int layer = names.indexOf(text);
    if (layer >= 0)
        emit layerSelChanged(layer);
}

void RefractionProcessingDialog::on_pushAutoPhantButton_clicked()
{
    if (!document || !refractionData)
        return;
    // Set before the run, so a run that throws still reports the data as changed.
    changed = true;
    RefractionAnalysis::Outcome outcome;
    try {
        outcome = analysis().buildProfiles();
    } catch (const std::exception& e) {
        // Nothing may leave a slot; the analysis reports its own failures.
        prompts->warning(this, QStringLiteral("Warning"), QString::fromLocal8Bit(e.what()));
        // Two empty entries keep refractors 0 and 1 addressable by the layer list and by a later
        // showResults.
        refractionData->refractData.cData.assign(2, {});
        clearResultPlots();
        return;
    }
    showResults(outcome);
}

void RefractionProcessingDialog::clearResultPlots()
{
    for (editTravelTimesWidget* plot : {ui->widgetTV, ui->widgetTG}) {
        plot->values.clear();
        plot->valueSets.clear();
        plot->update();
    }
    for (xyPlot* plot : {ui->widgetVelocity, ui->widgetRefrProfile}) {
        plot->clearCurves();
        plot->update();
    }
}

void RefractionProcessingDialog::showResults(const RefractionAnalysis::Outcome& outcome)
{
    // A failed build leaves no results: the plots of an earlier one go too,
    // so that neither they nor their picture show what is no longer there.
    if (!outcome.layer2) {
        clearResultPlots();
        return;
    }
    // Filling the list may fire its index handler; the steps after this set tV and tG from entry 0
    // whatever that handler chose.
    fillLayerLists();
    const auto& first = refractionData->refractData.cData.at(0);
    ui->widgetTV->values = first.tV;
    ui->widgetTV->valueSets = first.tVs;
    ui->widgetTV->autoYMin = false;
    ui->widgetTV->update();
    ui->widgetTG->values = first.tG;
    ui->widgetTG->valueSets = first.tGs;
    ui->widgetTG->autoYMin = false;
    ui->widgetTG->update();

    ui->widgetVelocity->clearCurves();
    for (auto& c : RefractionAnalysis::velocityCurves(*refractionData, outcome.layer3))
        ui->widgetVelocity->addCurve(c);
    // Velocity and profile take their y minimum from the curves rather than keeping a set one.
    ui->widgetVelocity->autoYMin = true;
    ui->widgetRefrProfile->clearCurves();
    for (auto& c : RefractionAnalysis::profileCurves(*refractionData, outcome.layer3))
        ui->widgetRefrProfile->addCurve(c);
    ui->widgetRefrProfile->autoYMin = true;
    // Replaces the "m/s" y label that setDocument gave the profile.
    ui->widgetRefrProfile->yLabel = "(m)";
    ui->widgetRefrProfile->update();

    // The phantom view is read-only in mode 1, and it gets the document and data only once results
    // exist.
    ui->phantomView->plotMode = 1;
    ui->phantomView->readOnly = true;
    ui->phantomView->setDocument(document);
    ui->phantomView->setRefractionData(refractionData);
    ui->phantomView->update();
    ui->widgetVelocity->update();
}

void RefractionProcessingDialog::on_phantomListWidget_itemSelectionChanged()
{
    const QListWidgetItem* item = ui->phantomListWidget->currentItem();
    if (!item)
        return;
    std::cout << "LOG layerselected " << item->text().toStdString() << std::endl;
    // "2" selects phantom 0 of the view and "3" selects phantom 1.
    const int p = refractorIndex(item->text());
    if (p < 0)
        return;
    ui->phantomView->selectedLayer = p;
    ui->phantomView->update();
}

void RefractionProcessingDialog::on_layerListCB_currentIndexChanged(int index)
{
    std::cout << "LOG layerselected " << index << std::endl;
    // Index -1 arrives when the box is cleared while the lists are refilled.
    if (!refractionData || refractionData->refractData.cData.empty() || index < 0)
        return;
    // The item names the refractor: the list may hold "3" alone.
    const int p = refractorIndex(ui->layerListCB->itemText(index));
    // A listed refractor may still have no cData entry, such as "3" when cData holds only one
    // entry.
    if (p < 0 || size_t(p) >= refractionData->refractData.cData.size())
        return;
    const auto& r = refractionData->refractData.cData[size_t(p)];
    ui->widgetTV->values = r.tV;
    ui->widgetTV->valueSets = r.tVs;
    ui->widgetTV->autoYMin = false;
    ui->widgetTV->update();
    ui->widgetTG->values = r.tG;
    ui->widgetTG->valueSets = r.tGs;
    ui->widgetTG->autoYMin = false;
    ui->widgetTG->update();
}

void RefractionProcessingDialog::on_exportRefPNGButton_clicked()
{
    const QString filter = tr("Png image (*.png)");
    const QString chosen = prompts->saveFileName(this, tr("Save Project"), lastExportFolder, filter,
                                                 firstFilterSuffix(filter));
    const QString file = withDefaultSuffix(chosen, "png");
    if (file.isEmpty()) {
        if (logger)
            logger->writeLog("Empty filename to be saved", 0);
        return;
    }
    // A refusal stops the export before anything is drawn or the folder is remembered.
    if (!prompts->mayReplace(this, chosen, file))
        return;
    lastExportFolder = QFileInfo(file).absolutePath();
    // The page is the two 1500 x 833 plot images stacked, with velocity at y 0 and profile at y
    // 833: 833 + 833 = 1666 rows.
    QImage page(1500, 1666, QImage::Format_RGB32);
    QImage profile(1500, 833, QImage::Format_RGB32);
    QImage velocity(1500, 833, QImage::Format_RGB32);
    for (auto [plot, image] : {std::make_pair(ui->widgetRefrProfile, &profile),
                               std::make_pair(ui->widgetVelocity, &velocity)}) {
        // Each painter ends with its loop pass, before its image is copied onto the page.
        QPainter painter(image);
        // printing is on only for this render, so renderToImage draws with the 1.6 font scale.
        plot->printing = true;
        plot->renderToImage(painter, 1500, 833);
        plot->printing = false;
    }
    {
        // Scoped so that the painter has finished with page before the page is written.
        QPainter painter(&page);
        painter.drawImage(0, 0, velocity);
        painter.drawImage(0, 833, profile);
    }
    QString reason;
    // reason receives the failure text, which is shown under the warning.
    if (!writeWholePng(file, page, &reason))
        prompts->warning(this, QStringLiteral("Warning"),
                         tr("Unable to save the image %1").arg(file) + "\n" + reason);
    prompts->ownerChanges(this, takeOwnerChanges());
}
