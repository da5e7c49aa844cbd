// The decimal spin box of the forms, typed into key by key as a user types:
// what its value is while the text is typed, and what stays when the edit
// ends.

#include "decimalspinbox.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

enum class End { None, Return, FocusOut };

struct TypingCase {
    const char* name;
    const char* typed;
    End end;
    double value;      // while the text stands, or after the end
    const char* shown; // the text after the end (nullptr: as typed)
};

// A box of range 0.1 to 4 with two decimals holding 1, as the export
// options' font scale.
class TypedIntoTheBox : public ::testing::TestWithParam<TypingCase>
{
protected:
    void SetUp() override
    {
        box.setRange(0.1, 4.0);
        box.setDecimals(2);
        box.setValue(1.0);
    }
    DecimalSpinBox box;
};

TEST_P(TypedIntoTheBox, ValueAndTextAfterTyping)
{
    const TypingCase& c = GetParam();
    QLineEdit* edit = box.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, c.typed);
    if (c.end == End::Return)
        QTest::keyClick(&box, Qt::Key_Return);
    if (c.end == End::FocusOut) {
        // Moving the focus away ends the edit as a click on OK does.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&box, &out);
    }
    EXPECT_DOUBLE_EQ(box.value(), c.value);
    EXPECT_EQ(edit->text(), c.shown ? QString(c.shown) : QString(c.typed));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedIntoTheBox,
    ::testing::Values(TypingCase{"comma", "2,5", End::None, 2.5, nullptr},
                      TypingCase{"point", "2.5", End::None, 2.5, nullptr},
                      TypingCase{"blanks_and_sign", " +0,75 ", End::None, 0.75, nullptr},
                      TypingCase{"more_decimals_round", "1.257", End::Return, 1.26, "1.26"},
                      TypingCase{"comma_committed", "2,5", End::Return, 2.5, "2.50"},
                      // A thousands separator is no separator at all: refused, whatever
                      // its first part read as while it was typed.
                      TypingCase{"two_separators", "1,500.5", End::None, 1.0, nullptr},
                      TypingCase{"two_separators_committed", "1,500.5", End::Return, 1.0, "1.00"},
                      TypingCase{"two_separators_focus_out", "1.234,5", End::FocusOut, 1.0, "1.00"},
                      TypingCase{"above_range", "5", End::None, 1.0, nullptr},
                      TypingCase{"above_range_committed", "12", End::Return, 1.0, "1.00"},
                      TypingCase{"below_range_committed", "0,05", End::FocusOut, 1.0, "1.00"},
                      TypingCase{"number_and_unit", "2.5x", End::Return, 1.0, "1.00"},
                      TypingCase{"letters", "abc", End::FocusOut, 1.0, "1.00"},
                      TypingCase{"empty", "", End::Return, 1.0, "1.00"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DecimalSpinBox, ARefusedEditKeepsTheValueOfItsStartAfterAnEarlierOne)
{
    DecimalSpinBox box;
    box.setRange(0.0, 100.0);
    box.setValue(1.0);
    QLineEdit* edit = box.findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, "7,5");
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_DOUBLE_EQ(box.value(), 7.5);
    // The next edit begins at 7.5; its refused text goes back there.
    edit->selectAll();
    QTest::keyClicks(edit, "3,2.1");
    EXPECT_DOUBLE_EQ(box.value(), 7.5);
    // A value set in code ends an edit; the next one begins from it.
    box.setValue(20.0);
    edit->selectAll();
    QTest::keyClicks(edit, "4.5.");
    EXPECT_DOUBLE_EQ(box.value(), 20.0);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "20.00");
}

TEST(DecimalSpinBox, CodeAndArrowsKeepTheSpinBoxRules)
{
    DecimalSpinBox box;
    box.setRange(-10.0, 10.0);
    box.setDecimals(1);
    box.setSingleStep(1.0);
    box.setValue(25.0); // clamped, as the geometry editors rely on
    EXPECT_DOUBLE_EQ(box.value(), 10.0);
    box.setValue(-0.04);
    EXPECT_EQ(box.text(), "0.0");
    box.setValue(9.5);
    box.stepUp();
    EXPECT_DOUBLE_EQ(box.value(), 10.0);
    // The arrows step from what is typed, when it is a number.
    QLineEdit* edit = box.findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, "-3,5");
    box.stepDown();
    EXPECT_DOUBLE_EQ(box.value(), -4.5);
    EXPECT_EQ(edit->text(), "-4.5");
}

TEST(DecimalSpinBox, ItalianShowsACommaAndReadsBoth)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Italian));
    DecimalSpinBox box;
    QLocale::setDefault(previous);
    box.setRange(0.0, 5000.0);
    box.setValue(1234.5);
    EXPECT_EQ(box.text(), "1234,50"); // no grouping
    QLineEdit* edit = box.findChild<QLineEdit*>();
    for (const char* typed : {"2.5", "2,5"}) {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(box.value(), 2.5) << typed;
        EXPECT_EQ(box.text(), "2,50") << typed;
    }
    // Italian groups with a point: "1.500,5" is refused as "1,500.5" is.
    edit->selectAll();
    QTest::keyClicks(edit, "1.500,5");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(box.value(), 2.5);
}

} // namespace
