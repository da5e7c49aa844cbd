/*
 * Edits the geophone positions of one spread as one editable row per geophone, shown in a scroll
 * area. Rows can be built from a given spread, sized from the channel field, filled in linearly
 * from the first two rows, or loaded from and saved to a delimited file. The given spread and
 * spreadGiven decide whether the row count may change, and on OK the rows are copied back into
 * spread. Errors and file questions go through the prompts object, which can be swapped with
 * setPrompts.
 */
#include "editgeomedit.h"
#include "ui_editgeomedit.h"

#include "editgeomwidget.h"
#include "geometryfiles.h"
#include "geometryprompts.h"
#include "spinboxguard.h"
#include "splitstring.h"
#include "targetfile.h"

#include <QScrollArea>
#include <QVBoxLayout>

editGeomEdit::editGeomEdit(QWidget* parent)
    : QDialog(parent), prompts(&defaultGeometryPrompts()), ui(std::make_unique<Ui::editGeomEdit>())
{
    ui->setupUi(this);
    SpinBoxGuard::guardDialog(this);
    scrollArea = ui->scrollArea;
    // Builds an empty container, so the scroll area and rowLayout are set before any rows exist.
    replaceRows({});
    setWindowTitle(tr("Set Geophones Geometry"));
}

editGeomEdit::~editGeomEdit() = default;

void editGeomEdit::setPrompts(GeometryPrompts& p)
{
    prompts = &p;
}

// QScrollArea::setWidget deletes the widget it held before, and with it every old row. That is why
// geophoneRows is cleared here rather than kept.
void editGeomEdit::replaceRows(const std::vector<Point2D>& positions)
{
    // The old container takes its rows with it.
    rowContainer = new QWidget;
    rowLayout = new QVBoxLayout(rowContainer);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    geophoneRows.clear();
    for (size_t i = 0; i < positions.size(); ++i) {
        auto* row = new editGeomWidget(rowContainer);
        // The rows are named from zero: a spread of three geophones gives "ID#0", "ID#1" and
        // "ID#2".
        row->setRow("ID#" + QString::number(i), positions[i].x, positions[i].z);
        rowLayout->addWidget(row);
        geophoneRows.push_back(row);
    }
    scrollArea->setWidget(rowContainer);
}

void editGeomEdit::buildRows(const std::vector<Point2D>& geophones)
{
    spread = geophones;
    // From now on, load and save must match this spread's geophone count.
    spreadGiven = true;
    replaceRows(spread);
    ui->lineEdit->setText(QString::number(spread.size()));
}

void editGeomEdit::setChannelCountLocked(bool locked)
{
    channelCountLocked = locked;
    ui->frame->setEnabled(!locked);
}

namespace
{
// One widget per geophone: far beyond any real spread, building the rows
// would take minutes and gigabytes.
constexpr size_t MaxGeophones = 10000;
} // namespace

// Replaces every row with a fresh one at x 0 and z 0, so values typed before are lost. Text that
// is not a number leaves count at 0 and gives no rows. A negative count such as "-5" also gives no
// rows.
void editGeomEdit::on_setButton_clicked()
{
    int64_t count = 0; // no number: no rows
    parseIntegerField(ui->lineEdit->text().toStdString(), count);
    // Above the limit, the rows already shown stay as they are. Example: "20000" shows the error
    // and builds nothing.
    if (uint64_t(std::max<int64_t>(count, 0)) > MaxGeophones) {
        prompts->showError(tr("Error Message"),
                           tr("A spread holds at most %1 geophones.").arg(MaxGeophones));
        return;
    }
    replaceRows(std::vector<Point2D>(size_t(std::max<int64_t>(count, 0))));
}

// Extends the step between rows 0 and 1 over every row. Example: rows at (0, 10) and (2, 10.5) put
// row 3 at (6, 11.5). With fewer than three rows there is nothing to fill. The spin boxes may
// round or clamp the results.
void editGeomEdit::on_pushButton_2_clicked()
{
    if (geophoneRows.size() < 3)
        return;
    const double x0 = geophoneRows[0]->x();
    const double z0 = geophoneRows[0]->z();
    const double dx = geophoneRows[1]->x() - x0;
    const double dz = geophoneRows[1]->z() - z0;
    for (size_t i = 0; i < geophoneRows.size(); ++i) {
        geophoneRows[i]->setX(x0 + double(i) * dx);
        geophoneRows[i]->setZ(z0 + double(i) * dz);
    }
}

void editGeomEdit::on_load_geometry_button_clicked()
{
    std::string fileName, delimiter;
    if (!prompts->askFileToOpen(this, tr("Open Geometry"), tr("CSV format (*.csv)"), fileName,
                                delimiter))
        return;
    std::vector<std::vector<double>> rows;
    std::string why;
    // Values the rows cannot show are refused, not clamped.
    const int result = readGeophoneCSV(fileName, delimiter, rows, &why, editGeomWidget::ranges());
    if (result != 0 || (spreadGiven && rows.size() != spread.size())) {
        // The number is how many lines were read before the failure, or the file's line count when
        // only the count is wrong.
        QString text = tr("Invalid geometry file. ") + QString::number(rows.size());
        if (!why.empty())
            text += "\n" + QString::fromStdString(why);
        prompts->showError(tr("Error Message"), text);
        return;
    }
    // A given spread already matched its count above, so only a new spread needs the size limit.
    if (!spreadGiven && rows.size() > MaxGeophones) {
        prompts->showError(tr("Error Message"),
                           tr("Invalid geometry file. %1 rows: a spread holds at most %2 "
                              "geophones.")
                               .arg(rows.size())
                               .arg(MaxGeophones));
        return;
    }
    if (!spreadGiven) {
        // A new spread takes as many geophones as the file has lines.
        std::vector<Point2D> positions;
        for (const auto& row : rows)
            positions.push_back({row[0], row[1]});
        replaceRows(positions);
        ui->lineEdit->setText(QString::number(positions.size()));
        return;
    }
    // A given spread: positions are overwritten in place, and the row names stay.
    for (size_t k = 0; k < geophoneRows.size(); ++k) {
        geophoneRows[k]->setX(rows[k][0]);
        geophoneRows[k]->setZ(rows[k][1]);
    }
}

void editGeomEdit::on_save_geometry_button_clicked()
{
    std::string fileName, delimiter;
    if (!prompts->askFileToSave(this, tr("Save Geometry"), tr("Geophones Geometry (*csv)"),
                                fileName, delimiter))
        return;
    std::vector<std::vector<double>> rows;
    for (const editGeomWidget* row : geophoneRows)
        rows.push_back({row->x(), row->z()});
    std::string why;
    // A write failure is not a bad file: say so, with the writer's reason.
    if (writeGeophoneCSV(fileName, delimiter, rows, &why) != 0)
        prompts->showError(tr("Error Message"), tr("The geometry file cannot be written.") + "\n" +
                                                    QString::fromStdString(why));
    else if (spreadGiven && rows.size() != spread.size())
        prompts->showError(tr("Error Message"), tr("Invalid geometry file."));
    prompts->ownerChanges(this, takeOwnerChanges());
}

void editGeomEdit::on_buttonBox_accepted()
{
    // A new spread starts empty and takes one point per row.
    if (spread.empty())
        spread.resize(geophoneRows.size());
    // A given spread keeps its size.
    const size_t count = std::min(spread.size(), geophoneRows.size());
    for (size_t i = 0; i < count; ++i)
        spread[i] = {geophoneRows[i]->x(), geophoneRows[i]->z()};
}
