// The section view commands of the main window on a computed survey: layers,
// rays, contour lines, markers, flags and the project title.

#include "windowsurvey.h"

#include "imagecompare.h"
#include "surveyharness.h"
#include "testenv.h"

#include "colorpalettewidget.h"
#include "contourlevels.h"
#include "grid.h"
#include "palettedialog.h"
#include "tervanelo_mainwindows.h"
#include "ui_tervanelo_mainwindows.h"
#include "vtkviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <vtkActor2DCollection.h>
#include <vtkContourFilter.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace windowtest;
using namespace surveytest;

namespace
{

using Range = vtkViewer::Range;
using LayerAction = QAction* Ui::Tervanelo_MainWindows::*;
using RangeOf = Range vtkViewer::*;

// One computed survey for the whole program: the inversion is the slow part.
class SectionCommands : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        home = new FreshHome;
        window = startWindow(*home).release();
        computeSurvey(*window);
        // Not shown: the commands' choices are what is checked here, and a
        // hidden view skips the rendering.
        window->ui->tabWidget->setCurrentIndex(2);
        window->on_tabWidget_tabBarClicked(2);
        window->ui->vtk_widget->showProfile(5);
    }
    static void TearDownTestSuite()
    {
        delete window;
        delete home;
    }
    void SetUp() override
    {
        Ui::Tervanelo_MainWindows& f = ui();
        for (QAction* a : {f.actionShow_Tomographic_Profile, f.actionVertical_Gradient,
                           f.actionLaplacian_Gradient, f.actionShow_Information_Density_Layer,
                           f.actionShow_rays})
            a->setChecked(false);
        w().viewVelocity = w().viewVerticalGradient = w().viewLaplacianGradient =
            w().viewInfoDensity = w().viewFilledContours = false;
        w().equallySpaced = w().customContours = false;
        w().document.modified = false;
    }

    Tervanelo_MainWindows& w() { return *window; }
    Ui::Tervanelo_MainWindows& ui() { return *window->ui; }
    vtkViewer& view() { return *window->ui->vtk_widget; }
    // The range the palette bar was built over.
    Range paletteRange()
    {
        const ColorPalette& p = w().paletteList.palettes.at(size_t(w().paletteList.curr_palette));
        return {p.min_db, p.max_db};
    }

    static FreshHome* home;
    static Tervanelo_MainWindows* window;
};

FreshHome* SectionCommands::home = nullptr;
Tervanelo_MainWindows* SectionCommands::window = nullptr;

TEST_F(SectionCommands, TheSurveyHasFourDistinctRanges)
{
    const Range ranges[] = {view().velocityRange, view().gradientRange, view().laplacianRange,
                            view().densityRange};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LT(ranges[i].first, ranges[i].second) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(ranges[i], ranges[j]) << i << " " << j;
    }
    EXPECT_TRUE(ui().actionShow_Information_Density_Layer->isEnabled());
}

TEST_F(SectionCommands, LayersPickTheDisplayTypeAndThePaletteRange)
{
    const LayerAction vertical = &Ui::Tervanelo_MainWindows::actionVertical_Gradient;
    const LayerAction laplacian = &Ui::Tervanelo_MainWindows::actionLaplacian_Gradient;
    const LayerAction density = &Ui::Tervanelo_MainWindows::actionShow_Information_Density_Layer;
    struct Row {
        int start;
        bool rays;
        LayerAction command;
        bool checkedAfter;
        int type;
        RangeOf range;
    };
    const Row rows[] = {
        {5, false, vertical, true, 7, &vtkViewer::gradientRange},
        {4, true, vertical, true, 9, &vtkViewer::gradientRange},
        {2, false, vertical, true, 8, &vtkViewer::gradientRange},
        {7, false, vertical, false, 5, &vtkViewer::velocityRange},
        {9, true, vertical, false, 4, &vtkViewer::velocityRange},
        {8, false, vertical, false, 2, &vtkViewer::velocityRange},
        {5, false, laplacian, true, 10, &vtkViewer::laplacianRange},
        {4, true, laplacian, true, 12, &vtkViewer::laplacianRange},
        {2, false, laplacian, true, 11, &vtkViewer::laplacianRange},
        {5, false, density, true, 13, &vtkViewer::densityRange},
        {4, true, density, true, 15, &vtkViewer::densityRange},
        {14, false, density, true, 14, &vtkViewer::densityRange},
    };
    for (const Row& r : rows) {
        QAction* action = ui().*r.command;
        SCOPED_TRACE(action->objectName().toStdString() + " from " + std::to_string(r.start));
        SetUp();
        ui().tabWidget->setCurrentIndex(0);
        view().showProfile(r.start);
        ui().actionShow_rays->setChecked(r.rays);
        action->setChecked(!r.checkedAfter);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        ASSERT_EQ(action->isChecked(), r.checkedAfter);
        EXPECT_EQ(view().showType, r.type);
        EXPECT_EQ(paletteRange(), view().*r.range);
        EXPECT_EQ(ui().tabWidget->currentIndex(), 2);
    }
}

TEST_F(SectionCommands, ALayerClearsTheProfileAndTheOtherLayers)
{
    ui().actionShow_Tomographic_Profile->setChecked(true);
    w().viewVelocity = w().viewFilledContours = true;
    ui().actionVertical_Gradient->setChecked(true);
    w().viewVerticalGradient = true;
    view().showProfile(3);
    ui().actionLaplacian_Gradient->trigger();
    EXPECT_FALSE(ui().actionShow_Tomographic_Profile->isChecked());
    EXPECT_FALSE(ui().actionVertical_Gradient->isChecked());
    EXPECT_FALSE(w().viewVelocity);
    EXPECT_FALSE(w().viewFilledContours);
    EXPECT_FALSE(w().viewVerticalGradient);
    EXPECT_TRUE(w().viewLaplacianGradient);
    EXPECT_EQ(view().showType, 11);
}

TEST_F(SectionCommands, ProfileAndRaysPickTheVelocityType)
{
    const struct {
        int start;
        int type;
    } profileRows[] = {{3, 2}, {8, 2}, {11, 2}, {9, 4}, {12, 4}, {7, 5}, {13, 5}, {15, 5}};
    auto countProfileLines = [] {
        return windowtest::countOccurrences(
            home->logFile(), "Tervanelo_MainWindows::on_actionShow_Tomographic_Profile_triggered");
    };
    const int before = countProfileLines();
    for (const auto& r : profileRows) {
        SetUp();
        ui().actionVertical_Gradient->setChecked(true);
        w().viewVerticalGradient = true;
        view().showProfile(r.start);
        ui().actionShow_Tomographic_Profile->trigger();
        EXPECT_EQ(view().showType, r.type) << "from " << r.start;
        EXPECT_TRUE(w().viewVelocity);
        EXPECT_FALSE(w().viewVerticalGradient);
        EXPECT_FALSE(ui().actionVertical_Gradient->isChecked());
    }
    // The command logs its own name, once per run.
    EXPECT_EQ(countProfileLines() - before, int(std::size(profileRows)));

    // Rays on the vertical gradient show velocity with rays; off returns to it.
    SetUp();
    ui().actionVertical_Gradient->setChecked(true);
    view().showProfile(7);
    ui().tabWidget->setCurrentIndex(2);
    ui().actionShow_rays->trigger();
    EXPECT_EQ(view().showType, 4);
    ui().actionShow_rays->trigger();
    EXPECT_EQ(view().showType, 7);
}

TEST_F(SectionCommands, DensityLayerIsRefusedUntilComputed)
{
    const std::vector<double> computed = w().document.info_density;
    const size_t cells = w().document.grid->numberOfCells();
    const std::vector<double> layers[] = {std::vector<double>(cells, -1.0),
                                          std::vector<double>(cells + 1, 1.0)};
    for (const std::vector<double>& layer : layers) {
        SetUp();
        w().document.info_density = layer;
        view().showProfile(9);
        QString title, text;
        ModalWatcher answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        ui().actionShow_Information_Density_Layer->trigger();
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(title, "Warning");
        EXPECT_EQ(text, "The information layer has not yet been calculated or loaded, this project "
                        "may be an old version.\nPease run the tomography to compute the "
                        "information layer");
        EXPECT_FALSE(ui().actionShow_Information_Density_Layer->isChecked());
        EXPECT_TRUE(ui().actionShow_Tomographic_Profile->isChecked());
        EXPECT_FALSE(w().viewInfoDensity);
        EXPECT_EQ(view().showType, 9);
    }
    w().document.info_density = computed;
}

// ---- Contour lines ----

struct ContourChoice {
    const char* name;
    const char* button; // the radio button of the layer the lines go on
    bool filled;
    bool infoDensity; // the density layer is in force
    int type;
};

TEST_F(SectionCommands, ContourDialogPicksTheContourType)
{
    const ContourChoice rows[] = {
        {"profile", "profileContours", false, false, 2},
        {"filled", "profileContours", true, false, 3},
        {"vertical", "gradientContours", false, false, 8},
        {"laplacian", "laplacianGradientContours", false, false, 11},
        {"density", "profileContours", false, true, 14},
    };
    for (const ContourChoice& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        w().viewInfoDensity = r.infoDensity;
        ui().actionShow_rays->setChecked(true);
        ModalWatcher answer([&](QWidget* modal) {
            // Clicks, as a user would: the dialog enables its OK button then.
            auto clickTo = [](QAbstractButton* b, bool on) {
                if (b->isChecked() != on)
                    b->click();
            };
            clickTo(modal->findChild<QCheckBox*>("equallySpacedCB"), true);
            modal->findChild<QSpinBox*>("spinBox")->setValue(4);
            clickTo(modal->findChild<QRadioButton*>(r.button), true);
            clickTo(modal->findChild<QCheckBox*>("filledContours"), r.filled);
            QPushButton* ok =
                modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
            EXPECT_TRUE(ok->isEnabled());
            if (ok->isEnabled())
                ok->click();
            else
                modal->close();
        });
        ASSERT_TRUE(ui().actionShow_Contour_Lines->isEnabled());
        ui().actionShow_Contour_Lines->trigger();
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(view().showType, r.type);
        EXPECT_FALSE(ui().actionShow_rays->isChecked());
        EXPECT_EQ(ui().tabWidget->currentIndex(), 2);
        ASSERT_TRUE(view().contourFilter);
        EXPECT_EQ(view().contourFilter->GetInput(), view().structuredGrid.Get());
        EXPECT_EQ(view().contourFilter->GetNumberOfContours(), 5);
        EXPECT_EQ(w().contourCount, 4);
    }
    w().viewInfoDensity = false;
}

TEST_F(SectionCommands, ContourDialogWithoutValuesOrRejectedKeepsTheFilter)
{
    const vtkSmartPointer<vtkContourFilter> filter =
        makeContourFilter(view().structuredGrid, view().velocityArray, {}, 3);
    view().contourFilter = filter;
    {
        // Accepted with neither equally spaced nor own values: the plain layer.
        ui().actionVertical_Gradient->setChecked(true);
        ModalWatcher accept([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        ui().actionShow_Contour_Lines->trigger();
        ASSERT_EQ(accept.count(), 1);
        EXPECT_EQ(view().showType, 7);
        EXPECT_EQ(view().contourFilter, filter);
    }
    {
        // Rejected: the layer seeded from the checked action stays.
        SetUp();
        ui().actionLaplacian_Gradient->setChecked(true);
        view().showProfile(10);
        ModalWatcher reject([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        ui().actionShow_Contour_Lines->trigger();
        ASSERT_EQ(reject.count(), 1);
        EXPECT_TRUE(w().viewLaplacianGradient);
        EXPECT_EQ(view().showType, 10);
        EXPECT_EQ(view().contourFilter, filter);
    }
}

// ---- Markers, flags, title ----

TEST_F(SectionCommands, MarkerSizesAreExclusiveAndASecondClickHidesThem)
{
    ui().actionSmallGeo->trigger();
    EXPECT_TRUE(ui().actionSmallGeo->isChecked());
    EXPECT_FALSE(ui().actionNormalGeo->isChecked());
    EXPECT_TRUE(view().showMarkers);
    EXPECT_EQ(view().markerScale, 0.5);
    ui().actionNormalGeo->trigger();
    EXPECT_FALSE(ui().actionSmallGeo->isChecked());
    EXPECT_EQ(view().markerScale, 1.0);
    ui().actionNormalGeo->trigger();
    EXPECT_FALSE(view().showMarkers);
    EXPECT_EQ(view().markerScale, 1.0);
    ui().actionLargeGeo->trigger();
    EXPECT_TRUE(view().showMarkers);
    EXPECT_EQ(view().markerScale, 2.0);

    const struct {
        QAction* action;
        bool vtkViewer::*flag;
    } toggles[] = {{ui().actionShow_scalarbar, &vtkViewer::showScalarBar},
                   {ui().actionShow_Grid_Lines, &vtkViewer::showGridLines},
                   {ui().actionShow_title, &vtkViewer::showTitle}};
    for (const auto& t : toggles)
        for (int i = 0; i < 2; ++i) {
            t.action->trigger();
            EXPECT_EQ(view().*t.flag, t.action->isChecked()) << t.action->text().toStdString();
        }
}

// Set title, its dialog answered with the title typed and OK.
void setTitleThroughTheDialog(Tervanelo_MainWindows& w, const std::string& title)
{
    ModalWatcher answer([&](QWidget* modal) {
        modal->findChild<QLineEdit*>("titleEdit")->setText(QString::fromStdString(title));
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(w.ui->actionSet_title->isEnabled());
    w.ui->actionSet_title->trigger();
    ASSERT_EQ(answer.count(), 1);
}

TEST_F(SectionCommands, SetTitleMarksTheSurveyModifiedWhenTheTitleChanges)
{
    const QString title = QString::fromUtf8("Sezione – Località");
    for (const QString& typed : {title, title}) {
        const bool changes = w().document.title != typed.toStdString();
        w().document.modified = false;
        setTitleThroughTheDialog(w(), typed.toStdString());
        if (HasFatalFailure())
            return;
        EXPECT_EQ(QString::fromStdString(w().document.title), title);
        EXPECT_EQ(w().document.modified, changes);
        EXPECT_EQ(w().windowTitle(), "Tervanelo 2022.0");
    }
}

// The title line the section's scene holds: its text actor, and its input.
vtkTextActor* titleActor(vtkViewer& view)
{
    vtkActor2DCollection* actors = view.renderer->GetActors2D();
    actors->InitTraversal();
    while (vtkActor2D* actor = actors->GetNextActor2D())
        if (auto* text = vtkTextActor::SafeDownCast(actor))
            return text;
    return nullptr;
}

std::string drawnTitle(vtkViewer& view)
{
    vtkTextActor* text = titleActor(view);
    return text && text->GetInput() ? text->GetInput() : "";
}

// A title set while the traces are in front is the one the section shows
// when it comes forward.
TEST_F(SectionCommands, TitleSetOnAnotherTabIsTheSectionsWhenItComesForward)
{
    ASSERT_TRUE(view().showTitle);
    ui().tabWidget->setCurrentIndex(0);
    w().on_tabWidget_tabBarClicked(0);
    const std::string title = w().document.title + " (rilievo 2)";
    setTitleThroughTheDialog(w(), title);
    if (HasFatalFailure())
        return;

    ui().tabWidget->setCurrentIndex(2);
    w().on_tabWidget_tabBarClicked(2);
    EXPECT_EQ(drawnTitle(view()).rfind(title + " - ", 0), 0u) << drawnTitle(view());
}

// The palette bar beside a computed section, and the editor of Palette
// Options, take a maximum typed key by key over the one shown (429..3404)
// when the typing ends: the section is then drawn as with that range set in
// code, never with the numbers passed through on the way (2, 25 and 250
// are below the minimum). A refused number leaves the section as it was,
// and the bar says why.
TEST(SectionWindow, TypedPaletteRangeDrawsTheSectionAsSetInCode)
{
    FreshHome home;
    auto window = startWindow(home);
    Tervanelo_MainWindows& w = *window;
    computedSurveyOnTheSection(w);
    vtkViewer& view = *w.ui->vtk_widget;
    const auto drawn = [&view] {
        // As the event loop would: a rebuilt bar's old one goes, the new one
        // is shown, and the layout settles around the bar's new numbers. A
        // layout request goes one widget up per round (label, bar, tab).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
        view.renderWindow()->Render();
        return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    };
    // Every palette over the range, set in code.
    const auto drawnOver = [&](double min, double max) {
        w.buildPaletteBar(min, max);
        return drawn();
    };
    const QImage taken = drawnOver(429.0, 2500.0);
    const QImage kept = drawnOver(429.0, 3404.0);
    ASSERT_TRUE(taken != kept) << "the two ranges draw the same section";
    struct Case {
        const char* name;
        bool inPaletteOptions; // else on the bar
        const char* typed;
        double max;
    };
    const Case cases[] = {
        {"bar", false, "2500", 2500.0},
        {"bar, below the minimum", false, "100", 3404.0},
        {"Palette Options", true, "2500", 2500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = drawnOver(429.0, 3404.0);
        const auto type = [&c](QSpinBox* box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, c.typed);
        };
        if (c.inPaletteOptions) {
            ModalWatcher answer([&](QWidget* modal) {
                auto* dialog = qobject_cast<PaletteDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                QSpinBox* box = dialog->editor()->maxSpinBox;
                type(box);
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_FALSE(modal->isVisible()) << "Return accepts the dialog";
                if (modal->isVisible())
                    dialog->reject();
            });
            w.on_actionPalette_triggered();
            ASSERT_EQ(answer.count(), 1);
        } else {
            QApplication::setActiveWindow(&w);
            QSpinBox* box = w.paletteWidget->maxSpinBox;
            box->setFocus();
            ASSERT_TRUE(box->hasFocus());
            type(box);
            EXPECT_EQ(box->text(), c.typed);
            for (const ColorPalette& p : w.paletteList.palettes)
                EXPECT_EQ(p.max_db, 3404.0) << p.name << ", before the typing ends";
            EXPECT_TRUE(drawn() == before) << "drawn before the typing ends";
            QTest::keyClick(box, Qt::Key_Return);
        }
        for (const ColorPalette& p : w.paletteList.palettes)
            EXPECT_EQ(p.max_db, c.max) << p.name;
        EXPECT_EQ(view.palette.max_db, c.max);
        EXPECT_EQ(w.paletteWidget->maxSpinBox->text(), QString::number(c.max));
        const QImage after = drawn();
        EXPECT_TRUE(after == (c.max == 2500.0 ? taken : kept)) << "not drawn as set in code";
        const bool refused = c.max != 2500.0;
        EXPECT_EQ(w.paletteWidget->refusalLabel->isVisible(), refused);
        if (refused) {
            EXPECT_GT(imagecompare::redPixels(w.paletteWidget->refusalLabel->grab().toImage()), 0);
        }
        if (testing::Test::HasFailure())
            after.save(imagecompare::outputPath(
                QString("typed_palette_range_%1.png").arg(c.inPaletteOptions ? "options" : "bar")));
    }
}

// The stops of a palette are work the project keeps: an edit of them on the
// bar marks the survey. The range alone is set by every open and inversion
// too, and marks nothing.
TEST_F(SectionCommands, StopEditsOnTheBarMarkTheSurveyItsRangeDoesNot)
{
    const ColorPaletteList before = w().paletteList;
    const Range range = paletteRange();
    // The middle stop of the bar's palette picked.
    const auto select = [](ColorPaletteWidget& bar) {
        const SliderHandle* h = bar.handles.at(bar.handles.size() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, h->mapTo(&bar, h->knobRect().center()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        ASSERT_EQ(bar.selectedHandle, int(bar.handles.size() / 2));
    };
    const struct {
        const char* name;
        std::function<void(ColorPaletteWidget&)> edit;
        bool marked;
    } rows[] = {
        {"range typed",
         [](ColorPaletteWidget& bar) {
             bar.maxSpinBox->setValue(2500);
             QTest::keyClick(bar.maxSpinBox, Qt::Key_Return);
             ASSERT_EQ(bar.editedPalette.max_db, 2500.0);
         },
         false},
        {"stop recoloured",
         [&](ColorPaletteWidget& bar) {
             select(bar);
             bar.setColorPicker([](QWidget*, const QColor&, const QString&) { return Qt::red; });
             bar.setColorButton->click();
         },
         true},
        {"stop deleted",
         [&](ColorPaletteWidget& bar) {
             select(bar);
             bar.deleteSliderButton->click();
         },
         true},
        {"stop added",
         [](ColorPaletteWidget& bar) {
             ModalWatcher answer([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
             bar.addSliderButton->click();
             ASSERT_EQ(answer.count(), 1);
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A user palette of three stops over 0..3000, current on the bar.
        ColorPalette mine = before.palettes.at(0);
        mine.name = "Mine";
        mine.is_editable = true;
        mine.color_gradient.color = {{0, 0, 1, 0}, {0, 1, 0, 0.5}, {1, 0, 0, 1}};
        w().paletteList = before;
        w().paletteList.palettes.push_back(mine);
        w().paletteList.curr_palette = int(before.palettes.size());
        w().buildPaletteBar(0.0, 3000.0);
        w().document.modified = false;
        ColorPaletteWidget& bar = *w().paletteWidget;

        row.edit(bar);
        if (HasFatalFailure())
            break;
        EXPECT_EQ(w().document.modified, row.marked);
        // The list holds what the bar shows, stops and range.
        const ColorPalette& kept = w().paletteList.palettes.back();
        EXPECT_EQ(kept.max_db, bar.editedPalette.max_db);
        ASSERT_EQ(kept.color_gradient.color.size(), bar.editedPalette.color_gradient.color.size());
        for (size_t k = 0; k < kept.color_gradient.color.size(); ++k) {
            const GradientColorPoint& a = kept.color_gradient.color[k];
            const GradientColorPoint& b = bar.editedPalette.color_gradient.color[k];
            EXPECT_TRUE(a == b) << "stop " << k;
        }
    }
    w().paletteList = before;
    w().buildPaletteBar(range.first, range.second);
}

// The contour dialog takes its range from the grid: without a grid or a
// section nothing opens.
TEST(ContourLines, NeedAGridAndASection)
{
    FreshHome home;
    auto w = startWindow(home);
    loadSurvey(*w, twoLayerShots(2), false);
    ModalWatcher none([](QWidget* modal) {
        ADD_FAILURE() << "unexpected " << modal->windowTitle().toStdString();
        modal->close();
    });
    w->on_actionShow_Contour_Lines_triggered();
    // A grid but no section built from it yet.
    loadSurvey(*w, twoLayerShots(2), true);
    w->on_actionShow_Contour_Lines_triggered();
    EXPECT_EQ(none.count(), 0);
}

// The title line of the section's scene as it stands on screen, in the
// view's picture as drawn: the project title and the display `mode`,
// shortened with "...", then the survey's misfit whole; the line whole within
// the section's part of the view, with none of its letters at that part's
// right edge. Returns the line.
std::string expectTitleShortenedAndWhole(vtkViewer& view, const QImage& image,
                                         const std::string& project, const std::string& mode)
{
    vtkTextActor* actor = titleActor(view);
    EXPECT_TRUE(actor) << "no title";
    if (!actor)
        return {};
    const std::string title = actor->GetInput() ? actor->GetInput() : "";
    char rmse[64] = "-";
    if (view.document->RMSE_tomography >= 0.0)
        std::snprintf(rmse, sizeof rmse, "%f", view.document->RMSE_tomography);
    const std::string misfit = std::string(" - RMSE ") + rmse + " %";
    const std::string display = " - " + mode;
    const auto startOf = [](const std::string& whole, const std::string& part) {
        return whole.compare(0, part.size(), part) == 0;
    };
    const auto endOf = [](const std::string& whole, const std::string& part) {
        return whole.size() >= part.size() &&
               whole.compare(whole.size() - part.size(), part.size(), part) == 0;
    };
    EXPECT_TRUE(endOf(title, misfit)) << title;
    const std::string head = title.substr(0, title.size() - std::min(title.size(), misfit.size()));
    // The start of the project title before the whole display, or "..." for
    // it before the start of the display.
    const bool projectShortened =
        endOf(head, "..." + display) &&
        startOf(project, head.substr(0, head.size() - display.size() - 3));
    const bool displayShortened = head.size() >= 10 && startOf(head, "...") && endOf(head, "...") &&
                                  startOf(display, head.substr(3, head.size() - 6));
    EXPECT_TRUE(projectShortened || displayShortened) << title;

    double box[4];
    actor->GetBoundingBox(view.renderer, box); // from its position
    const double* at = actor->GetPosition();
    const int right = view.renderer->GetSize()[0];
    EXPECT_GE(at[0] + box[0], 15.0);
    EXPECT_LE(at[0] + box[1], right - 14.0) << "the title is cut";
    // VTK counts rows upwards.
    const int top = std::max(0, image.height() - int(std::ceil(at[1] + box[3])) - 2);
    const int bottom = std::min(image.height() - 1, image.height() - int(at[1] + box[2]) + 2);
    int letters = 0, atEdge = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < std::min(right, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++letters;
                atEdge += x >= right - 10;
            }
    EXPECT_GT(letters, 200) << "no title drawn";
    EXPECT_EQ(atEdge, 0) << "the title runs to the section's edge";
    return title;
}

// A window of a laptop's 1366 x 768 on a fresh HOME, on screen.
struct LaptopWindow {
    std::unique_ptr<FreshHome> home = std::make_unique<FreshHome>();
    std::unique_ptr<Tervanelo_MainWindows> window = commandtest::startSurveyWindow(*home);
    LaptopWindow() { window->resize(1366, 768); }
};

void clickTab(Tervanelo_MainWindows& w, int tab)
{
    QTabBar* bar = w.ui->tabWidget->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QApplication::processEvents();
}

// The section of a computed survey (48 m x 8 m: shallow and wide) in the
// window at a laptop's 1366 x 768 and larger, its view fitted, with a project
// title too long for the title line. The colour bar stands clear of the
// section's elevation numbers: they stand whole left of the bar's band,
// those at the right of the section too. The title is shortened with "...",
// keeps the display and the misfit, and stands whole left of the bar.
// At 1366 x 768 the line is the same without a resize: for a title set
// right after an inversion, and at the section tab clicked after the project
// is opened.
TEST(SectionWindow, BarClearOfTheElevationsAndTitleWholeOnScreen)
{
    FreshHome home;
    auto w = startWindow(home);
    w->show();
    computeSurvey(*w);
    w->ui->tabWidget->setCurrentIndex(2);
    w->on_tabWidget_tabBarClicked(2);
    vtkViewer& view = *w->ui->vtk_widget;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    w->document.title = "Line 7 - North quarry extension, refraction survey of the access road "
                        "and the lower bench, autumn campaign (client copy)";
    // Blue to red over the velocities: no green in the bar.
    ColorPalette palette;
    palette.color_gradient.color = {{0.0, 0.0, 1.0, 0.0}, {1.0, 0.0, 0.0, 1.0}};
    palette.min_db = view.velocityRange.first;
    palette.max_db = view.velocityRange.second;
    view.setPalette(palette);

    for (const QSize size : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        w->resize(size);
        QApplication::processEvents();
        view.resetView(5);
        // The elevation numbers green.
        view.cubeAxes->GetLabelTextProperty(1)->SetColor(0.0, 1.0, 0.0);
        view.cubeAxes->Modified(); // its axes take the colour when rebuilt
        view.renderWindow()->Render();
        const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const int band = int(std::lround(vtkViewer::BarBand * image.width()));
        const auto green = [](QRgb p) {
            return qGreen(p) > 150 && qRed(p) < 100 && qBlue(p) < 100;
        };
        // The section's right edge on screen.
        double bounds[6];
        view.structuredGrid->GetBounds(bounds);
        view.renderer->SetWorldPoint(bounds[1], bounds[3], 0.0, 1.0);
        view.renderer->WorldToDisplay();
        const int right = int(view.renderer->GetDisplayPoint()[0]);
        int beyond = 0, atBand = 0, inBand = 0, bar = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (green(p)) {
                    beyond += x > right + 2 && x < band;
                    atBand += x >= band - 2 && x < band;
                    inBand += x >= band;
                }
                bar += x >= band && qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
            }
        EXPECT_GT(beyond, 20) << "no elevation numbers right of the section";
        EXPECT_EQ(atBand, 0) << "elevation numbers cut at the bar's band";
        EXPECT_EQ(inBand, 0) << "elevation numbers under the bar";
        EXPECT_GT(bar, 100) << "no colour bar";
        const std::string title = expectTitleShortenedAndWhole(view, image, w->document.title,
                                                               "Tomographic Profile - Velocity");
        EXPECT_EQ(title.rfind("Line 7 - North", 0), 0u) << title;
        if (testing::Test::HasFailure())
            image.save(
                imagecompare::outputPath(QString("section_window_%1.png").arg(size.width())));
    }

    // 70 characters, on the three-shot survey inverted by the commands.
    const std::string title =
        "Line 7 - North quarry extension, refraction survey of the access roads";
    struct Arrival {
        const char* name;
        // The window whose section then shows the title, and its display.
        std::function<Tervanelo_MainWindows&(LaptopWindow& inverted,
                                             std::optional<LaptopWindow>& fresh)>
            bring;
        const char* mode;
    };
    const Arrival arrivals[] = {
        {"set right after the inversion, the section in front",
         [&](LaptopWindow& inverted, std::optional<LaptopWindow>&) -> Tervanelo_MainWindows& {
             Tervanelo_MainWindows& shown = *inverted.window;
             EXPECT_EQ(shown.ui->tabWidget->currentIndex(), 2);
             setTitleThroughTheDialog(shown, title);
             return shown;
         },
         "Tomographic Profile - Velocity with Rays"},
        {"opened in a fresh window, then the section tab clicked",
         [&](LaptopWindow& inverted, std::optional<LaptopWindow>& fresh) -> Tervanelo_MainWindows& {
             Tervanelo_MainWindows& saved = *inverted.window;
             setTitleThroughTheDialog(saved, title);
             const std::string path = testenv::freshDir("title-line") + "/line7.tervo";
             commandtest::DialogScript save({{"QFileDialog", "Save Project",
                                              commandtest::saveAs(QString::fromStdString(path))}});
             saved.ui->actionSave_Project_As->trigger();
             save.expectDone();
             Tervanelo_MainWindows& opened = *fresh.emplace().window;
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&opened));
             opened.openProject(path);
             EXPECT_TRUE(opened.projectIsOpen);
             EXPECT_EQ(opened.ui->tabWidget->currentIndex(), 0);
             clickTab(opened, 2);
             EXPECT_TRUE(QTest::qWaitForWindowExposed(opened.ui->vtk_widget));
             return opened;
         },
         "Tomographic Profile - Velocity"},
    };
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        LaptopWindow inverted;
        Tervanelo_MainWindows& survey = *inverted.window;
        commandtest::loadShots(survey, commandtest::threeShotFolder(),
                               commandtest::threeShotFiles(), 2.0, 8.0, 3);
        commandtest::pickTrueFirstBreaks(survey);
        commandtest::runInversion(survey, 1);
        std::optional<LaptopWindow> fresh;
        Tervanelo_MainWindows& shown = arrival.bring(inverted, fresh);
        if (testing::Test::HasFatalFailure())
            return;
        vtkViewer& section = *shown.ui->vtk_widget;
        ASSERT_EQ(shown.ui->tabWidget->currentIndex(), 2);
        EXPECT_EQ(shown.document.title, title);
        EXPECT_GE(shown.document.RMSE_tomography, 0.0);
        const QImage image = section.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        expectTitleShortenedAndWhole(section, image, title, arrival.mode);
        if (testing::Test::HasFailure())
            image.save(
                imagecompare::outputPath(QString("section_title_%1.png").arg(&arrival - arrivals)));
    }
}

} // namespace
