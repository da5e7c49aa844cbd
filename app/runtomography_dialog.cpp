#include "runtomography_dialog.h"
#include "ui_runtomography_dialog.h"

#include "spinboxguard.h"

runTomography_Dialog::runTomography_Dialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::runTomography_Dialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("Tomography Settings"));
    guard = SpinBoxGuard::guardDialog(this);
    // The limits are compared when the typing in a box ends, never at a
    // keystroke: on the way to 3500 the maximum reads 3, 35 and 350, below a
    // minimum of 250.
    connect(ui->minVelEdit, &QAbstractSpinBox::editingFinished, this,
            [this] { checkMinWRTMax(ui->minVelEdit->value()); });
    connect(ui->maxVelEdit, &QAbstractSpinBox::editingFinished, this,
            [this] { checkMaxWRTMin(ui->maxVelEdit->value()); });
    // A refusal goes as soon as the limits are in order again, not when the
    // typing ends: a click on a disabled OK takes no focus, so it ends no
    // typing and OK would never come back under the mouse.
    const auto inOrderAgain = [this] {
        if (limitsRefused && ui->minVelEdit->value() <= ui->maxVelEdit->value())
            refuseLimits(false);
    };
    connect(ui->minVelEdit, qOverload<int>(&QSpinBox::valueChanged), this, inOrderAgain);
    connect(ui->maxVelEdit, qOverload<int>(&QSpinBox::valueChanged), this, inOrderAgain);
}

runTomography_Dialog::~runTomography_Dialog()
{
    delete ui;
}

void runTomography_Dialog::setVelocityLimits(int minimum, int maximum)
{
    ui->minVelEdit->setValue(minimum);
    ui->maxVelEdit->setValue(maximum);
    checkMinWRTMax(ui->minVelEdit->value());
}

void runTomography_Dialog::checkMinWRTMax(int v)
{
    refuseLimits(v > ui->maxVelEdit->value());
}

void runTomography_Dialog::checkMaxWRTMin(int v)
{
    refuseLimits(v < ui->minVelEdit->value());
}

void runTomography_Dialog::refuseLimits(bool refused)
{
    limitsRefused = refused;
    const QString reason =
        refused ? tr("The minimum velocity is above the maximum velocity.") : QString();
    guard->setRefusal(ui->minVelEdit, reason);
    guard->setRefusal(ui->maxVelEdit, reason);
}

void runTomography_Dialog::on_buttonBox_accepted()
{
    // OK ends the typing too.
    checkMinWRTMax(ui->minVelEdit->value());
    if (limitsRefused)
        return;
    // The values, not the texts: those follow the language's number format.
    externalIterations = ui->extIter_edit->value();
    solverIterations = ui->solvIter_Edit->value();
    smoothingParameter = ui->smooth_Edit->value();
    singleThread = ui->checkBox->isChecked();
    minimumVelocity = ui->minVelEdit->value();
    maximumVelocity = ui->maxVelEdit->value();
    symmetricSmoothing = ui->symmetricSmoothCBox->isChecked();
    smoothingType = ui->typeOfSmoothingCBox->currentIndex();
    accept();
}
