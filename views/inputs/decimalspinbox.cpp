#include "decimalspinbox.h"

#include "splitstring.h"

#include <QLineEdit>
#include <QLocale>

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    // QLineEdit reports a user's edit (textEdited) before the change itself
    // (textChanged), which the spin box reads into its value first; the
    // connections below run after the spin box's own.
    connect(lineEdit(), &QLineEdit::textEdited, this, &DecimalSpinBox::userEdited);
    connect(lineEdit(), &QLineEdit::textChanged, this, &DecimalSpinBox::followText);
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &DecimalSpinBox::valueMoved);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { editing = false; });
}

DecimalSpinBox::~DecimalSpinBox() = default;

std::optional<double> DecimalSpinBox::typedValue(const QString& text) const
{
    QStringRef number(&text);
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number = number.mid(prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    double value = 0.0;
    if (!parseNumberField(number.toString().toStdString(), value))
        return std::nullopt;
    // As QDoubleSpinBox keeps its values and its range.
    value = QString::number(value, 'f', decimals()).toDouble();
    if (value < minimum() || value > maximum())
        return std::nullopt;
    return value;
}

QValidator::State DecimalSpinBox::validate(QString& text, int&) const
{
    // Never Invalid: a refused keystroke would vanish and the rest of the
    // text would be read as another number ("1,500.5" as 1.5005).
    return typedValue(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

double DecimalSpinBox::valueFromText(const QString& text) const
{
    return typedValue(text).value_or(value());
}

QString DecimalSpinBox::textFromValue(double v) const
{
    if (v == 0.0)
        v = 0.0; // no "-0.00"
    QString text = QString::number(v, 'f', decimals());
    if (locale().decimalPoint() == QLatin1Char(','))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

void DecimalSpinBox::fixup(QString&) const {}

void DecimalSpinBox::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    editing = false;
}

void DecimalSpinBox::userEdited()
{
    typing = true;
    if (!editing) {
        editing = true;
        valueBeforeEdit = value();
    }
}

void DecimalSpinBox::followText()
{
    if (!typing || restoring)
        return;
    typing = false;
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    if (typedValue(text) || value() == valueBeforeEdit)
        return;
    // The text went on to no number ("1,5" became "1,500."): the value the
    // spin box took from its earlier state goes, the text stays to be mended.
    restoring = true;
    const int cursor = edit->cursorPosition();
    setValue(valueBeforeEdit);
    edit->setText(text);
    edit->setCursorPosition(cursor);
    restoring = false;
}

void DecimalSpinBox::valueMoved()
{
    // A value set in code, a step or the end of an edit: the next keystroke
    // begins a new edit.
    if (!typing && !restoring)
        editing = false;
}
