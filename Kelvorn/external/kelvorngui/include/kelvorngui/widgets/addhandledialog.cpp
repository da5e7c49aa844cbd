/*
 * Backs the dialog that asks for a new stop's value: the generated form builds its widgets, and
 * updateErrorMessage, called with each value the box takes, reports a value already in usedValues.
 */
#include "addhandledialog.h"
#include "ui_addhandledialog.h"

#include "spinboxguard.h"

#include <QPushButton>

AddHandleDialog::AddHandleDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AddHandleDialog>())
{
    ui->setupUi(this);
    guard = SpinBoxGuard::guardDialog(this);
}

AddHandleDialog::~AddHandleDialog() = default;

void AddHandleDialog::setErrorText(const std::string& text)
{
    ui->errorLabel->setText(QString::fromStdString(text));
}

QSpinBox* AddHandleDialog::valueBox() const
{
    return ui->valueBox;
}
QLabel* AddHandleDialog::errorLabel() const
{
    return ui->errorLabel;
}
QPushButton* AddHandleDialog::okButton() const
{
    return ui->buttonBox->button(QDialogButtonBox::Ok);
}

void AddHandleDialog::updateErrorMessage(int v)
{
    // A value in usedValues makes the guard refuse OK and shows the error; any other clears the
    // text.
    const bool used = usedValues.count(v) > 0;
    guard->setOkAllowed(!used);
    ui->errorLabel->setText(used ? tr("ERROR. Color already set for this value.") : QString());
    repaint();
}
