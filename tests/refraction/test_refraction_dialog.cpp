// The refraction dialog driven offscreen: shot rows, Build profiles, the
// lists of refractors and the PNG export read back pixel by pixel.
#include "edittraveltimeswidget.h"
#include "refractionmodels.h"
#include "refractionprocessingdialog.h"
#include "refractionprompts.h"
#include "spinboxguard.h"
#include "testenv.h"
#include "unaskedprompts.h"
#include "viewoptionswidget.h"
#include "xyplot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
class FakePrompts : public UnaskedPrompts<UserPrompts>
{
public:
    QString saveName; // empty: Cancel
    QString caption;
    QStringList warnings;

    // The caption is kept so the export test can check which dialog was asked for; the name set by
    // the test goes back unchanged as the chosen file.
    QString saveFileName(QWidget*, const QString& c, const QString&, const QString&,
                         const QString&) override
    {
        caption = c;
        return saveName;
    }
    // The texts are collected in order so a test can compare the whole list, which proves a
    // failure warned exactly once; the answer is always Ok.
    QMessageBox::StandardButton message(QWidget*, const PromptMessage& m) override
    {
        EXPECT_EQ(m.icon, QMessageBox::Warning);
        EXPECT_EQ(m.title, QStringLiteral("Warning"));
        warnings << m.text;
        return QMessageBox::Ok;
    }
};

// The document, data and prompts are declared before the dialog, so they are built before it and
// destroyed after it, and the pointers the dialog holds stay valid for its whole life.
struct Session {
    TomoDocument doc;
    refractionDataStructure data;
    FakePrompts prompts;
    RefractionProcessingDialog dialog;

    // The model is loaded before the dialog gets the document and data, so the shot rows it makes
    // at once (see the shot-row test) come from the filled structures.
    explicit Session(const refractionmodels::Model& m)
    {
        refractionmodels::load(m, doc, data);
        dialog.prompts = &prompts;
        dialog.setDocument(&doc);
        dialog.setRefractionData(&data);
    }
    // A missing widget records a failure naming the object name searched for.
    template <typename T> T* child(const char* name)
    {
        T* w = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // This button runs Build profiles: after a click the refractor lists and result plots are
    // filled.
    void build() { child<QPushButton>("pushAutoPhantButton")->click(); }
    // The items' texts in row order; an empty list gives an empty QStringList.
    QStringList items(const char* list)
    {
        QStringList texts;
        auto* w = child<QListWidget>(list);
        for (int i = 0; i < w->count(); ++i)
            texts << w->item(i)->text();
        return texts;
    }
};

TEST(RefractionDialog, BuildFillsTheListsAndThePlots)
{
    Session a(refractionmodels::read("model_a.txt"));
    a.data.refractData.cData[0].z.assign(24, 7.0); // stored results are not shown
    EXPECT_TRUE(a.items("phantomListWidget").isEmpty());
    EXPECT_EQ(a.child<QComboBox>("layerListCB")->count(), 0);
    // Nothing counts as changed until a build has run.
    EXPECT_FALSE(a.dialog.refractionDataChanged());
    a.build();
    EXPECT_TRUE(a.prompts.warnings.isEmpty()) << a.prompts.warnings.join("\n").toStdString();
    // Model A has one refractor, listed as "2"; model B below has two.
    EXPECT_EQ(a.items("phantomListWidget"), QStringList{"2"});
    EXPECT_TRUE(a.dialog.refractionDataChanged());
    auto* velocity = a.child<xyPlot>("widgetVelocity");
    auto* profile = a.child<xyPlot>("widgetRefrProfile");
    ASSERT_EQ(velocity->curves.size(), 2u);
    EXPECT_EQ(profile->yLabel, QByteArray("(m)"));
    // After a build the phantom view is in plot mode 1, and the TV editor holds the first
    // refractor's tV values.
    EXPECT_EQ(a.child<editTravelTimesWidget>("phantomView")->plotMode, 1);
    EXPECT_EQ(a.child<editTravelTimesWidget>("widgetTV")->values, a.data.refractData.cData[0].tV);

    Session b(refractionmodels::read("model_b.txt"));
    b.build();
    EXPECT_EQ(b.items("phantomListWidget"), (QStringList{"2", "3"}));
    std::vector<uint32_t> colours;
    for (const auto& c : b.child<xyPlot>("widgetRefrProfile")->curves)
        colours.push_back(c.color);
    // The three profile curves come in this order and colour; the export test below finds the
    // model A profile's black ground and green refractor in them.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x009900, 0x000000, 0xAA0000}));
    // The combo box names the refractor it shows.
    auto* combo = b.child<QComboBox>("layerListCB");
    // Choosing the second entry puts the second refractor's tG values in the TG editor.
    combo->setCurrentIndex(1);
    EXPECT_EQ(b.child<editTravelTimesWidget>("widgetTG")->values, b.data.refractData.cData[1].tG);
}

TEST(RefractionDialog, SelectedLayerReachesTheEditor)
{
    Session s(refractionmodels::read("model_a.txt"));
    auto* list = s.child<QListWidget>("listWidget");
    // In model A, listWidget has four rows, and its current row reaches the editor as the same
    // number in selectedLayer.
    ASSERT_EQ(list->count(), 4);
    auto* editor = s.child<editTravelTimesWidget>("TTWidget");
    list->setCurrentRow(3);
    EXPECT_EQ(editor->selectedLayer, 3);
    list->setCurrentRow(0);
    EXPECT_EQ(editor->selectedLayer, 0);
}

TEST(RefractionDialog, ShotRowsSpeakForTheirPlaceInTheList)
{
    refractionmodels::Model m = refractionmodels::read("model_a.txt");
    m.shots.push_back({20.0, {}, {}}); // record 2: no times, shotID stays 0
    // A copy of shot 0 moved to 57.25 m becomes record 3, so it keeps the picks that record 2
    // lacks.
    m.shots.push_back(m.shots[0]);
    m.shots.back().x = 57.25;
    Session s(m);
    ASSERT_EQ(s.dialog.optionRows.size(), 4u);
    EXPECT_EQ(s.data.ttLayer[2].shotID, 0u);
    auto* editor = s.child<editTravelTimesWidget>("TTWidget");
    for (int i : {2, 3}) {
        viewOptionsWidget* row = s.dialog.optionRows[size_t(i)];
        const QString x = i == 2 ? "20" : "57.25";
        // The ID shown is the record's place in the list, not its shotID: record 2 has shotID 0
        // and still reads "ID 2"; 20.0 prints as "20".
        EXPECT_EQ(row->findChild<QLabel*>("shotIDAndPos")->text(),
                  QString("ID %1 X: %2 m").arg(i).arg(x));
        // Unchecking a row emits enableChanged once with the row's index and false, clears that
        // record's enabled flag and the editor's bit for it, and leaves shot 0 enabled.
        QSignalSpy spy(row, &viewOptionsWidget::enableChanged);
        row->findChild<QCheckBox*>("enableCkBox")->setChecked(false);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), i);
        EXPECT_FALSE(spy.at(0).at(1).toBool());
        EXPECT_FALSE(s.data.ttLayer[size_t(i)].enabled);
        EXPECT_FALSE(editor->shotEnabled.testBit(i));
        EXPECT_TRUE(editor->shotEnabled.testBit(0));
    }
    EXPECT_TRUE(s.dialog.refractionDataChanged());
    // Checking the box again turns the record back on.
    s.dialog.optionRows[3]->findChild<QCheckBox*>("enableCkBox")->setChecked(true);
    EXPECT_TRUE(s.data.ttLayer[3].enabled);
    EXPECT_EQ(s.dialog.optionRows[0]->findChild<QLabel*>("shotIDAndPos")->text(),
              QStringLiteral("ID 0 X: -2.5 m"));
}

// The shots' view options apply at once: a typed shift outside the box's
// range is not taken, the box names its range, and Return in it only puts
// the value back (it does not run the dialog's default button).
TEST(RefractionDialog, ShiftBoxKeepsItsValueAndShowsItsRange)
{
    Session s(refractionmodels::read("model_a.txt"));
    // The dialog is shown and its events run so the key clicks reach a visible spin box.
    s.dialog.show();
    QApplication::processEvents();
    ASSERT_FALSE(s.dialog.optionRows.empty());
    auto* shift = s.dialog.optionRows[0]->findChild<QDoubleSpinBox*>("manualSBx");
    ASSERT_NE(shift, nullptr);
    shift->setEnabled(true); // disabled on the form: enabled here to type into it
    const double before = shift->value();
    // Ctrl+A selects the text so the typed "500" replaces it; the value stays as it was because
    // 500 is not taken.
    QTest::keyClick(shift, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(shift, "500");
    EXPECT_EQ(shift->value(), before);
    EXPECT_TRUE(shift->toolTip().contains(SpinBoxGuard::rangeText(shift)))
        << shift->toolTip().toStdString();
    // After Return the text shows the kept value again, written in the C locale with the box's
    // decimals, and the empty phantom list shows Build did not run.
    QTest::keyClick(shift, Qt::Key_Return);
    EXPECT_EQ(shift->value(), before);
    EXPECT_EQ(shift->text(), QLocale::c().toString(before, 'f', shift->decimals()));
    EXPECT_TRUE(s.items("phantomListWidget").isEmpty()) << "Return built the profiles";
    EXPECT_TRUE(s.dialog.isVisible());
}

TEST(RefractionDialog, ExportedPageShowsVelocityAboveProfile)
{
    Session s(refractionmodels::read("model_a.txt"));
    s.build();
    const QString dir = QString::fromStdString(testenv::freshDir("refraction-png"));
    s.prompts.saveName = dir + "/page.png";
    s.child<QPushButton>("exportRefPNGButton")->click();
    EXPECT_EQ(s.prompts.caption, QStringLiteral("Save Project"));
    EXPECT_TRUE(s.prompts.warnings.isEmpty());
    QImage page(s.prompts.saveName);
    // The page is 1500 by 1666: the velocity plot fills the upper half from row 0 and the profile
    // the lower half from row 833.
    ASSERT_EQ(page.size(), QSize(1500, 1666));
    page = page.convertToFormat(QImage::Format_RGB32);
    // A value's row as the printed plot laid it out (its margins follow the
    // printing font), on the page's upper or lower half; the 4-pixel pen
    // covers two rows above it and one below.
    const auto expectRow = [&](const char* plotName, int top, double value, QRgb colour) {
        const auto* plot = s.child<xyPlot>(plotName);
        const double H = int(plot->plotHeight);
        const int row = top + int(plot->marginV / 2) +
                        int(H - (value - plot->yMin) * H / ((plot->yMax - plot->yMin) * 1.1));
        for (int y = row - 2; y <= row + 1; ++y)
            EXPECT_EQ(page.pixel(750, y) & 0xffffff, colour) << plotName << " row " << y;
    };
    expectRow("widgetVelocity", 0, 2000, 0x009900);     // v2 2000 m/s
    expectRow("widgetVelocity", 0, 500, 0x000000);      // V1 500 m/s
    expectRow("widgetRefrProfile", 833, 100, 0x000000); // ground at 100 m
    expectRow("widgetRefrProfile", 833, 90, 0x009900);  // refractor at 90 m
    // The printing flag is off again after the export, so the widget goes back to its screen
    // layout.
    EXPECT_FALSE(s.child<xyPlot>("widgetVelocity")->printing);
}

TEST(RefractionDialog, FailedExportSaysSoAndLeavesNoFile)
{
    Session s(refractionmodels::read("model_a.txt"));
    s.build();
    const QString dir = QString::fromStdString(testenv::freshDir("refraction-bad"));
    // A directory named taken.png is a target that exists but is not a regular file.
    ASSERT_TRUE(QDir(dir).mkdir("taken.png"));
    // "/dev/full" itself would get ".png": a link with the extension leads there.
    std::filesystem::create_symlink("/dev/full", (dir + "/full.png").toStdString());
    // Each target comes with a phrase that the warning must contain after the standard first line.
    const struct {
        QString target;
        QString reason;
    } cases[] = {
        {dir + "/missing/page.png", "does not exist"},
        {dir + "/taken.png", "not a regular file"},
        {dir + "/full.png", "not a regular file"},
    };
    for (const auto& c : cases) {
        s.prompts.warnings.clear();
        s.prompts.saveName = c.target;
        s.child<QPushButton>("exportRefPNGButton")->click();
        // Each failed export gives exactly one warning, whose first line names the target as it
        // was typed.
        ASSERT_EQ(s.prompts.warnings.size(), 1);
        EXPECT_TRUE(s.prompts.warnings[0].startsWith("Unable to save the image " + c.target + "\n"))
            << s.prompts.warnings[0].toStdString();
        EXPECT_TRUE(s.prompts.warnings[0].contains(c.reason))
            << s.prompts.warnings[0].toStdString();
    }
    // A failed export leaves nothing behind: no missing directory is made, the directory stays a
    // directory, and /dev/full is still a character device.
    EXPECT_FALSE(QFile::exists(dir + "/missing/page.png"));
    EXPECT_TRUE(QFileInfo(dir + "/taken.png").isDir());
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    // An old file is replaced.
    const QString old = dir + "/old.png";
    // A file holding text is overwritten with the 1500 by 1666 page and no warning is given.
    testenv::writeText(old.toStdString(), "not a picture");
    s.prompts.warnings.clear();
    s.prompts.saveName = old;
    s.child<QPushButton>("exportRefPNGButton")->click();
    EXPECT_TRUE(s.prompts.warnings.isEmpty());
    EXPECT_EQ(QImage(old).size(), QSize(1500, 1666));

    // A name typed without an extension gets ".png".
    s.prompts.warnings.clear();
    s.prompts.saveName = dir + "/plots";
    s.child<QPushButton>("exportRefPNGButton")->click();
    EXPECT_TRUE(s.prompts.warnings.isEmpty());
    EXPECT_EQ(QImage(dir + "/plots.png").size(), QSize(1500, 1666));
    // Only the name with the extension is written.
    EXPECT_FALSE(QFile::exists(dir + "/plots"));

    // Cancel writes nothing.
    s.prompts.saveName.clear();
    s.child<QPushButton>("exportRefPNGButton")->click();
    EXPECT_TRUE(s.prompts.warnings.isEmpty());
}

TEST(RefractionDialog, FailedBuildWarnsOnceAndLeavesEmptyResults)
{
    refractionmodels::Model m = refractionmodels::read("model_a.txt");
    // With the two shots at 37.5 m and 77.5 m, Build finds no nearest shot for the first
    // refractor; it warns once and leaves the depths, the list and the plots empty.
    m.shots[0].x = 37.5;
    m.shots[1].x = 77.5;
    Session s(m);
    s.build();
    EXPECT_EQ(s.prompts.warnings, QStringList{"Unable to find nearest shot for first refractor"});
    EXPECT_TRUE(s.data.refractData.cData[0].z.empty());
    EXPECT_TRUE(s.items("phantomListWidget").isEmpty());
    EXPECT_TRUE(s.child<xyPlot>("widgetVelocity")->curves.empty());
}

// A build that fails after a good one: the plots and their picture no longer
// show the earlier results.
TEST(RefractionDialog, FailedBuildAfterAGoodOneClearsThePlotsAndThePicture)
{
    Session s(refractionmodels::read("model_a.txt"));
    s.build();
    ASSERT_EQ(s.child<xyPlot>("widgetVelocity")->curves.size(), 2u);
    // Without refractor picks there is no reference shot.
    for (auto& record : s.data.ttLayer)
        for (int32_t& layer : record.layer)
            layer = std::min(layer, int32_t(1));
    s.build();
    EXPECT_EQ(s.prompts.warnings, QStringList{"Unable to find nearest shot for first refractor"});
    for (const char* name : {"widgetVelocity", "widgetRefrProfile"})
        EXPECT_TRUE(s.child<xyPlot>(name)->curves.empty()) << name;
    // The TV and TG editors lose both their values and their value sets.
    for (const char* name : {"widgetTV", "widgetTG"}) {
        EXPECT_TRUE(s.child<editTravelTimesWidget>(name)->values.empty()) << name;
        EXPECT_TRUE(s.child<editTravelTimesWidget>(name)->valueSets.empty()) << name;
    }

    const QString dir = QString::fromStdString(testenv::freshDir("refraction-stale"));
    s.prompts.warnings.clear();
    s.prompts.saveName = dir + "/page.png";
    s.child<QPushButton>("exportRefPNGButton")->click();
    ASSERT_TRUE(s.prompts.warnings.isEmpty());
    const QImage page = QImage(s.prompts.saveName).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), QSize(1500, 1666));
    // The good build drew its green v2 and refractor rows across the page.
    int green = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            green += (page.pixel(x, y) & 0xffffff) == 0x009900;
    EXPECT_EQ(green, 0);
}
} // namespace
