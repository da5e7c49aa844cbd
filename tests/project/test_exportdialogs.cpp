// The export options dialog and the geographic reference dialog, offscreen,
// driven through their controls as a user drives them.

#include "capturedstdout.h"
#include "dialogchildren.h"
#include "modalwatcher.h"
#include "selectexport.h"
#include "setgeographydialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// One row of the option table: setters offer boxes before any click, box is the check box's object
// name, clicks is how many times it is clicked, and option picks the member that is read from the
// dialog after OK and compared with expected.
struct OptionCase {
    const char* what;
    std::function<void(selectExport&)> setters;
    const char* box;
    int clicks;
    bool ExportImageOptions::*option;
    bool expected;
};

TEST(SelectExport, OfferedBoxesFollowTheirClicks)
{
    // The rows show that an offered box starts checked. Profile: one click unchecks it, so false.
    // Laplacian: two clicks go unchecked then checked, so true. Rays: no click, so true. TT is
    // never offered, so its click changes nothing and it stays false.
    const OptionCase cases[] = {
        {"offered, unchecked", [](selectExport& d) { d.setExportProf(true); }, "checkProf", 1,
         &ExportImageOptions::exportProf, false},
        {"never offered", [](selectExport&) {}, "checkTT", 1, &ExportImageOptions::exportTT, false},
        {"laplacian, unchecked and checked",
         [](selectExport& d) { d.setExportProfLaplacian(true); }, "checkProfLaplacian", 2,
         &ExportImageOptions::exportProfLaplacian, true},
        {"filled isolines, unchecked and checked",
         [](selectExport& d) { d.setExportProfIsolinesFilled(true); }, "checkProfIsolinesFilled", 2,
         &ExportImageOptions::exportProfIsolinesFilled, true},
        {"rays offered, untouched", [](selectExport& d) { d.setExportProfVelocityRays(true); },
         "checkProfRays", 0, &ExportImageOptions::exportProfVelocityRays, true},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh dialog, so no click or setter carries over into the next row.
        selectExport dialog(Qt::white);
        dialog.show();
        c.setters(dialog);
        auto* box = child<QCheckBox>(&dialog, c.box);
        for (int i = 0; i < c.clicks; ++i)
            box->click();
        // The option members are read only after OK, so the value compared is the one OK took from
        // the box.
        press(&dialog, QDialogButtonBox::Ok);
        // The member pointer is applied to the dialog itself, so one loop body reads a different
        // option in each row.
        EXPECT_EQ(dialog.*c.option, c.expected);
        // Only an offered box is enabled; a click never enables one.
        EXPECT_EQ(box->isEnabled(), std::string(c.box) != "checkTT");
        // Checked only one way: a row expecting true must also leave its box checked after OK,
        // while a false row may leave it either way.
        EXPECT_TRUE(!c.expected || box->isChecked());
    }
}

// The setters print nothing: an export's standard output carries only the
// log's lines.
TEST(SelectExport, SettersSayNothingAndCancelKeepsThem)
{
    // Capture starts before the dialog is built, so anything its constructor prints would also
    // fail the empty check below.
    testing::internal::CaptureStdout();
    selectExport dialog(Qt::white);
    dialog.setExportProf(true);
    dialog.setExportTT(false);
    dialog.setExportEquidistantLabels(true);
    dialog.setExportHorizontalColorBar(false);
    dialog.setUsesNewEngine(true);
    EXPECT_EQ(capturedStdout(), "");
    dialog.show();
    // Cancel must not undo the setters: exportProf stays true and exportTT false, as they were
    // set.
    press(&dialog, QDialogButtonBox::Cancel);
    EXPECT_TRUE(dialog.exportProf);
    EXPECT_FALSE(dialog.exportTT);
}

TEST(SelectExport, LabelsFontScaleAndDocumentMode)
{
    selectExport dialog(Qt::white);
    EXPECT_EQ(dialog.windowTitle(), "Export Images");
    dialog.setNumberOfLabels(2);
    dialog.setFontScaleFactor(1.5);
    // Called before show, this switches the title and hides the basename edit, as the checks after
    // show expect.
    dialog.setDocumentExport();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Set images to be included in the document");
    EXPECT_FALSE(child<QLineEdit>(&dialog, "basename")->isVisible());
    // In document mode the basename holds "Figure" even though its edit is hidden.
    EXPECT_EQ(dialog.fileBasename(), "Figure");
    press(&dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.numberOfLabels, 2);
    EXPECT_DOUBLE_EQ(dialog.fontScaleFactor, 1.5);
    // No setter was called for these two, so OK leaves both at true.
    EXPECT_TRUE(dialog.exportHorizontalColorBar);
    EXPECT_TRUE(dialog.usesNewEngine);
}

// The basename is one line: Return in it presses OK with the name typed, and
// the options are taken as OK takes them.
TEST(SelectExport, ReturnInTheBasenameAcceptsTheDialog)
{
    selectExport dialog(Qt::white);
    dialog.setFontScaleFactor(1.5); // taken by OK alone
    dialog.show();
    auto* box = child<QLineEdit>(&dialog, "basename");
    box->setFocus();
    // Selecting everything makes the typed text replace the default name instead of being added to
    // it.
    box->selectAll();
    QTest::keyClicks(box, "line 7");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.fileBasename(), "line 7");
    EXPECT_DOUBLE_EQ(dialog.fontScaleFactor, 1.5);
}

TEST(SelectExport, BackgroundColourFromTheColourDialog)
{
    selectExport dialog(Qt::white);
    dialog.show();
    // The watcher runs this on the colour dialog while it is modal; accept closes it with the
    // chosen colour.
    ModalWatcher watcher([](QWidget* modal) {
        auto* colours = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->windowTitle(), "Select background color");
        EXPECT_TRUE(colours->testOption(QColorDialog::ShowAlphaChannel));
        // An alpha of 40 checks that the transparency, offered by ShowAlphaChannel, reaches
        // backgroundColor and is not dropped.
        colours->setCurrentColor(QColor(10, 20, 30, 40));
        colours->accept();
    });
    QTest::mouseClick(child<QWidget>(&dialog, "botton_background"), Qt::LeftButton);
    // Exactly one modal dialog came from a single click.
    EXPECT_EQ(watcher.count(), 1);
    EXPECT_EQ(dialog.backgroundColor, QColor(10, 20, 30, 40));
}

TEST(SetGeographyDialog, ShowsAndReadsTheReference)
{
    setGeographyDialog dialog;
    // Before set is called, every one of the five edits is empty.
    for (const char* edit :
         {"estFstGeoph", "estLstGeoph", "northFstGeoph", "northLstGeoph", "epsgEdit"})
        EXPECT_TRUE(child<QLineEdit>(&dialog, edit)->text().isEmpty()) << edit;
    // Coordinates are shown with four decimals, 1.5 as "1.5000" and 2 as "2.0000", and the EPSG
    // code as a plain integer.
    dialog.set(1.5, 2, 3, 4, 32633);
    const struct {
        const char* edit;
        const char* shown;
        const char* typed;
    } fields[] = {{"estFstGeoph", "1.5000", "11"},
                  {"estLstGeoph", "2.0000", "22"},
                  {"northFstGeoph", "3.0000", "33"},
                  {"northLstGeoph", "4.0000", "44"},
                  {"epsgEdit", "32633", "6708"}};
    for (const auto& f : fields) {
        auto* edit = child<QLineEdit>(&dialog, f.edit);
        EXPECT_EQ(edit->text(), f.shown);
        // The typed text replaces the shown value, so OK must parse 11, 22, 33, 44 and 6708 and
        // not keep the values that set gave.
        edit->setText(f.typed);
    }
    dialog.show();
    press(&dialog, QDialogButtonBox::Ok);
    EXPECT_DOUBLE_EQ(dialog.estFstGeoph, 11);
    EXPECT_DOUBLE_EQ(dialog.estLstGeoph, 22);
    EXPECT_DOUBLE_EQ(dialog.northFstGeoph, 33);
    EXPECT_DOUBLE_EQ(dialog.northLstGeoph, 44);
    EXPECT_EQ(dialog.epsg, 6708u);
}

} // namespace
