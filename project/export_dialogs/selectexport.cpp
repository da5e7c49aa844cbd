/*
 * A dialog that keeps its choices in the ExportImageOptions fields it inherits. The availability
 * setters, generated by one macro, store a flag and, when it is true, enable, make checkable and
 * check the matching box; a user click on a box calls the same setter. On OK every picture box,
 * the font scale and the label density are read back from the widgets into the fields before
 * accept(), unless the basename is refused. The background colour is chosen in a colour dialog and
 * is shown as a swatch icon on its button.
 */
#include "selectexport.h"

#include "ui_selectexport.h"

#include "spinboxguard.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QMessageBox>
#include <QPixmap>

namespace
{
// false changes nothing, so unticking a box that was already offered leaves it enabled and
// checkable; only the option flag is cleared by the setter.
void offer(QCheckBox* box, bool b)
{
    if (!b)
        return;
    box->setEnabled(true);
    box->setCheckable(true);
    box->setChecked(true);
}
} // namespace

// Either slash and every kind of line break refuse the name; an empty name passes.
bool isPlainBasename(const QString& name)
{
    for (const QChar c : name)
        if (c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == '/' || c == '\\')
            return false;
    return true;
}

selectExport::selectExport(const QColor& background, QWidget* parent)
    : QDialog(parent), ui(new Ui::selectExport)
{
    ui->setupUi(this);
    setWindowTitle(tr("Export Images"));
    // clicked is emitted only for user clicks, so the setChecked in offer does not call the setter
    // again.
    connect(ui->checkTraces, &QCheckBox::clicked, this, &selectExport::setExportTraces);
    connect(ui->checkTT, &QCheckBox::clicked, this, &selectExport::setExportTT);
    connect(ui->checkProf, &QCheckBox::clicked, this, &selectExport::setExportProf);
    connect(ui->checkProfIsolines, &QCheckBox::clicked, this, &selectExport::setExportProfIsolines);
    connect(ui->checkProfIsolinesFilled, &QCheckBox::clicked, this,
            &selectExport::setExportProfIsolinesFilled);
    connect(ui->checkProfGradientIsolines, &QCheckBox::clicked, this,
            &selectExport::setExportProfIsolinesOnGradient);
    connect(ui->checkProfLaplacianIsolines, &QCheckBox::clicked, this,
            &selectExport::setExportProfIsolinesOnLaplacian);
    connect(ui->checkProfGradient, &QCheckBox::clicked, this, &selectExport::setExportProfGradient);
    connect(ui->checkProfGradientRays, &QCheckBox::clicked, this,
            &selectExport::setExportProfGradientRays);
    connect(ui->checkProfLaplacian, &QCheckBox::clicked, this,
            &selectExport::setExportProfLaplacian);
    connect(ui->checkProfLaplacianRays, &QCheckBox::clicked, this,
            &selectExport::setExportProfLaplacianRays);
    // toggled is also emitted by setChecked, but setting the state the box already has emits
    // nothing, so the setter's setChecked ends the round.
    connect(ui->equidistantCB, &QCheckBox::toggled, this,
            &selectExport::setExportEquidistantLabels);
    connect(ui->newRenderEngine, &QCheckBox::clicked, this, &selectExport::setUsesNewEngine);
    backgroundColor = background;
    paintColorButton();
    SpinBoxGuard::guardDialog(this);
}

selectExport::~selectExport()
{
    delete ui;
}

void selectExport::paintColorButton()
{
    // A 50 by 50 pixel swatch filled with the current colour becomes the button's icon.
    QPixmap pixmap(50, 50);
    pixmap.fill(backgroundColor);
    ui->botton_background->setIcon(QIcon(pixmap));
}

// Each generated setter stores b in its option and passes it to offer, so true enables and checks
// the named box.
#define TERVANELO_AVAILABILITY(name, option, box)                                                  \
    void selectExport::name(bool b)                                                                \
    {                                                                                              \
        option = b;                                                                                \
        offer(ui->box, b);                                                                         \
    }

TERVANELO_AVAILABILITY(setExportTraces, exportTraces, checkTraces)
TERVANELO_AVAILABILITY(setExportTT, exportTT, checkTT)
TERVANELO_AVAILABILITY(setExportProf, exportProf, checkProf)
TERVANELO_AVAILABILITY(setExportProfIsolines, exportProfIsolines, checkProfIsolines)
TERVANELO_AVAILABILITY(setExportProfIsolinesOnGradient, exportProfIsolinesOnGradient,
                       checkProfGradientIsolines)
TERVANELO_AVAILABILITY(setExportProfIsolinesOnLaplacian, exportProfIsolinesOnLaplacian,
                       checkProfLaplacianIsolines)
TERVANELO_AVAILABILITY(setExportProfIsolinesFilled, exportProfIsolinesFilled,
                       checkProfIsolinesFilled)
TERVANELO_AVAILABILITY(setExportProfVelocityRays, exportProfVelocityRays, checkProfRays)
TERVANELO_AVAILABILITY(setExportProfGradient, exportProfGradient, checkProfGradient)
TERVANELO_AVAILABILITY(setExportProfGradientRays, exportProfGradientRays, checkProfGradientRays)
TERVANELO_AVAILABILITY(setExportProfLaplacian, exportProfLaplacian, checkProfLaplacian)
TERVANELO_AVAILABILITY(setExportProfLaplacianRays, exportProfLaplacianRays, checkProfLaplacianRays)
#undef TERVANELO_AVAILABILITY

void selectExport::setExportEquidistantLabels(bool b)
{
    exportEquidistantLabels = b;
    ui->equidistantCB->setChecked(b);
}

void selectExport::setExportHorizontalColorBar(bool b)
{
    exportHorizontalColorBar = b;
    ui->horizontalBarCB->setChecked(b);
}

// false clears only the option: the box keeps whatever state it had.
void selectExport::setUsesNewEngine(bool b)
{
    usesNewEngine = b;
    if (b)
        ui->newRenderEngine->setChecked(true);
}

void selectExport::setFontScaleFactor(double f)
{
    ui->fontScaleSpinBox->setValue(f);
}

// Values other than 0, 1 and 2 leave the radio buttons as they are.
void selectExport::setNumberOfLabels(int n)
{
    if (n == 0)
        ui->less->setChecked(true);
    else if (n == 1)
        ui->normal->setChecked(true);
    else if (n == 2)
        ui->more->setChecked(true);
}

void selectExport::on_horizontalBarCB_stateChanged(int state)
{
    // A partially checked state counts as on.
    exportHorizontalColorBar = state != Qt::Unchecked;
}

void selectExport::on_botton_background_clicked()
{
    QColorDialog dialog(backgroundColor, this);
    dialog.setWindowTitle(tr("Select background color"));
    // The alpha channel is offered, so the chosen background may be partly transparent.
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    // Cancel keeps the previous colour and swatch.
    if (dialog.exec() != QDialog::Accepted)
        return;
    backgroundColor = dialog.selectedColor();
    paintColorButton();
}

void selectExport::on_buttonBox_accepted()
{
    // Refused while the choices are still on screen: after the dialog, the
    // user would tick every picture again.
    if (ui->basename->isVisibleTo(this) && !isPlainBasename(fileBasename())) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("The file basename must be one line, without \"/\" or \"\\\"."));
        // Focus is moved only while the dialog is on screen.
        if (isVisible())
            ui->basename->setFocus();
        return;
    }
    // A box never offered is not checkable, so it reads false here.
    exportTraces = ui->checkTraces->isChecked();
    exportTT = ui->checkTT->isChecked();
    exportProf = ui->checkProf->isChecked();
    exportProfVelocityRays = ui->checkProfRays->isChecked();
    exportProfIsolines = ui->checkProfIsolines->isChecked();
    exportProfIsolinesFilled = ui->checkProfIsolinesFilled->isChecked();
    exportProfIsolinesOnGradient = ui->checkProfGradientIsolines->isChecked();
    exportProfIsolinesOnLaplacian = ui->checkProfLaplacianIsolines->isChecked();
    exportProfGradient = ui->checkProfGradient->isChecked();
    exportProfGradientRays = ui->checkProfGradientRays->isChecked();
    exportProfLaplacianRays = ui->checkProfLaplacianRays->isChecked();
    // If no radio button is checked, numberOfLabels keeps its earlier value.
    fontScaleFactor = ui->fontScaleSpinBox->value();
    if (ui->less->isChecked())
        numberOfLabels = 0;
    else if (ui->normal->isChecked())
        numberOfLabels = 1;
    else if (ui->more->isChecked())
        numberOfLabels = 2;
    // The fields are stored before accept(), so they are final when exec() returns Accepted.
    accept();
}

void selectExport::setDocumentExport()
{
    // The basename's label is hidden with it; fileBasename still returns whatever text the edit
    // holds.
    ui->basename->hide();
    ui->label->hide();
    setWindowTitle(tr("Set images to be included in the document"));
}

void selectExport::disableTracesExport()
{
    // This only disables the box; its checked state is unchanged, and a later
    // setExportTraces(true) enables it again through offer.
    ui->checkTraces->setEnabled(false);
}

QString selectExport::fileBasename() const
{
    return ui->basename->text();
}
