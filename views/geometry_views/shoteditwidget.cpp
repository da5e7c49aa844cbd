/*
 * One shot's editing row. The constructor fills the title and the two number fields,
 * fillSpreadCombo adds the spread choices, and the getters read back what the user left.
 */
#include "shoteditwidget.h"
#include "ui_shoteditwidget.h"

shotEditWidget::shotEditWidget(const QString& title, std::pair<double, double> position,
                               QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::shotEditWidget>())
{
    ui->setupUi(this);
    ui->label->setText(title);
    ui->lineEdit->setValue(position.first);
    ui->lineEdit_2->setValue(position.second);
}

shotEditWidget::~shotEditWidget() = default;

void shotEditWidget::fillSpreadCombo(int count, int current)
{
    for (int i = 0; i < count; ++i)
        ui->comboBox->addItem(QString::number(i), i);
    // Index -1 clears the selection: for example, current 3 with count 2 shows an empty combo.
    ui->comboBox->setCurrentIndex(current >= 0 && current < count ? current : -1);
}

int shotEditWidget::spreadId() const
{
    return ui->comboBox->currentData().toInt(); // 0 when none is chosen
}

double shotEditWidget::x() const
{
    return ui->lineEdit->value();
}

double shotEditWidget::z() const
{
    return ui->lineEdit_2->value();
}
