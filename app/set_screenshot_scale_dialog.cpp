/*
 * Asks for a screenshot scale factor, which scale() reads back from the spin box, with the
 * dialog's spin boxes under a SpinBoxGuard.
 */
#include "set_screenshot_scale_dialog.h"
#include "ui_set_screenshot_scale_dialog.h"

#include "spinboxguard.h"

set_screenshot_scale_dialog::set_screenshot_scale_dialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::set_screenshot_scale_dialog)
{
    ui->setupUi(this);
    SpinBoxGuard::guardDialog(this);
}

set_screenshot_scale_dialog::~set_screenshot_scale_dialog()
{
    delete ui;
}

double set_screenshot_scale_dialog::scale() const
{
    return ui->screenshot_scale_SpinBox->value();
}
