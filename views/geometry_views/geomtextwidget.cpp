/*
 * A check box beside a rich-text box, whose check changes are passed on as one signal that takes
 * no argument.
 */
#include "geomtextwidget.h"
#include "ui_geomtextwidget.h"

geomTextWidget::geomTextWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::geomTextWidget>())
{
    ui->setupUi(this);
    // A fixed height, so the stacked rows all line up the same.
    setMinimumHeight(85);
    setMaximumHeight(85);
    // QCheckBox sends stateChanged only on a real change of state, whether by click or by
    // setChecked.
    connect(ui->checkBox, &QCheckBox::stateChanged, this, &geomTextWidget::changed_selection);
}

geomTextWidget::~geomTextWidget() = default;

bool geomTextWidget::isChecked() const
{
    return ui->checkBox->isChecked();
}

void geomTextWidget::setChecked(bool checked)
{
    ui->checkBox->setChecked(checked);
}

void geomTextWidget::setHtml(const QString& html)
{
    ui->textEdit->setHtml(html);
}

void geomTextWidget::changed_selection(int)
{
    emit changed_selection_status();
}
