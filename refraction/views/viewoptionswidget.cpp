/*
 * A shot row keeps the document, its layer record and its row index from setShotLabel. Its
 * checkbox slots emit that index with the new state, and Enabled also writes into the record, so
 * the record and the plot's enabled bit change together.
 */
#include "viewoptionswidget.h"

#include "tomodocument.h"
#include "ui_viewoptionswidget.h"

viewOptionsWidget::viewOptionsWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::viewOptionsWidget>())
{
    ui->setupUi(this);
}

viewOptionsWidget::~viewOptionsWidget() = default;

void viewOptionsWidget::setShotLabel(TomoDocument* d, refractionDataStructure::layerStruct* r,
                                     int i)
{
    document = d;
    record = r;
    index = i;
    // When it is out of range or missing a pointer, the label keeps its text from the form, but
    // the pointers and index are still stored.
    if (!document || !record || i < 0 || size_t(i) >= document->ttArray.size())
        return;
    const double x = document->ttArray[size_t(i)].shotPos2d.x;
    ui->shotIDAndPos->setText(QStringLiteral("ID ") + QString::number(i) + QStringLiteral(" X: ") +
                              QString::number(x, 'g', 6) + QStringLiteral(" m"));
}

void viewOptionsWidget::setVisibleChecked(bool on)
{
    ui->visibleCkBox->setChecked(on);
}

void viewOptionsWidget::setEnabledChecked(bool on)
{
    ui->enableCkBox->setChecked(on);
}

void viewOptionsWidget::on_visibleCkBox_stateChanged(int)
{
    emit visibleChanged(index, ui->visibleCkBox->isChecked());
}

void viewOptionsWidget::on_enableCkBox_stateChanged(int)
{
    const bool on = ui->enableCkBox->isChecked();
    emit enableChanged(index, on);
    // Without a record, only the signal goes out.
    if (record)
        record->enabled = on;
}
