/*
 * Drives the contour settings dialog from the caller's current choices. The velocity range comes
 * from the grid's slownesses and bounds every custom value row. Each row is a DecimalSpinBox in a
 * scrolled column, and valueRows tracks the rows in order. updateButtons lets OK through the
 * SpinBoxGuard only when some set of values would result. Save and load go through SectionPrompts
 * for the file and delimiter choices, and through the isovalue reader and writer for the contents.
 */
#include "contourlines_dialog.h"
#include "ui_contourlines_dialog.h"

#include "contourlevels.h"
#include "decimalspinbox.h"
#include "grid.h"
#include "sectionprompts.h"
#include "spinboxguard.h"
#include "targetfile.h"

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

contourlines_dialog::contourlines_dialog(Grid* grid, bool equallySpaced, int numberOfValues,
                                         bool customized, std::set<double> customValues,
                                         bool filled, bool profile, bool gradient, bool laplacian,
                                         QColor colour, int fontSize, QWidget* parent)
    : QDialog(parent), velocityGrid(grid), ui(std::make_unique<Ui::contourlines_dialog>()),
      prompts(&defaultSectionPrompts())
{
    ui->setupUi(this);
    guard = SpinBoxGuard::guardDialog(this);
    setWindowTitle(tr("Contour Lines - Settings"));

    // Velocity is the inverse of slowness; a slowness of 0.0005 gives 2000. A zero slowness counts
    // as DBL_MAX, which becomes the top of the range. With no grid, or a grid without cells, the
    // range stays at DBL_MAX..-DBL_MAX.
    if (velocityGrid)
        for (const GridCell& cell : velocityGrid->cells) {
            const double v = cell.slowness == 0.0 ? DBL_MAX : 1.0 / cell.slowness;
            gridMinVelocity = std::min(gridMinVelocity, v);
            gridMaxVelocity = std::max(gridMaxVelocity, v);
        }

    ui->spinBox->setMinimum(1);
    // The count of equally spaced values is capped by velocityGrid->righe, or by 1 when there is
    // no grid.
    ui->spinBox->setMaximum(velocityGrid ? static_cast<int>(velocityGrid->righe) : 1);
    ui->spinBox->setValue(numberOfValues);

    connect(ui->add_button, &QPushButton::clicked, this, [this] { add_value(); });
    connect(ui->customizedCB, &QCheckBox::clicked, this,
            &contourlines_dialog::enable_add_more_values);
    connect(ui->equallySpacedCB, &QCheckBox::clicked, this,
            &contourlines_dialog::enable_add_number_of_values);
    for (QRadioButton* button :
         {ui->gradientContours, ui->laplacianGradientContours, ui->profileContours})
        connect(button, &QRadioButton::clicked, this, &contourlines_dialog::enable_filled_contours);

    // The rows live in this widget's vertical layout, and add_value appends each new row to it.
    // The widget resizes with the scroll area, so the scroll bar appears only once the rows
    // overflow.
    auto* content = new QWidget;
    content->setLayout(new QVBoxLayout);
    ui->scrollArea->setWidget(content);
    ui->scrollArea->setWidgetResizable(true);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    ui->equallySpacedCB->setChecked(equallySpaced);
    ui->spinBox->setEnabled(equallySpaced);
    // This must run before the rows are added below. add_value enables each row from customizedCB,
    // so this call fixes the state that every initial row takes.
    enable_add_more_values(customized);
    ui->spinBox->setValue(numberOfValues);

    // Without custom values, one row at the middle of the range is offered, so the list never
    // opens empty.
    if (customValues.empty())
        add_value();
    for (double v : customValues)
        add_value(v);

    ui->gradientContours->setChecked(gradient);
    ui->profileContours->setChecked(profile);
    ui->laplacianGradientContours->setChecked(laplacian);
    // Filled bands apply only to profile contours, so their checkbox is enabled, and takes the
    // saved choice, only in that mode.
    ui->filledContours->setEnabled(profile);
    if (profile)
        ui->filledContours->setChecked(filled);

    contourLineColor = colour;
    ui->fontSize->setValue(fontSize);
    showColour();
    updateButtons();
}

contourlines_dialog::~contourlines_dialog() = default;

bool contourlines_dialog::isCustomized() const
{
    return ui->customizedCB->isChecked();
}
bool contourlines_dialog::isEquallySpaced() const
{
    return ui->equallySpacedCB->isChecked();
}
int contourlines_dialog::numberOfValues() const
{
    return ui->spinBox->value();
}
int contourlines_dialog::labelEveryN() const
{
    return ui->every_N_contour_lines_spinBox->value();
}
int contourlines_dialog::labelFontSize() const
{
    return ui->fontSize->value();
}
bool contourlines_dialog::isFilledContours() const
{
    return ui->filledContours->isChecked();
}
bool contourlines_dialog::isProfileContours() const
{
    return ui->profileContours->isChecked();
}
bool contourlines_dialog::isGradientContours() const
{
    return ui->gradientContours->isChecked();
}
bool contourlines_dialog::isLaplacianGradientContours() const
{
    return ui->laplacianGradientContours->isChecked();
}

std::set<double> contourlines_dialog::customizedValues() const
{
    std::set<double> values;
    for (const QDoubleSpinBox* row : valueRows)
        values.insert(row->value());
    return values;
}

void contourlines_dialog::updateButtons()
{
    // OK is allowed when equally spaced values are on, or when custom values are on and at least
    // one row exists. With custom values on, no rows and equal spacing off, OK stays blocked.
    const bool rows = !valueRows.empty();
    const bool custom = ui->customizedCB->isChecked();
    ui->remove_all_button->setEnabled(custom && rows);
    guard->setOkAllowed(ui->equallySpacedCB->isChecked() || (custom && rows));
}

void contourlines_dialog::add_value(double v)
{
    auto* row = new DecimalSpinBox;
    // Decimals and range first: the value would be clamped to 0..99.99.
    row->setDecimals(2);
    row->setSingleStep(1.0);
    row->setRange(gridMinVelocity, gridMaxVelocity);
    // DBL_MAX asks for the middle of the range; the range 1500..4500 gives 3000. Any other value
    // outside the range is clamped by the spin box.
    row->setValue(v == DBL_MAX ? (gridMinVelocity + gridMaxVelocity) * 0.5 : v);
    row->setEnabled(ui->customizedCB->isChecked());
    ui->scrollArea->widget()->layout()->addWidget(row);
    valueRows.push_back(row);
    // The new row is last, so the view scrolls to the bottom to show it.
    QScrollBar* bar = ui->scrollArea->verticalScrollBar();
    bar->setValue(bar->maximum());
    updateButtons();
}

void contourlines_dialog::add_value()
{
    add_value(DBL_MAX);
}

void contourlines_dialog::enable_add_more_values(bool on)
{
    // The checkbox is set here too, because the constructor calls this method directly and not
    // through a click.
    ui->customizedCB->setChecked(on);
    ui->add_button->setEnabled(on);
    ui->scrollArea->setEnabled(on);
    for (QDoubleSpinBox* row : valueRows)
        row->setEnabled(on);
    ui->save_button->setEnabled(on);
    ui->load_button->setEnabled(on);
    updateButtons();
}

void contourlines_dialog::enable_add_number_of_values(bool on)
{
    ui->equallySpacedCB->setChecked(on);
    ui->spinBox->setEnabled(on);
    updateButtons();
}

void contourlines_dialog::enable_filled_contours()
{
    ui->filledContours->setEnabled(ui->profileContours->isChecked());
}

void contourlines_dialog::removeRows()
{
    // Deleting a row widget also takes it out of the layout. Clearing valueRows makes
    // customizedValues empty.
    for (QDoubleSpinBox* row : valueRows)
        delete row;
    valueRows.clear();
}

void contourlines_dialog::on_remove_all_button_clicked()
{
    removeRows();
    updateButtons();
}

void contourlines_dialog::showColour()
{
    QPixmap square(50, 50);
    square.fill(contourLineColor);
    ui->toolColorButton->setIcon(QIcon(square));
}

void contourlines_dialog::on_toolColorButton_clicked()
{
    const QColor chosen = prompts->color(contourLineColor, this, tr("Select background color"),
                                         QColorDialog::ShowAlphaChannel);
    // An invalid colour means no choice was made, so the current colour and icon stay.
    if (!chosen.isValid())
        return;
    contourLineColor = chosen;
    showColour();
}

void contourlines_dialog::on_save_button_clicked()
{
    std::string delimiter;
    // The delimiter is asked for first, and cancelling it asks for no path. withExtension returns
    // an empty path when the extended name is refused.
    if (!prompts->chooseDelimiter(delimiter))
        return;
    QString path =
        prompts->saveFileName(this, tr("Save Isovalues"), QDir::homePath(), tr("Isolines (*.csv)"));
    if (path.isEmpty())
        return;
    path = prompts->withExtension(this, path, ".csv");
    if (path.isEmpty())
        return;
    std::string reason;
    // The values are written sorted, with equal rows merged, as customizedValues returns them.
    if (!writeIsovalues(path.toStdString(), delimiter, customizedValues(), &reason))
        prompts->critical(nullptr, tr("Error"),
                          tr("Cannot save file ") + path + "\n" + QString::fromStdString(reason));
    // This runs whether or not the write succeeded.
    prompts->ownerChanges(this, takeOwnerChanges());
}

void contourlines_dialog::on_load_button_clicked()
{
    // The chosen file is opened as it is: it exists, whatever its suffix.
    const QString path =
        prompts->openFileName(this, tr("Load Isovalues"), QDir::homePath(), tr("Isolines (*.csv)"));
    if (path.isEmpty())
        return;
    std::string delimiter;
    if (!prompts->chooseDelimiter(delimiter))
        return;
    std::vector<double> values;
    std::string reason;
    // The reason stays empty when the file could not be opened or read, and then only the path is
    // shown.
    if (!readIsovalues(path.toStdString(), delimiter, values, &reason)) {
        prompts->critical(nullptr, tr("Error"),
                          tr("Cannot open file ") + path +
                              (reason.empty() ? QString() : "\n" + QString::fromStdString(reason)));
        return;
    }
    // The old rows go only after a successful read, so a failed load keeps them. Load is enabled
    // only with custom values on, so the new rows come up enabled.
    removeRows();
    bool skipped = false;
    for (double v : values) {
        // Values outside the grid's velocity range are dropped rather than clamped, and one
        // message covers all of them.
        if (v >= gridMinVelocity && v <= gridMaxVelocity)
            add_value(v);
        else
            skipped = true;
    }
    if (skipped)
        prompts->information(nullptr, tr("Warning"),
                             tr("Some loaded isovalues were out of range. Ignored."));
    // This is needed even when every value was skipped, because then add_value never runs to
    // refresh the buttons.
    updateButtons();
}
