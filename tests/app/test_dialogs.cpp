// The small dialogs of the shell, driven through their widgets.

#include "addhandledialog.h"
#include "colorpalette.h"
#include "colorpalettewidget.h"
#include "confirm_file_replace.h"
#include "contourlines_dialog.h"
#include "dialogabout.h"
#include "dialogchildren.h"
#include "dofilteringdialog.h"
#include "editgeomedit.h"
#include "exporttomoveldata.h"
#include "grid.h"
#include "griddialog.h"
#include "initresources.h"
#include "licensedialog.h"
#include "modalwatcher.h"
#include "palettedialog.h"
#include "qtprint.h"
#include "runtomography_dialog.h"
#include "select_speed_dialog.h"
#include "selectexport.h"
#include "set_screenshot_scale_dialog.h"
#include "setgeographydialog.h"
#include "setprojecttitle.h"
#include "settingdialog.h"
#include "shoteditdialog.h"
#include "spinboxguard.h"
#include "tomodocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolBox>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace
{

// ---- Resources ----

TEST(Resources, EveryImageTheProgramNamesLoads)
{
    tervanelo::initResources();
    const char* const icons[] = {"new-file",
                                 "open-folder-with-document",
                                 "save-file-option",
                                 "save",
                                 "screenshot",
                                 "png",
                                 "pdf",
                                 "odt-document-outlined-interface-symbol",
                                 "settings",
                                 "grid",
                                 "title",
                                 "next",
                                 "back",
                                 "autopickingICO",
                                 "DaZo_Icon",
                                 "speed",
                                 "isolines",
                                 "pantone",
                                 "zoomInOriz",
                                 "zoomOutOriz",
                                 "zoomInVert",
                                 "zoomOutVert"};
    for (const char* icon : icons) {
        const QImage image(QString(":/icons/%1.png").arg(icon));
        EXPECT_EQ(image.size(), QSize(64, 64)) << icon;
    }
    EXPECT_EQ(QImage("://icons/iconaTervanelo128.png").size(), QSize(128, 128));
    EXPECT_FALSE(QImage(":/splash20220").isNull());
}

// ---- Project title ----

TEST(SetProjectTitle, Utf8SurvivesBothWays)
{
    const std::string text = QString::fromUtf8("Sezione – Località Ü").toStdString();
    setProjectTitle dialog;
    dialog.setText(text);
    EXPECT_EQ(child<QLineEdit>(&dialog, "titleEdit")->text(),
              QString::fromUtf8("Sezione – Località Ü"));
    press(&dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.title, text);
}

TEST(SetProjectTitle, RejectedKeepsTheTitle)
{
    setProjectTitle dialog;
    dialog.setText("Line 1");
    child<QLineEdit>(&dialog, "titleEdit")->setText("changed");
    press(&dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.title, "Line 1");
}

// ---- Typed numbers: every dialog with an OK and a typed value ----

enum class Form {
    Shift,
    Geography,
    ExportOptions,
    Grid,
    ScreenshotScale,
    Tomography,
    VelocityModel,
    Filtering,
    ShotEdit,
    GeophoneEdit,
    Contours,
    Palette,
    PaletteStop
};

// What OK does with the typed text: takes it, refuses it with a message that
// names the field, stays disabled while a spin box holds no value of its own
// (no message: the box shows its range), or stays disabled once the typing
// has ended with a minimum above its maximum (the box tells why).
enum class Outcome { Accepted, Refused, Held, OutOfOrder };

// How the user says OK: the button's click() (press()), a mouse click on it,
// or Return in the field. The mouse moves the focus first and Return reaches
// the field first: each lets a spin box put its old value back before OK's
// handler runs.
enum class Trigger { Press, Mouse, Return };

struct TypedCase {
    const char* name;
    Form form;
    const char* field; // the edit typed into; the form's other edits hold valid values
    const char* typed;
    bool italian; // the interface language must not change how numbers read
    Outcome outcome;
    double value; // of the field, when accepted
    Trigger trigger = Trigger::Press;
    bool equalEastings = false; // the reference preset on a line due north
};

class ExportShift : public ::testing::TestWithParam<TypedCase>
{
};

// A dialog of the table with what it needs, and the value its OK stores
// (or, where OK stores nothing, the one the caller reads).
struct FormUnderTest {
    TomoDocument doc;
    std::unique_ptr<QDialog> dialog;
    std::function<double()> value;
    // Closed before it goes, as after exec(): a dialog destroyed with the
    // focus in a box would hear the box's last edit while half destroyed.
    ~FormUnderTest()
    {
        if (dialog)
            dialog->close();
    }
};

// Geophones every 2 m from 0 to 10 m under a grid of 6 x 12 cells of 1 m.
void smallGrid(TomoDocument& doc)
{
    std::vector<Point2D> spread;
    for (int x = 0; x <= 10; x += 2)
        spread.push_back({double(x), 0.0});
    doc.goephonesStringSet.push_back(spread);
    doc.prepareProfile();
    ASSERT_TRUE(doc.createGrid(12, 6, 1.0, 6));
}

void build(FormUnderTest& f, const TypedCase& c)
{
    switch (c.form) {
    case Form::Shift: {
        auto* d = new ExportTomoVelData;
        f.dialog.reset(d);
        const bool y = std::string(c.field) == "y_coord_edit";
        f.value = [d, y] { return y ? d->yCoord : d->zOffset; };
        break;
    }
    case Form::Geography: {
        auto* d = new setGeographyDialog;
        f.dialog.reset(d);
        d->set(1.0, c.equalEastings ? 1.0 : 2.0, 3.0, 4.0, 32633);
        const std::string field = c.field;
        f.value = [d, field] {
            const std::map<std::string, double> values{{"estFstGeoph", d->estFstGeoph},
                                                       {"estLstGeoph", d->estLstGeoph},
                                                       {"northFstGeoph", d->northFstGeoph},
                                                       {"northLstGeoph", d->northLstGeoph},
                                                       {"epsgEdit", double(d->epsg)}};
            return values.at(field);
        };
        break;
    }
    case Form::ExportOptions: {
        auto* d = new selectExport(Qt::white);
        f.dialog.reset(d);
        f.value = [d] { return d->fontScaleFactor; };
        break;
    }
    case Form::Grid: {
        auto* d = new gridDialog;
        f.dialog.reset(d);
        d->init(48.0, 0.5, 6);
        f.value = [d] { return d->cellSize; };
        break;
    }
    case Form::ScreenshotScale: {
        auto* d = new set_screenshot_scale_dialog;
        f.dialog.reset(d);
        f.value = [d] { return d->scale(); };
        break;
    }
    case Form::Tomography: {
        auto* d = new runTomography_Dialog;
        f.dialog.reset(d);
        d->setVelocityLimits(250, 3500);
        const std::string field = c.field;
        f.value = [d, field] {
            if (field == "minVelEdit")
                return d->minimumVelocity;
            if (field == "maxVelEdit")
                return d->maximumVelocity;
            return double(d->externalIterations);
        };
        break;
    }
    case Form::VelocityModel: {
        smallGrid(f.doc);
        auto* d = new select_speed_Dialog;
        f.dialog.reset(d);
        d->fillFromDocument(&f.doc);
        // OK stores the rows in the survey.
        f.value = [&f] { return double(f.doc.velocityLayers.size()); };
        break;
    }
    case Form::Filtering: {
        auto* d = new doFilteringDialog(&f.doc, 0);
        f.dialog.reset(d);
        auto* box = child<QDoubleSpinBox>(d, c.field);
        f.value = [box] { return box->value(); };
        break;
    }
    case Form::ShotEdit: {
        TraceSet set;
        set.fileName = "shot.sg2";
        TravelTime shot;
        shot.shotPos2d = {5.0, 1.0};
        shot.ttMisurati.assign(2, 0.0);
        shot.ttCalcolati.assign(2, 0.0);
        auto* d = new shotEditDialog({{{0.0, 0.0}, {2.0, 0.0}}}, {shot}, {set});
        f.dialog.reset(d);
        d->setSelection({0});
        d->buildRows();
        f.value = [d] { return d->travelTimesCopy()[0].shotPos2d.x; };
        break;
    }
    case Form::GeophoneEdit: {
        auto* d = new editGeomEdit;
        f.dialog.reset(d);
        d->buildRows({{0.0, 0.0}, {2.0, 0.0}});
        f.value = [d] { return d->spread[0].x; };
        break;
    }
    case Form::Contours: {
        smallGrid(f.doc);
        auto* d = new contourlines_dialog(f.doc.grid.get(), true, 3, false, {}, false, true, false,
                                          false, Qt::black, 11);
        f.dialog.reset(d);
        f.value = [d] { return double(d->numberOfValues()); };
        break;
    }
    case Form::Palette: {
        // The range a velocity section gave the palettes.
        ColorPaletteList list = builtInPalettes();
        for (ColorPalette& p : list.palettes) {
            p.min_db = 429.0;
            p.max_db = 3404.0;
        }
        auto* d = new PaletteDialog(list);
        f.dialog.reset(d);
        const bool max = std::string(c.field) == "maxSpinBox";
        f.value = [d, max] { return double(max ? d->maxValue() : d->minValue()); };
        break;
    }
    case Form::PaletteStop: {
        // As the palette bar asks for a new stop between its two ends.
        auto* d = new AddHandleDialog;
        f.dialog.reset(d);
        d->valueBox()->setRange(250, 3500);
        d->usedValues = {250, 3500};
        d->valueBox()->setValue(1000);
        f.value = [d] { return double(d->valueBox()->value()); };
        break;
    }
    }
}

// The field: an edit by name, or the spin box of that name (the palette's
// range boxes are named by the editor's members).
QWidget* fieldOf(QDialog* dialog, const TypedCase& c)
{
    if (c.form == Form::Shift || c.form == Form::Geography)
        return child<QLineEdit>(dialog, c.field);
    if (c.form == Form::Palette) {
        const ColorPaletteWidget* editor = static_cast<PaletteDialog*>(dialog)->editor();
        return std::string(c.field) == "maxSpinBox" ? editor->maxSpinBox : editor->minSpinBox;
    }
    return child<QAbstractSpinBox>(dialog, c.field);
}

// The name a refusal gives each edit: its label on the form.
const std::map<std::string, QString>& fieldLabels()
{
    static const std::map<std::string, QString> labels{
        {"y_coord_edit", "Y coord of the line"},
        {"z_offset_edit", "Z offset of the line"},
        {"estFstGeoph", "Easting of first geophone"},
        {"estLstGeoph", "Easting of last geophone"},
        {"northFstGeoph", "Northing of first geophone"},
        {"northLstGeoph", "Northing of last geophone"},
        {"epsgEdit", "EPSG Code"}};
    return labels;
}

// The dialog in front with the keyboard focus in the field, as the user
// leaves it after typing: only then does a click elsewhere take the focus
// away from the field. The window is made active in Qt itself: without a
// window manager the X server's answer comes late, or not at all.
void focusOn(QDialog* dialog, QWidget* field)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(dialog->isActiveWindow());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
}

TEST_P(ExportShift, TypedTextToValues)
{
    const TypedCase& c = GetParam();
    const QLocale previous;
    if (c.italian)
        QLocale::setDefault(QLocale(QLocale::Italian));
    FormUnderTest f;
    build(f, c);
    ASSERT_TRUE(f.dialog);
    QDialog* dialog = f.dialog.get();
    QWidget* field = fieldOf(dialog, c);
    ASSERT_NE(field, nullptr);
    auto* spinBox = qobject_cast<QAbstractSpinBox*>(field);
    auto* ok = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    const double before = f.value();
    if (c.trigger == Trigger::Press) {
        dialog->show();
    } else {
        focusOn(dialog, field);
    }
    // Typed over what the field shows, as a user types.
    QWidget* keys = field;
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::keyClicks(keys, c.typed);
    if (c.outcome == Outcome::Held) {
        ASSERT_NE(spinBox, nullptr);
        EXPECT_FALSE(ok->isEnabled()) << "OK while the box holds no value";
        EXPECT_TRUE(spinBox->toolTip().contains(SpinBoxGuard::rangeText(spinBox)))
            << spinBox->toolTip().toStdString();
    }

    QString message;
    ModalWatcher watcher([&](QWidget* modal) {
        if (QMessageBox* box = expectMessageBox(modal)) {
            message = box->text();
            box->accept();
        }
    });
    // A dialog modal by its form is on show: the watcher must leave it to
    // the row, however late its timer fires.
    watcher.pollNow();
    if (c.trigger == Trigger::Press)
        press(dialog, QDialogButtonBox::Ok);
    else if (c.trigger == Trigger::Mouse)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    QLocale::setDefault(previous);
    if (c.outcome == Outcome::Accepted) {
        EXPECT_EQ(watcher.count(), 0) << message.toStdString();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(f.value(), c.value);
        return;
    }
    // Not accepted, the dialog still open, nothing stored.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(f.value(), before);
    if (c.outcome == Outcome::Refused) {
        // Refused by name.
        ASSERT_EQ(watcher.count(), 1);
        EXPECT_TRUE(message.contains(fieldLabels().at(c.field))) << message.toStdString();
        return;
    }
    EXPECT_EQ(watcher.count(), 0) << message.toStdString();
    if (c.outcome == Outcome::OutOfOrder) {
        // Neither box is put back: the user sees what was typed, and why OK
        // does not take it.
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(spinBox->text(), c.typed);
        EXPECT_TRUE(spinBox->toolTip().contains("The minimum velocity is above the maximum"))
            << spinBox->toolTip().toStdString();
        return;
    }
    if (c.trigger == Trigger::Return) {
        // Return put the box's value back, and OK may be pressed again.
        int pos = 0;
        QString text = spinBox->text();
        EXPECT_EQ(spinBox->validate(text, pos), QValidator::Acceptable) << text.toStdString();
        EXPECT_TRUE(ok->isEnabled());
    } else {
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(spinBox->text(), c.typed) << "the refused text stays to be mended";
    }
}

constexpr Outcome Accepted = Outcome::Accepted;
constexpr Outcome Refused = Outcome::Refused;
constexpr Outcome Held = Outcome::Held;
constexpr Outcome OutOfOrder = Outcome::OutOfOrder;

INSTANTIATE_TEST_SUITE_P(
    Texts, ExportShift,
    ::testing::Values(
        TypedCase{"empty", Form::Shift, "y_coord_edit", "", false, Accepted, 0.0},
        TypedCase{"not_a_number", Form::Shift, "y_coord_edit", "abc", false, Refused, 0.0},
        TypedCase{"number_and_unit", Form::Shift, "z_offset_edit", "12.5m", false, Refused, 0.0},
        TypedCase{"exponent", Form::Shift, "y_coord_edit", "-3.25e1", false, Accepted, -32.5},
        TypedCase{"point_in_italian", Form::Shift, "z_offset_edit", "12.5", true, Accepted, 12.5},
        TypedCase{"comma_in_italian", Form::Shift, "y_coord_edit", "12,5", true, Accepted, 12.5},
        TypedCase{"comma", Form::Shift, "z_offset_edit", " 7,25 ", false, Accepted, 7.25},
        TypedCase{"geo_empty", Form::Geography, "northFstGeoph", "", false, Refused, 0.0},
        TypedCase{"geo_not_a_number", Form::Geography, "estFstGeoph", "abc", false, Refused, 0.0},
        TypedCase{"geo_comma_in_italian", Form::Geography, "estFstGeoph", "566245,876", true,
                  Accepted, 566245.876},
        TypedCase{"geo_point", Form::Geography, "northLstGeoph", "7632624.454", false, Accepted,
                  7632624.454},
        TypedCase{"geo_code", Form::Geography, "epsgEdit", "32733", false, Accepted, 32733},
        TypedCase{"geo_code_empty", Form::Geography, "epsgEdit", "", false, Refused, 0.0},
        TypedCase{"geo_code_letters", Form::Geography, "epsgEdit", "abc", false, Refused, 0.0},
        TypedCase{"geo_code_fraction", Form::Geography, "epsgEdit", "326,33", false, Refused, 0.0},
        TypedCase{"geo_code_negative", Form::Geography, "epsgEdit", "-4326", false, Refused, 0.0},
        // The last geophone typed onto the first: the line has no direction.
        TypedCase{"geo_last_on_first", Form::Geography, "northLstGeoph", "3,00", false, Refused,
                  0.0, Trigger::Press, true},
        TypedCase{"geo_last_1cm_from_first", Form::Geography, "northLstGeoph", "3.01", false,
                  Accepted, 3.01, Trigger::Press, true},
        // The font scale is never 0: 0.1 is the least.
        TypedCase{"font_scale_zero", Form::ExportOptions, "fontScaleSpinBox", "0", false, Held, 1.0,
                  Trigger::Mouse},
        TypedCase{"font_scale_smallest", Form::ExportOptions, "fontScaleSpinBox", "0.1", false,
                  Accepted, 0.1},
        // A point or a comma is the decimal separator in both languages; a
        // text with both, or a scale above 4, is no value and 1 stays.
        TypedCase{"font_scale_comma", Form::ExportOptions, "fontScaleSpinBox", "2,5", false,
                  Accepted, 2.5},
        TypedCase{"font_scale_point", Form::ExportOptions, "fontScaleSpinBox", "2.5", false,
                  Accepted, 2.5},
        TypedCase{"font_scale_comma_in_italian", Form::ExportOptions, "fontScaleSpinBox", "2,5",
                  true, Accepted, 2.5},
        TypedCase{"font_scale_point_in_italian", Form::ExportOptions, "fontScaleSpinBox", "2.5",
                  true, Accepted, 2.5},
        TypedCase{"font_scale_two_separators", Form::ExportOptions, "fontScaleSpinBox", "1,500.5",
                  false, Held, 1.0, Trigger::Mouse},
        TypedCase{"font_scale_two_separators_in_italian", Form::ExportOptions, "fontScaleSpinBox",
                  "1.500,5", true, Held, 1.0, Trigger::Mouse},
        TypedCase{"font_scale_above_four", Form::ExportOptions, "fontScaleSpinBox", "5", false,
                  Held, 1.0, Trigger::Mouse},
        TypedCase{"font_scale_above_four_return", Form::ExportOptions, "fontScaleSpinBox", "5",
                  false, Held, 1.0, Trigger::Return},
        TypedCase{"font_scale_largest", Form::ExportOptions, "fontScaleSpinBox", "4", false,
                  Accepted, 4.0},
        // A value outside a box's range, then OK by the mouse or Return in
        // the box, in every dialog with such boxes: nothing is taken.
        TypedCase{"grid_cell_below_minimum", Form::Grid, "celSize_edit", "0,01", false, Held, 0.0,
                  Trigger::Mouse},
        TypedCase{"grid_cell_below_minimum_return", Form::Grid, "celSize_edit", "0,01", false, Held,
                  0.0, Trigger::Return},
        TypedCase{"screenshot_above_ten", Form::ScreenshotScale, "screenshot_scale_SpinBox", "20",
                  false, Held, 0.0, Trigger::Mouse},
        TypedCase{"screenshot_above_ten_return", Form::ScreenshotScale, "screenshot_scale_SpinBox",
                  "20", false, Held, 0.0, Trigger::Return},
        TypedCase{"iterations_zero", Form::Tomography, "extIter_edit", "0", false, Held, 0.0,
                  Trigger::Mouse},
        TypedCase{"iterations_zero_return", Form::Tomography, "extIter_edit", "0", false, Held, 0.0,
                  Trigger::Return},
        // A number typed over a selected limit passes through values out of
        // order with the other limit (3, 35, 350 under a minimum of 250):
        // the pair is checked when the typing ends, and nothing is rewritten.
        TypedCase{"velocity_maximum_over_selection", Form::Tomography, "maxVelEdit", "3500", false,
                  Accepted, 3500.0},
        TypedCase{"velocity_maximum_over_selection_return", Form::Tomography, "maxVelEdit", "3500",
                  false, Accepted, 3500.0, Trigger::Return},
        TypedCase{"velocity_minimum_above_maximum", Form::Tomography, "minVelEdit", "4000", false,
                  OutOfOrder, 0.0},
        TypedCase{"velocity_minimum_above_maximum_mouse", Form::Tomography, "minVelEdit", "4000",
                  false, OutOfOrder, 0.0, Trigger::Mouse},
        TypedCase{"velocity_minimum_above_maximum_return", Form::Tomography, "minVelEdit", "4000",
                  false, OutOfOrder, 0.0, Trigger::Return},
        TypedCase{"layer_depth_above_maximum", Form::VelocityModel, "d2Edit", "1000", false, Held,
                  0.0, Trigger::Mouse},
        TypedCase{"layer_depth_above_maximum_return", Form::VelocityModel, "d2Edit", "1000", false,
                  Held, 0.0, Trigger::Return},
        TypedCase{"high_pass_above_maximum", Form::Filtering, "doubleFxHighPass", "400", false,
                  Held, 0.0, Trigger::Mouse},
        TypedCase{"high_pass_above_maximum_return", Form::Filtering, "doubleFxHighPass", "400",
                  false, Held, 0.0, Trigger::Return},
        TypedCase{"shot_x_above_maximum", Form::ShotEdit, "lineEdit", "99999999", false, Held, 0.0,
                  Trigger::Mouse},
        TypedCase{"shot_x_above_maximum_return", Form::ShotEdit, "lineEdit", "99999999", false,
                  Held, 0.0, Trigger::Return},
        TypedCase{"geophone_x_below_minimum", Form::GeophoneEdit, "xEdit", "-20000", false, Held,
                  0.0, Trigger::Mouse},
        TypedCase{"geophone_x_below_minimum_return", Form::GeophoneEdit, "xEdit", "-20000", false,
                  Held, 0.0, Trigger::Return},
        TypedCase{"contour_count_zero", Form::Contours, "spinBox", "0", false, Held, 0.0,
                  Trigger::Mouse},
        TypedCase{"contour_count_zero_return", Form::Contours, "spinBox", "0", false, Held, 0.0,
                  Trigger::Return},
        // The palette's bounds take any whole number: a lone sign is none.
        TypedCase{"palette_minimum_sign", Form::Palette, "minSpinBox", "-", false, Held, 0.0,
                  Trigger::Mouse},
        TypedCase{"palette_minimum_sign_return", Form::Palette, "minSpinBox", "-", false, Held, 0.0,
                  Trigger::Return},
        // On the way to 2500 the maximum reads 2, 25 and 250, all below the
        // minimum of 429: the range takes the number when the typing ends.
        TypedCase{"palette_maximum_over_selection_return", Form::Palette, "maxSpinBox", "2500",
                  false, Accepted, 2500.0, Trigger::Return},
        TypedCase{"palette_maximum_over_selection_mouse", Form::Palette, "maxSpinBox", "2500",
                  false, Accepted, 2500.0, Trigger::Mouse},
        TypedCase{"palette_stop_below_the_range", Form::PaletteStop, "valueBox", "20", false, Held,
                  0.0, Trigger::Mouse},
        TypedCase{"palette_stop_below_the_range_return", Form::PaletteStop, "valueBox", "20", false,
                  Held, 0.0, Trigger::Return}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ExportShiftDialog, AtMostTenCharactersAndRejectKeepsValues)
{
    ExportTomoVelData dialog;
    auto* y = child<QLineEdit>(&dialog, "y_coord_edit");
    QTest::keyClicks(y, "12345678901");
    EXPECT_EQ(y->text(), "1234567890");
    QTest::keyClicks(child<QLineEdit>(&dialog, "z_offset_edit"), "5");
    press(&dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.yCoord, 0.0);
    EXPECT_EQ(dialog.zOffset, 0.0);
}

// The model dialog destroyed while a row still has the focus: the row's
// last edit, said as its children go, reaches no half-destroyed dialog
// (the sanitizers stop the program if it does).
TEST(VelocityModelDialog, GoesWithTheFocusInARow)
{
    TomoDocument doc;
    smallGrid(doc);
    auto dialog = std::make_unique<select_speed_Dialog>();
    dialog->fillFromDocument(&doc);
    auto* depth = child<QDoubleSpinBox>(dialog.get(), "d2Edit");
    focusOn(dialog.get(), depth);
    QTest::keyClicks(depth, "5");
    dialog.reset();
}

// ---- Screenshot scale ----

TEST(ScreenshotScale, SpinBoxClampsAndSteps)
{
    set_screenshot_scale_dialog dialog;
    auto* spin = child<QDoubleSpinBox>(&dialog, "screenshot_scale_SpinBox");
    EXPECT_EQ(dialog.scale(), 1.0);
    EXPECT_EQ(spin->decimals(), 1);
    struct {
        double set;
        bool stepUp;
        double expected;
    } cases[] = {{10.5, false, 10.0}, {0.05, false, 0.1}, {1.0, true, 2.0}, {9.5, true, 10.0}};
    for (const auto& c : cases) {
        spin->setValue(c.set);
        if (c.stepUp)
            spin->stepUp();
        EXPECT_DOUBLE_EQ(dialog.scale(), c.expected) << "set " << c.set << " step " << c.stepUp;
    }
}

// ---- File replace question ----

TEST(ConfirmFileReplace, TextButtonsAndEscape)
{
    Confirm_File_Replace box("x.png");
    EXPECT_EQ(box.text(),
              "The following file already exists. Do you want to replace it?\n\nx.png\n");
    EXPECT_EQ(box.windowTitle(), "Confirm file replace");
    EXPECT_EQ(box.icon(), QMessageBox::Warning);
    EXPECT_EQ(box.standardButtons(),
              QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel);

    ModalWatcher escape([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(box.exec(), QMessageBox::Cancel);
    EXPECT_EQ(escape.count(), 1);

    ModalWatcher yesToAll([](QWidget* modal) {
        if (QMessageBox* answered = expectMessageBox(modal))
            answered->button(QMessageBox::YesToAll)->click();
    });
    EXPECT_EQ(box.exec(), QMessageBox::YesToAll);
}

// ---- Settings dialog ----

const LanguageList twoLanguages = {{"en", "lang_en.qm"}, {"it", "lang_it.qm"}};

TEST(SettingDialogForm, FullFormListsLanguagesByTheirOwnNames)
{
    SettingDialog dialog(twoLanguages, 1);
    EXPECT_EQ(dialog.windowTitle(), "User Settings");
    auto* toolBox = child<QToolBox>(&dialog, "toolBox");
    ASSERT_EQ(toolBox->count(), 3);
    EXPECT_EQ(toolBox->itemText(0), "Languages");
    EXPECT_EQ(toolBox->currentIndex(), 1);
    auto* combo = child<QComboBox>(&dialog, "lang_combobox");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "American English"); // Qt's own name for "en"
    EXPECT_EQ(combo->itemText(1), "Italiano");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(dialog.selectedLanguage, 1);
    combo->setCurrentIndex(0);
    EXPECT_EQ(dialog.selectedLanguage, 0);
    auto* box = child<QDialogButtonBox>(&dialog, "buttonBox");
    EXPECT_EQ(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

TEST(SettingDialogForm, EachFlagHasItsOwnBox)
{
    struct Flag {
        const char* box;
        void (SettingDialog::*set)(bool);
        bool (SettingDialog::*get)() const;
    };
    const Flag flags[] = {
        {"zoomCB", &SettingDialog::setZoomIn, &SettingDialog::isZoomIn},
        {"cutCB", &SettingDialog::setCutHorizontal, &SettingDialog::isCutHorizontal},
        {"wiggleCB", &SettingDialog::setFillWiggle, &SettingDialog::isFillWiggle},
        {"showAllCB", &SettingDialog::setShowAllTraces, &SettingDialog::isShowAllTraces},
        {"filteredCB", &SettingDialog::setShowFiltered, &SettingDialog::isShowFiltered},
        {"use_two_colors", &SettingDialog::setTwoColors, &SettingDialog::isTwoColors},
    };
    for (const Flag& flag : flags) {
        for (bool on : {true, false}) {
            SettingDialog dialog(twoLanguages, 0);
            for (const Flag& other : flags)
                (dialog.*other.set)(!on);
            (dialog.*flag.set)(on);
            EXPECT_EQ(child<QCheckBox>(&dialog, flag.box)->isChecked(), on) << flag.box;
            for (const Flag& other : flags)
                EXPECT_EQ((dialog.*other.get)(), &other == &flag ? on : !on)
                    << "setting " << flag.box << " moved " << other.box;
        }
    }
}

TEST(SettingDialogForm, FirstRunFormAsksOnlyTheLanguage)
{
    SettingDialog dialog(twoLanguages, 0);
    const int width = dialog.width();
    dialog.languageOnlyMode();
    EXPECT_EQ(dialog.windowTitle(), "Tervanelo - User Settings");
    auto* toolBox = child<QToolBox>(&dialog, "toolBox");
    ASSERT_EQ(toolBox->count(), 2);
    EXPECT_EQ(toolBox->itemText(0), "Select your language:");
    EXPECT_EQ(toolBox->currentIndex(), 0);
    EXPECT_EQ(toolBox->widget(1)->objectName(), "TraceVisualization");
    EXPECT_EQ(dialog.findChild<QWidget*>("TravelTimeVisualization"), nullptr);
    EXPECT_EQ(dialog.height(), 150);
    EXPECT_EQ(dialog.width(), width);
    auto* box = child<QDialogButtonBox>(&dialog, "buttonBox");
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().front()), QDialogButtonBox::Ok);
}

TEST(SettingDialogForm, ClosingTheFirstRunFormRejectsIt)
{
    SettingDialog dialog(twoLanguages, 0);
    dialog.languageOnlyMode();
    ModalWatcher close([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

// ---- About and licences ----

TEST(AboutDialog, VersionImageAndBothLicences)
{
    DialogAbout about;
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(child<QLabel>(&about, "versionLabel")->text(), "Version: 2022.0");
    EXPECT_FALSE(child<QLabel>(&about, "label")->pixmap(Qt::ReturnByValue).isNull());

    struct {
        const char* button;
        const char* expectedText; // a phrase the licence must show
    } buttons[] = {{"pushButton", "Tervanelo"},
                   {"pushButton_2", "GNU LESSER GENERAL PUBLIC LICENSE"}};
    for (const auto& b : buttons) {
        QString shown;
        ModalWatcher read([&shown](QWidget* modal) {
            if (auto* browser = modal->findChild<QTextBrowser*>("textBrowser"))
                shown = browser->toPlainText();
            static_cast<QDialog*>(modal)->accept();
        });
        child<QPushButton>(&about, b.button)->click();
        EXPECT_EQ(read.count(), 1) << b.button;
        EXPECT_EQ(read.classNames.front(), "licenseDialog");
        EXPECT_TRUE(shown.contains(b.expectedText))
            << b.button << ": " << shown.left(200).toStdString();
    }
}

TEST(LicenseDialog, MissingTextLeavesThePlaceholder)
{
    licenseDialog dialog("qrc:/licenses/none");
    auto* browser = child<QTextBrowser>(&dialog, "textBrowser");
    EXPECT_TRUE(browser->toPlainText().isEmpty());
    EXPECT_EQ(browser->placeholderText(), "license");
}

} // namespace
