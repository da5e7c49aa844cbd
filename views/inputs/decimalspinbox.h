#pragma once
// The spin box of every decimal number the user types into a form. It reads
// what it is given as the file readers read a field (parseNumberField): a
// point or a comma is the decimal separator whatever the interface language,
// and nothing groups digits, so "2,5" is 2.5 in English as in Italian. A text
// that is no such number ("1,500.5", "12 m") or whose number lies outside the
// box's range is refused: the box keeps the value it had before the edit and
// shows it again when the edit ends; it never clamps what was typed.
//
// While the user types, value() is the typed number as soon as the text is
// one, and the value from before the edit otherwise, so a dialog that reads
// the box on OK never takes half of a refused text. Values set in code are
// clamped to the range and rounded to the decimals as by QDoubleSpinBox.

#include <QDoubleSpinBox>

#include <optional>

class DecimalSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);
    ~DecimalSpinBox() override;

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    // Fixed notation with the box's decimals, no grouping; the decimal comma
    // where the widget's locale writes one, else the point.
    QString textFromValue(double value) const override;
    // Nothing is mended: QDoubleSpinBox would drop the "group separators"
    // and make 1500.5 of "1,500.5".
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

private:
    // The number the text stands for, rounded to the box's decimals; none
    // when the text is not one number or lies outside the range.
    std::optional<double> typedValue(const QString& text) const;
    void userEdited();
    void followText();
    void valueMoved();

    // The value the box had when the user began the edit under way.
    double valueBeforeEdit = 0.0;
    bool editing = false;
    // Between the user's keystroke and the box's reading of its text.
    bool typing = false;
    bool restoring = false;
};
