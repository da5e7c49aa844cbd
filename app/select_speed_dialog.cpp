/*
 * Edits the layered starting velocity model. Each layer is a row widget inside its own list item,
 * tracked in order by layerRows and layerItems, and the plot widget redraws from layer values.
 * fillFromDocument must run before exec: it sets the document that gridDepth and OK rely on, and
 * seeds the rows. Add splits the last layer in two, Remove rebuilds the rows from the unchecked
 * ones, and OK checks the layers and applies them to the document. The dialog is accepted only
 * when both steps succeed.
 */
#include "select_speed_dialog.h"
#include "ui_select_speed_dialog.h"

#include "draw1dvelocityprofile.h"
#include "grid.h"
#include "setvelocitywidget.h"
#include "spinboxguard.h"
#include "tomodocument.h"
#include "velocitymodel.h"

#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QMessageBox>

#include <cmath>
#include <exception>
#include <iostream>

namespace
{
VelocityLayer defaultLayer(double depth)
{
    // Values go in the order initial depth, initial velocity, final depth, final velocity, as
    // makeRow reads them: from 0 m at 300 m/s down to depth at 2500 m/s.
    return {0.0, 300.0, depth, 2500.0};
}
} // namespace

select_speed_Dialog::select_speed_Dialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::select_speed_Dialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("Define Model Velocity"));
    // The layer rows come later; the guard takes them up as they are shown.
    SpinBoxGuard::guardDialog(this);
}

select_speed_Dialog::~select_speed_Dialog()
{
    // A row that loses the focus while its children go says it was edited:
    // this half-destroyed dialog must not hear it.
    for (setVelocityWidget* row : layerRows)
        disconnect(row, nullptr, this, nullptr);
    delete ui;
}

double select_speed_Dialog::gridDepth() const
{
    // Without a document or grid the depth is 0. Otherwise it is righe times aLato: for example,
    // 20 times 0.5 gives 10 m.
    if (!document || !document->grid)
        return 0.0;
    return document->grid->righe * document->grid->aLato;
}

setVelocityWidget* select_speed_Dialog::makeRow(const VelocityLayer& layer, bool connected)
{
    auto* row = new setVelocityWidget;
    row->setValues(layer.initialDepth, layer.initialVelocity, layer.finalDepth,
                   layer.finalVelocity);
    // Only connected rows redraw the plot when one of their boxes is edited.
    if (connected)
        connect(row, &setVelocityWidget::lineEditModified, this,
                &select_speed_Dialog::onLineeditmod);
    return row;
}

void select_speed_Dialog::fillFromDocument(TomoDocument* doc)
{
    document = doc;
    // A copy: the rows and the plot work on it, and the document's list is not touched here.
    std::vector<VelocityLayer> layers = document->velocityLayers;
    if (layers.empty())
        layers.push_back(defaultLayer(gridDepth()));
    for (const VelocityLayer& layer : layers) {
        addLayerRow(makeRow(layer, true));
        std::cout << "[LOG] speedlayer for loop " << std::endl;
    }
    // The plot starts from the seed layers, including the default one when the document had none.
    ui->widget->setLayers(gridDepth(), layers);
}

void select_speed_Dialog::addLayerRow(setVelocityWidget* row)
{
    auto* item = new QListWidgetItem;
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->addWidget(row);
    layout->addStretch();
    // The item takes the container's size hint, so the list gives the row its full height.
    item->setSizeHint(container->sizeHint());
    ui->listWidget->addItem(item);
    ui->listWidget->setItemWidget(item, container);
    // Every row is added here, so layerRows and layerItems stay parallel to the list's order.
    layerRows.push_back(row);
    layerItems.push_back(item);
}

std::vector<VelocityLayer> select_speed_Dialog::rowLayers() const
{
    std::vector<VelocityLayer> layers;
    for (const setVelocityWidget* row : layerRows) {
        VelocityLayer l;
        row->getValues(l.initialDepth, l.initialVelocity, l.finalDepth, l.finalVelocity);
        layers.push_back(l);
    }
    return layers;
}

void select_speed_Dialog::showLayers(const std::vector<VelocityLayer>& layers, const char* logLine)
{
    // One log line per layer; a null logLine prints nothing.
    if (logLine)
        for (size_t i = 0; i < layers.size(); ++i)
            std::cout << logLine << std::endl;
    ui->widget->setLayers(gridDepth(), layers);
    ui->widget->update();
}

void select_speed_Dialog::onLineeditmod()
{
    // Redraws from the current values of every row, not only the edited one.
    showLayers(rowLayers(), "[LOG] accepted - speedlayer for loop ");
}

void select_speed_Dialog::on_addButton_clicked()
{
    // Before fillFromDocument there is no last row to split.
    if (layerRows.empty())
        return;
    VelocityLayer last;
    layerRows.back()->getValues(last.initialDepth, last.initialVelocity, last.finalDepth,
                                last.finalVelocity);
    // Splits at the middle. For a last row from 0 to 10 m at 300 to 2500 m/s, the middle is 5 m
    // and trunc(1400) = 1400 m/s: the row becomes 0 to 5 m, and the new row runs from 5 to 10 m.
    const double middleDepth = (last.initialDepth + last.finalDepth) * 0.5;
    const double middleVelocity =
        std::trunc(std::fabs(last.initialVelocity + last.finalVelocity) * 0.5);
    layerRows.back()->setValues(last.initialDepth, last.initialVelocity, middleDepth,
                                middleVelocity);
    addLayerRow(makeRow({middleDepth, middleVelocity, last.finalDepth, last.finalVelocity}, true));
    onLineeditmod();
}

void select_speed_Dialog::on_removeButton_clicked()
{
    // A checked row is removed; the others' values are read now, before clear deletes their
    // widgets.
    std::vector<VelocityLayer> kept;
    for (const setVelocityWidget* row : layerRows)
        if (!row->isChecked()) {
            VelocityLayer l;
            row->getValues(l.initialDepth, l.initialVelocity, l.finalDepth, l.finalVelocity);
            kept.push_back(l);
        }
    // Clearing the list deletes the items and, with them, the rows.
    ui->listWidget->clear();
    // The pointers went with the widgets, so both vectors are emptied together.
    layerRows.clear();
    layerItems.clear();

    const double depth = gridDepth();
    // Removing every row leaves one default layer. Otherwise the first layer is set to start at 0
    // and the last to end at the grid depth; the gaps between them stay. For example, 2–5 and 5–8
    // with a 10 m grid become 0–5 and 5–10.
    if (kept.empty()) {
        kept.push_back(defaultLayer(depth));
    } else {
        kept.back().finalDepth = depth;
        kept.front().initialDepth = 0.0;
    }
    // As before the removal, edits of these rows reach the plot only at the
    // next Add or Remove.
    for (const VelocityLayer& layer : kept)
        addLayerRow(makeRow(layer, false));
    // Null log line: the rebuild prints nothing.
    showLayers(kept, nullptr);
}

void select_speed_Dialog::on_buttonBox_accepted()
{
    // Nothing may escape: this runs inside the dialog's own event loop.
    try {
        const std::vector<VelocityLayer> layers = rowLayers();
        // check.row counts from 0; the messages show it from 1.
        const LayerCheck check = checkVelocityLayers(layers);
        QString problem;
        switch (check.problem) {
        case LayerCheck::Ok:
            break;
        case LayerCheck::NoLayer:
            problem = tr("The model needs at least one layer.");
            break;
        case LayerCheck::TooThin:
            problem = tr("Layer %1: the final depth must exceed the initial depth by more than "
                         "0.02 m.")
                          .arg(check.row + 1);
            break;
        case LayerCheck::Overlapping:
            problem = tr("Layer %1 begins above the end of the layer before it: the layers must "
                         "be sorted by depth and must not overlap.")
                          .arg(check.row + 1);
            break;
        }
        // The model is applied only when the checks pass; a failed build also keeps the dialog
        // open with a warning.
        if (problem.isEmpty() && !applyVelocityModel(*document, layers))
            problem = tr("The grid could not be built from this velocity model.");
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, tr("Warning"), problem);
            return;
        }
        accept();
    } catch (const std::exception& e) {
        // The exception text is read as local 8-bit.
        QMessageBox::warning(this, tr("Warning"), QString::fromLocal8Bit(e.what()));
    }
}
