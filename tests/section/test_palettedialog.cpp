// The palette dialog driven through its widgets; file names, names and
// messages go through FakePrompts. Saved files are read back with
// QXmlStreamReader, independently of the archive that wrote them.

#include "colorpalettewidget.h"
#include "fakeprompts.h"
#include "palettedialog.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace
{

constexpr int DarkRainbow = 7;

// Returns the text with the first occurrence of `from` replaced by `to`. If `from` is not found,
// the test fails with the pattern in the message and the text comes back unchanged, so a bad-file
// case built from a changed fixture shows which pattern no longer matches.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Element texts by slash-separated path below the root, e.g.
// "color_gradient/color/value1/mval".
std::map<QString, QString> elementTexts(const std::string& path, QString* rootName,
                                        std::map<QString, QString>* attributes)
{
    // Keys are element paths below the root. Several text chunks under the same path are joined
    // with +=, so a text split into more than one characters event still reads as one value. A
    // file that cannot be opened gives an empty map, and every expected key then shows
    // "(missing)".
    std::map<QString, QString> texts;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    // Open element names from the root down. The root sits at index 0, so mid(1) leaves it out of
    // every key.
    QStringList stack;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // The stack is empty only at the first start element, so only the root's name is
            // recorded.
            if (stack.isEmpty() && rootName)
                *rootName = xml.name().toString();
            stack.push_back(xml.name().toString());
            // An attribute is stored under its element's path plus "@name", e.g.
            // "color_gradient/color@size".
            const QString key = QStringList(stack.mid(1)).join('/');
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (attributes)
                    (*attributes)[key + "@" + a.name().toString()] = a.value().toString();
        } else if (xml.isEndElement()) {
            stack.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            // Text that is only whitespace (the indentation between elements) is skipped, so only
            // elements that hold a value get a key.
            texts[QStringList(stack.mid(1)).join('/')] += xml.text().toString();
        }
    }
    // A parse error fails the test, but what was read before it is still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

class PaletteDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { dir = testenv::freshDir("palettes"); }

    // The dialog gets a copy of the built-in list with the current index set. Prompts are attached
    // before any button is clicked, so file choices and message boxes are answered by FakePrompts.
    std::unique_ptr<PaletteDialog> makeDialog(int current = DarkRainbow)
    {
        ColorPaletteList list = builtInPalettes();
        list.curr_palette = current;
        auto dialog = std::make_unique<PaletteDialog>(list);
        dialog->setPrompts(&prompts);
        return dialog;
    }

    // Saves the current palette through the dialog's save button.
    void save(PaletteDialog& d, const std::string& name)
    {
        // The name is given without a suffix. As SaveNamesAndFailures shows, the dialog adds
        // ".xml" unless the name already ends in it.
        prompts.saveName = QString::fromStdString(dir + "/" + name);
        saveButton(d)->click();
    }

    static QPushButton* saveButton(PaletteDialog& d)
    {
        return d.findChild<QPushButton*>("savePaletteButton");
    }
    static QPushButton* loadButton(PaletteDialog& d)
    {
        return d.findChild<QPushButton*>("loadPaletteButton");
    }
    static QComboBox* combo(PaletteDialog& d) { return d.findChild<QComboBox*>("comboBox"); }

    // The previous names are cleared, so every call offers exactly the files listed, several at
    // once.
    void load(PaletteDialog& d, const std::vector<std::string>& names)
    {
        prompts.openNames.clear();
        for (const std::string& n : names)
            prompts.openNames << QString::fromStdString(dir + "/" + n);
        loadButton(d)->click();
    }

    FakePrompts prompts;
    std::string dir;
};

} // namespace

TEST_F(PaletteDialogTest, SavedFileLayoutAndExactReload)
{
    auto d = makeDialog();
    EXPECT_EQ(d->windowTitle(), "Palette Settings");
    EXPECT_EQ(combo(*d)->currentText(), "Dark rainbow");
    save(*d, "rainbow");
    EXPECT_EQ(prompts.lastTitle, "Save Palette");
    // The folder offered for saving is the home folder joined with the current palette's name.
    EXPECT_EQ(prompts.lastFolder, QDir::homePath() + "/Dark rainbow");
    EXPECT_TRUE(prompts.boxes.empty());

    QString root;
    std::map<QString, QString> attributes;
    const auto texts = elementTexts(dir + "/rainbow.xml", &root, &attributes);
    EXPECT_EQ(root, "cereal");
    // The numbers are written at full double precision. This is what lets the reload below compare
    // every field exactly.
    const std::map<QString, QString> expected = {
        {"name", "Dark rainbow"},
        {"n_colors", "6"},
        {"is_editable", "false"},
        {"min_db", "0"},
        {"max_db", "99.989999999999995"},
        {"color_gradient/n_colors", "6"},
        {"color_gradient/color/value0/mr", "0.54509803921568623"},
        {"color_gradient/color/value1/mval", "0.20000000298023224"},
        {"color_gradient/color/value5/mval", "1"},
    };
    // A missing key reports "(missing)" instead of throwing from at().
    for (const auto& [key, text] : expected)
        EXPECT_EQ(texts.count(key) ? texts.at(key) : "(missing)", text) << key.toStdString();
    EXPECT_EQ(attributes["color_gradient/color@size"], "dynamic");
    // Each of the six stops must carry all four fields, not only the ones listed above.
    for (int i = 0; i < 6; ++i)
        for (const char* field : {"mr", "mg", "mb", "mval"})
            EXPECT_TRUE(texts.count(QString("color_gradient/color/value%1/%2").arg(i).arg(field)));

    // The loaded palette is added after the nine built-in ones, as number 10 at index 9.
    load(*d, {"rainbow.xml"});
    ASSERT_EQ(d->paletteList.palettes.size(), 10u);
    // The reload is compared against a new copy of the built-in list, not the dialog's own list.
    const auto original = builtInPalettes().palettes[DarkRainbow].color_gradient.color;
    const auto& reloaded = d->paletteList.palettes.back().color_gradient.color;
    ASSERT_EQ(reloaded.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(
            (std::vector<double>{reloaded[i].mr, reloaded[i].mg, reloaded[i].mb, reloaded[i].mval}),
            (std::vector<double>{original[i].mr, original[i].mg, original[i].mb,
                                 original[i].mval}));
    // The loaded palette becomes current, and the combo box follows it.
    EXPECT_EQ(d->paletteList.curr_palette, 9);
    EXPECT_EQ(combo(*d)->currentIndex(), 9);
}

TEST_F(PaletteDialogTest, UnusableArchivesAreRefused)
{
    auto d = makeDialog();
    save(*d, "good");
    const std::string good = testenv::readText(dir + "/good.xml");
    // The colour array is found in a good file so that one case can replace it with an empty one.
    const size_t colorStart = good.find("<color size=\"dynamic\">");
    // colorEnd points just past the first "</color>". The stops are named value0, value1 and so
    // on, so no inner element ends with that tag.
    const size_t colorEnd = good.find("</color>") + std::string("</color>").size();
    ASSERT_NE(colorStart, std::string::npos);

    // Each case breaks the good file in one way: no stops, a NaN position, an infinite maximum, a
    // file cut off halfway, and well-formed XML with only a name. std::map runs them in name
    // order.
    const std::map<std::string, std::string> bad = {
        {"no stops",
         good.substr(0, colorStart) + "<color size=\"dynamic\"/>" + good.substr(colorEnd)},
        {"nan position", replaced(good, "<mval>0.20000000298023224</mval>", "<mval>nan</mval>")},
        {"infinite range",
         replaced(good, "<max_db>99.989999999999995</max_db>", "<max_db>inf</max_db>")},
        {"malformed", good.substr(0, good.size() / 2)},
        {"not a palette", "<?xml version=\"1.0\"?>\n<cereal><name>x</name></cereal>\n"},
    };
    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        testenv::writeText(dir + "/bad.xml", text);
        prompts.boxes.clear();
        // Each refusal writes one error line, naming the file, to stderr.
        testing::internal::CaptureStderr();
        load(*d, {"bad.xml"});
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[ERROR] Error in loading palette" + dir + "/bad.xml.\n");
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].second, "Error while loading palette.");
        // A refused file adds nothing. The list keeps the nine built-in palettes, and the combo
        // box keeps nine entries.
        EXPECT_EQ(d->paletteList.palettes.size(), 9u);
        EXPECT_EQ(combo(*d)->count(), 9);
    }
}

TEST_F(PaletteDialogTest, AcceptedArchivesLoadSortedOrAsTheyAre)
{
    auto d = makeDialog(5); // "Blue to red"
    save(*d, "blue");
    const std::string good = testenv::readText(dir + "/blue.xml");
    // The two stops swapped by hand.
    const std::string first =
        good.substr(good.find("<value0>"), good.find("</value0>") + 9 - good.find("<value0>"));
    // The + 9 takes in the closing tag "</value1>", which is nine characters long.
    const std::string second =
        good.substr(good.find("<value1>"), good.find("</value1>") + 9 - good.find("<value1>"));
    std::string swapped = good;
    // The two stops are swapped through a "@@" marker. Writing `first` straight over `second`'s
    // place would leave two copies of it, and the next find would hit the wrong one. In the
    // resulting file the stops appear in reverse order of position.
    swapped.replace(swapped.find(first), first.size(), "@@");
    swapped.replace(swapped.find(second), second.size(), first);
    swapped.replace(swapped.find("@@"), 2, second);
    testenv::writeText(dir + "/swapped.xml", swapped);
    // An empty range is kept: the editor refuses to stretch it.
    testenv::writeText(dir + "/flat.xml",
                       replaced(replaced(good, "<min_db>0</min_db>", "<min_db>10</min_db>"),
                                "<max_db>99.989999999999995</max_db>", "<max_db>10</max_db>"));

    // Both files load in the order given: the swapped one at index 9 and the flat one at index 10.
    load(*d, {"swapped.xml", "flat.xml"});
    EXPECT_TRUE(prompts.boxes.empty());
    ASSERT_EQ(d->paletteList.palettes.size(), 11u);
    const ColorPalette& sorted = d->paletteList.palettes[9];
    ASSERT_EQ(sorted.color_gradient.color.size(), 2u);
    // The stops come back in ascending position, with the blue stop (mb 1) at position 0 first.
    EXPECT_EQ(sorted.color_gradient.color[0].mval, 0.0);
    EXPECT_EQ(sorted.color_gradient.color[0].mb, 1.0);
    const ColorPalette& flat = d->paletteList.palettes[10];
    EXPECT_EQ(flat.min_db, 10.0);
    EXPECT_EQ(flat.max_db, 10.0);
    EXPECT_EQ(flat.color_gradient.color.size(), 2u);
}

TEST_F(PaletteDialogTest, LoadingStopsAtTheFirstBadFile)
{
    auto d = makeDialog();
    save(*d, "one");
    testenv::writeText(dir + "/two.xml", "not a palette");
    save(*d, "three");
    testing::internal::CaptureStderr();
    // one.xml loads, two.xml is refused, and three.xml is never read. That is why the count is 10
    // and not 11.
    load(*d, {"one.xml", "two.xml", "three.xml"});
    // The captured stderr is only taken out of the way here. The message itself is checked in
    // UnusableArchivesAreRefused.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(d->paletteList.palettes.size(), 10u); // the first only
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].second, "Error while loading palette.");

    // A file that cannot be opened.
    prompts.boxes.clear();
    testing::internal::CaptureStderr();
    load(*d, {"missing.xml"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ERROR] Error in opening palette" + dir + "/missing.xml.\n");
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(d->paletteList.palettes.size(), 10u);
}

TEST_F(PaletteDialogTest, SaveNamesAndFailures)
{
    auto d = makeDialog(5);
    // The suffix check is case-sensitive: "my.XML" still gets ".xml" added, while "kept.xml" is
    // kept as it is.
    save(*d, "my.XML");
    EXPECT_TRUE(std::filesystem::exists(dir + "/my.XML.xml"));
    save(*d, "kept.xml");
    EXPECT_TRUE(std::filesystem::exists(dir + "/kept.xml"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/kept.xml.xml"));

    testing::internal::CaptureStderr();
    // A missing folder fails the save. The error goes to stderr, and the message box starts with a
    // fixed line followed by the system's reason.
    save(*d, "missing/p");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ERROR] Error in opening palette " + dir + "/missing/p.xml.\n");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].second.startsWith("Error while saving palette.\n"));
    EXPECT_TRUE(prompts.boxes[0].second.contains("does not exist"))
        << prompts.boxes[0].second.toStdString();
    // The failed save does not create the folder.
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));

    // Cancel writes nothing.
    prompts.saveName.clear();
    saveButton(*d)->click();
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(PaletteDialogTest, CreateNewPaletteCopiesTheCurrentOne)
{
    struct Case {
        const char* name;
        bool accepted;
        QString answer;
        size_t count;
        std::string newName;
    };
    // Three outcomes: a named copy, an empty answer that keeps the copied palette's own name, and
    // a cancel that adds nothing.
    const Case cases[] = {
        {"named", true, "Mine", 10, "Mine"},
        {"empty name keeps the old one", true, "", 10, "Dark rainbow"},
        {"cancelled", false, "Ignored", 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so the palette count always starts at nine.
        auto d = makeDialog();
        prompts.textAccepted = c.accepted;
        prompts.textAnswer = c.answer;
        d->findChild<QPushButton*>("create_palette")->click();
        ASSERT_EQ(d->paletteList.palettes.size(), c.count);
        if (!c.accepted) {
            EXPECT_EQ(d->paletteList.curr_palette, DarkRainbow);
            continue;
        }
        EXPECT_EQ(prompts.lastTitle, "Rename Palette");
        const ColorPalette& created = d->paletteList.palettes.back();
        EXPECT_EQ(created.name, c.newName);
        // The copy can be edited even though the built-in palette it came from cannot
        // ("is_editable" is false in the saved file).
        EXPECT_TRUE(created.is_editable);
        EXPECT_EQ(created.color_gradient.color.size(), 6u);
        EXPECT_EQ(d->paletteList.curr_palette, 9);
        EXPECT_EQ(combo(*d)->currentIndex(), 9);
        EXPECT_EQ(combo(*d)->currentText().toStdString(), c.newName);
        EXPECT_TRUE(d->editor()->editable);
        // isVisibleTo is used because the dialog is never shown in this test.
        EXPECT_TRUE(d->editor()->addSliderButton->isVisibleTo(d.get()));
    }
}

TEST_F(PaletteDialogTest, EditsReachTheListAndTheRangeIsRead)
{
    auto d = makeDialog();
    prompts.textAnswer = "Mine";
    d->findChild<QPushButton*>("create_palette")->click();
    ColorPaletteWidget* editor = d->editor();
    // The stop is selected directly, and the colour picker returns red without opening a dialog.
    editor->selectedHandle = 2;
    editor->setColorPicker(
        [](QWidget*, const QColor&, const QString&) { return QColor(255, 0, 0); });
    editor->updateHandleColor();
    // The colour change reaches the dialog's list entry, not only the editor's copy.
    EXPECT_EQ(d->paletteList.palettes[9].color_gradient.color[2].mr, 1.0);
    EXPECT_EQ(d->paletteList.palettes[9].color_gradient.color[2].mg, 0.0);

    // The maximum is set first. The range starts at 0..99.99, and a minimum of 250 set before it
    // would be refused as above the maximum.
    editor->maxSpinBox->setValue(3000);
    editor->minSpinBox->setValue(250);
    EXPECT_EQ(d->minValue(), 250);
    EXPECT_EQ(d->maxValue(), 3000);
    EXPECT_EQ(d->paletteList.palettes[9].max_db, 3000.0);

    // Choosing another palette shows it and makes it current.
    combo(*d)->setCurrentIndex(5);
    EXPECT_EQ(d->paletteList.curr_palette, 5);
    EXPECT_EQ(editor->editedPalette.name, "Blue to red");
}

// A range refused when the typing ends is shown with its reason: the Return
// or the click on OK that ended the typing does not close the dialog on the
// range kept. The next OK takes that range.
TEST_F(PaletteDialogTest, RefusedRangeKeepsTheDialogOpen)
{
    const std::pair<const char*, bool> ends[] = {{"Return", true}, {"click on OK", false}};
    for (const auto& [name, byReturn] : ends) {
        SCOPED_TRACE(name);
        ColorPaletteList list = builtInPalettes();
        // Every palette gets 429..3404, so the current palette shows that range whatever the
        // list's current index is.
        for (ColorPalette& p : list.palettes) {
            p.min_db = 429.0;
            p.max_db = 3404.0;
        }
        PaletteDialog d(list);
        d.setPrompts(&prompts);
        QPushButton* ok = d.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
        QSpinBox* max = d.editor()->maxSpinBox;
        // The dialog must be shown, exposed and active so that focus and the key events reach the
        // spin box. Without this the typing goes nowhere.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::setActiveWindow(&d);
        max->setFocus();
        ASSERT_TRUE(max->hasFocus());
        // Select all, delete, and type over the shown 3404, as a user would.
        QTest::keyClick(max, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(max, Qt::Key_Delete);
        QTest::keyClicks(max, "100");
        if (byReturn)
            QTest::keyClick(max, Qt::Key_Return);
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        // Neither Return nor the OK click closes the dialog while the typed range is being
        // refused.
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(max->text(), "3404");
        EXPECT_TRUE(d.editor()->refusalLabel->isVisible());
        EXPECT_EQ(d.editor()->refusalLabel->text(),
                  "100 is not above the minimum, 429: the maximum stays 3404.");

        // The second OK finds nothing to refuse and accepts with the kept maximum.
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.maxValue(), 3404);
        EXPECT_EQ(d.paletteList.palettes[DarkRainbow].max_db, 3404.0);
    }
}

TEST_F(PaletteDialogTest, CurrentPaletteOutsideTheListFallsBackToTheFirst)
{
    // Both an index past the end and a negative index fall back to palette 0, "RGB".
    for (int current : {42, -1}) {
        SCOPED_TRACE(current);
        auto d = makeDialog(current);
        EXPECT_EQ(d->paletteList.curr_palette, 0);
        EXPECT_EQ(combo(*d)->currentIndex(), 0);
        EXPECT_EQ(d->editor()->editedPalette.name, "RGB");
    }
    // An empty list opens too.
    PaletteDialog empty(ColorPaletteList{});
    // An empty list builds a dialog with no palette and no crash.
    EXPECT_EQ(empty.paletteList.palettes.size(), 0u);
}
