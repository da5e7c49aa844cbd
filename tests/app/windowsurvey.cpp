/*
 * Builds the window states that the window tests start from: a window made after its settings are
 * written, a two-layer survey loaded straight into its document with one trace panel per shot, and
 * the same survey picked at its true first breaks and inverted so the section view has values.
 * loadSurvey is the base; computeSurvey calls it, and computedSurveyOnTheSection calls
 * computeSurvey once the window is shown. refractorPixels and expectedPicks read back what a test
 * checks: pixels of the section view, and the picks a fixture file lists.
 */
#include "windowsurvey.h"

#include "draw_all_traces_widget.h"
#include "drawtraces.h"
#include "drawttime.h"
#include "grid.h"
#include "surveyharness.h"
#include "tervanelo_mainwindows.h"
#include "testenv.h"
#include "ui_tervanelo_mainwindows.h"
#include "vtkviewer.h"

#include <QImage>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <vtkRenderWindow.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace surveytest
{

QStringList twoLayerShots(int count)
{
    // Fixture names run from two_layer_s1 to two_layer_s<count>; a count of 0 or less gives an
    // empty list.
    QStringList files;
    for (int s = 1; s <= count; ++s)
        files << QString::fromStdString(
            testenv::fixture("seismic/two_layer_s" + std::to_string(s) + ".sg2"));
    return files;
}

std::unique_ptr<Tervanelo_MainWindows> startWindow(const windowtest::FreshHome& home,
                                                   bool showAllTraces)
{
    // The settings are written before the window is constructed, so they are already in place when
    // it starts.
    windowtest::writeCurrentSettings(home, "en", showAllTraces);
    return std::make_unique<Tervanelo_MainWindows>();
}

void loadSurvey(Tervanelo_MainWindows& w, const QStringList& files, bool grid)
{
    // A fresh document with the window's logger replaces any earlier one, so shots loaded before
    // cannot mix in.
    w.document = TomoDocument(w.logger);
    TomoDocument& doc = w.document;
    if (doc.loadSeismicFiles(files) != 0)
        throw std::runtime_error("the shot files do not load");
    doc.buildTravelTimes();
    const double length = doc.prepareProfile();
    // The profile length is rounded up to whole 1 m cells: a length of 47.3 gives 48.
    if (grid && !doc.createGrid(uint32_t(std::ceil(length)), 12, 1.0, 6))
        throw std::runtime_error("no grid");

    Ui::Tervanelo_MainWindows& f = *w.ui;
    f.showTracesWidget->clearTraceWidgets();
    for (size_t i = 0; i < doc.traceSets.size(); ++i) {
        // Each panel keeps the address of w.document, which is why the document is replaced above
        // before any panel is built.
        auto* panel = new drawTraces;
        panel->setDocument(&doc);
        panel->setShot(int(i));
        panel->travelTimeView = f.travelTimePreview;
        f.showTracesWidget->addTraceWidget(panel);
    }
    f.widget_3->setDocument(&doc);
    f.widget_3->setShot(0);
    f.widget_3->travelTimeView = f.travelTimePreview;
    f.travelTimePreview->setDocument(&doc);
    f.travelTimePreview->previewMode = true;
    f.widget_2->setDocument(&doc);
    f.vtk_widget->setDocument(&doc);
    // Exactly one of the two trace views is visible, chosen by the showAllTraces setting.
    f.scrollArea->setVisible(!w.settings.showAllTraces);
    f.showTracesWidget->setVisible(w.settings.showAllTraces);
    w.currentShot = 0;
    w.updateActionsState(true);
    f.tabWidget->setCurrentIndex(0);
    // setCurrentIndex does not emit tabBarClicked, so the handler is called by hand to apply the
    // tab's rules.
    w.on_tabWidget_tabBarClicked(0);
}

void computeSurvey(Tervanelo_MainWindows& w)
{
    loadSurvey(w, twoLayerShots(), false);
    TomoDocument& doc = w.document;
    for (TravelTime& record : doc.ttArray) {
        const std::vector<Point2D>& spread = doc.spreadAt(record.indexStesa);
        // Each measured time is overwritten with the model's first break at that receiver's offset
        // from the shot, so the inversion starts from exact picks.
        for (size_t k = 0; k < spread.size(); ++k)
            record.ttMisurati[k] = commandtest::firstBreak(spread[k].x - record.shotPos2d.x);
    }
    const double length = doc.prepareProfile();
    // The cells here are 2 m, so there are half as many across as in loadSurvey: a 48 m profile
    // gives 24.
    if (!doc.createGrid(uint32_t(std::ceil(length / 2.0)), 4, 2.0, 3))
        throw std::runtime_error("no grid");
    doc.runTomography(5, 1, true, false, 0);
    // The density comes from the iteration's rays; tracing again resets them.
    doc.applySmoothing(false, 0, 1);
    doc.computeRayPaths();
    w.ui->vtk_widget->updateScalarArrays();
    w.fitPaletteToVelocities();
    w.updateActionsState(true);
}

void computedSurveyOnTheSection(Tervanelo_MainWindows& w)
{
    w.resize(1200, 800);
    w.show();
    computeSurvey(w);
    w.ui->tabWidget->setCurrentIndex(2);
    w.on_tabWidget_tabBarClicked(2);
    // A failed assert returns from this function at once, and the view is then not reset.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.ui->vtk_widget));
    w.ui->vtk_widget->resetView(5);
}

int refractorPixels(Tervanelo_MainWindows& w)
{
    // Rendering first makes the grabbed framebuffer show the view's current state.
    w.ui->vtk_widget->renderWindow()->Render();
    const QImage image = w.ui->vtk_widget->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A pixel counts when each channel is within 4 of the target: (33, 38, 44) counts,
            // (35, 40, 40) does not.
            n += std::abs(qRed(p) - 30) <= 4 && std::abs(qGreen(p) - 40) <= 4 &&
                 std::abs(qBlue(p) - 40) <= 4;
        }
    return n;
}

std::vector<ExpectedPick> expectedPicks()
{
    std::ifstream in(testenv::fixture("seismic/two_layer_picks.txt"));
    std::vector<ExpectedPick> picks;
    ExpectedPick p;
    // Each row holds five whitespace-separated fields; reading stops at the first field that does
    // not parse, and a missing file gives an empty list.
    while (in >> p.shotX >> p.receiverX >> p.onset >> p.index >> p.time)
        picks.push_back(p);
    return picks;
}

} // namespace surveytest
