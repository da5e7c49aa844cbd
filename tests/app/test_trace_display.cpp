// The trace display on its own, without the window: the views let go of a
// survey that goes, and the settings choose the shot view. How each command's
// survey comes on show is checked through the window, against a fresh one
// (test_after_commands.cpp).

#include "actionstates.h"
#include "draw_all_traces_widget.h"
#include "drawtraces.h"
#include "drawttime.h"
#include "dropdowntoolbutton.h"
#include "settings.h"
#include "testenv.h"
#include "tomodocument.h"
#include "tracedisplay.h"
#include "windowhost.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

std::string shotFile(int s)
{
    return testenv::fixture("seismic/two_layer_s" + std::to_string(s) + ".sg2");
}

// The surveys the views are given: shots as New reads them, times as Import
// reads them (no shots), and shots with the computed times of an inversion.
enum class Survey { Shots, NoShots, Computed };

void fill(TomoDocument& doc, Survey survey)
{
    if (survey == Survey::NoShots) {
        if (doc.loadTravelTimes(testenv::fixture("seismic/two_layer.otte")) != 0)
            throw std::runtime_error("the travel times do not load");
        return;
    }
    QStringList files;
    for (int s = 1; s <= 3; ++s)
        files << QString::fromStdString(shotFile(s));
    if (doc.loadSeismicFiles(files) != 0)
        throw std::runtime_error("the shot files do not load");
    doc.buildTravelTimes();
    if (survey == Survey::Computed) {
        for (TravelTime& record : doc.ttArray)
            record.ttCalcolati.assign(record.ttMisurati.size(), 0.01);
        doc.has_tomographic_info = true;
    }
}

// The views, boxes and actions the window's form would hold, laid out as
// the display needs them, and a display and the action states built on them.
struct Rig {
    TomoDocument doc{nullptr};
    refractionDataStructure* refraction = nullptr;
    AppSettings settings;
    int currentShot = -1;
    double timeZoom = 1.0;
    double horizontalZoom = 1.0;
    int horizontalSteps = 0;
    int timeSteps = 0;
    Logger* logger = nullptr;
    int changes = 0;
    WindowHost host;

    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    QWidget* splitParent = new QWidget;
    QSplitter* splitter = new QSplitter(splitParent);
    QScrollArea* shotArea = new QScrollArea;
    QWidget* contents = new QWidget;
    drawTraces* shot = new drawTraces(contents);
    DrawAllTracesWidget* allShots = new DrawAllTracesWidget;
    drawTTime* preview = new drawTTime;
    drawTTime* travelTimes = new drawTTime;
    QCheckBox* filteredBox = new QCheckBox(&window);
    QCheckBox* computedBox = new QCheckBox(&window);
    QCheckBox* simulatedBox = new QCheckBox(&window);
    QMenu* menu = new QMenu(&window);
    QToolBar* bar = new QToolBar(&window);
    QAction* fillWiggle = menu->addAction("fill");
    QAction* next = menu->addAction("next");
    QAction* previous = menu->addAction("previous");
    QAction* daZo = bar->addAction("dazo");
    QAction* filter = menu->addAction("filter");
    QAction* agc = menu->addAction("agc");
    QAction* autoPick = menu->addAction("pick");
    QAction* screenshot = menu->addAction("screenshot");
    QAction* zoomIn = new QAction(&window);
    QAction* zoomOut = new QAction(&window);
    QAction* timeIn = new QAction(&window);
    QAction* timeOut = new QAction(&window);
    std::unique_ptr<ActionStates> states;
    std::unique_ptr<TraceDisplay> display;

    // Stand-ins for the menus and actions the display has nothing to do with.
    QMenu* otherMenu() { return new QMenu(&window); }
    QAction* other() { return new QAction(&window); }

    Rig()
    {
        new QVBoxLayout(contents);
        contents->layout()->addWidget(shot);
        shotArea->setWidget(contents);
        auto* traces = new QWidget;
        auto* column = new QVBoxLayout(traces);
        column->addWidget(shotArea);
        column->addWidget(allShots);
        splitter->addWidget(traces);
        splitter->addWidget(preview);
        tabs->addTab(splitParent, "traces");
        tabs->addTab(travelTimes, "times");
        tabs->addTab(new QWidget, "section");
        host.window = &window;
        host.surveyChanged = [this](SurveyChange) { ++changes; };
        DropDownToolButton* button =
            TraceDisplay::addZoomButton(bar, daZo, zoomIn, zoomOut, "", "");
        DropDownToolButton* timeButton =
            TraceDisplay::addZoomButton(bar, daZo, timeIn, timeOut, "", "");
        states = std::make_unique<ActionStates>(
            ActionStates::Widgets{
                // Project, Processing, Traces, View, Export, gradients, markers.
                otherMenu(), otherMenu(), menu, otherMenu(), otherMenu(), otherMenu(), otherMenu(),
                // Project and Processing; File and Export.
                other(), other(), other(), other(), other(), other(), other(), other(), other(),
                other(), other(), other(), other(), other(), other(), other(), screenshot,
                // Traces.
                next, previous, autoPick, daZo, filter, agc, fillWiggle,
                // View.
                other(), other(), other(), other(), other(), other(), other(), other(), other(),
                other(), other(), other(), other(), other(), other(),
                // Zoom, tabs and the computed times box.
                zoomIn, zoomOut, timeIn, timeOut, tabs, simulatedBox},
            ActionStates::Sources{doc, refraction, settings, horizontalSteps, timeSteps,
                                  [](ActionStates::View&) {}});
        host.states = states.get();
        display = std::make_unique<TraceDisplay>(
            TraceDisplay::Views{shot, shotArea, contents, allShots, travelTimes, preview, splitter,
                                splitParent, tabs, filteredBox, computedBox},
            doc, settings,
            TraceDisplay::State{currentShot, timeZoom, horizontalZoom, horizontalSteps, timeSteps},
            TraceDisplay::Zoom{zoomIn, timeIn, button, timeButton}, host, logger);
        window.resize(900, 600);
    }

    std::vector<bool> enabledTabs() const
    {
        return {tabs->isTabEnabled(0), tabs->isTabEnabled(1), tabs->isTabEnabled(2)};
    }
};

// A survey put on show as the window puts every new one, its computed
// curves then shown as after an inversion.
void showAsNew(Rig& r)
{
    r.display->showSurvey();
    r.states->surveyChanged(true);
}

void showAsInverted(Rig& r)
{
    showAsNew(r);
    r.display->showComputedTimes();
    r.states->surveyChanged(true);
}

// Before a document is replaced every view lets go of it and the panels
// go; the empty survey after it shows no shot and no computed curves.
TEST(TraceDisplay, LetsGoAndShowsNoSurvey)
{
    for (Survey survey : {Survey::Shots, Survey::NoShots, Survey::Computed}) {
        Rig r;
        fill(r.doc, survey);
        showAsInverted(r);
        r.display->detach();
        EXPECT_EQ(r.shot->document, nullptr);
        EXPECT_EQ(r.travelTimes->document, nullptr);
        EXPECT_EQ(r.preview->document, nullptr);
        EXPECT_EQ(r.allShots->traceWidgetCount(), 0u);

        r.doc = TomoDocument(nullptr);
        r.display->showSurvey();
        EXPECT_EQ(r.shot->document, &r.doc);
        EXPECT_EQ(r.shot->shotIndex, -1);
        EXPECT_EQ(r.currentShot, -1);
        EXPECT_FALSE(r.travelTimes->showComputedTimes);
        EXPECT_FALSE(r.computedBox->isEnabled());
    }
}

// The single-shot view or the panels, as the settings choose; the shot
// stepping only with the single-shot view.
TEST(TraceDisplay, SettingsChooseTheShotView)
{
    for (bool all : {false, true}) {
        Rig r;
        fill(r.doc, Survey::Shots);
        r.settings.showAllTraces = all;
        showAsNew(r);
        EXPECT_EQ(r.shotArea->isHidden(), all);
        EXPECT_EQ(r.allShots->isHidden(), !all);

        const AppSettings old = r.settings;
        r.settings.showAllTraces = !all;
        r.display->applyChangedSettings(old);
        r.states->settingsChanged();
        EXPECT_EQ(r.shotArea->isHidden(), !all);
        EXPECT_EQ(r.allShots->isHidden(), all);
        EXPECT_EQ(r.next->isEnabled(), all);
        EXPECT_EQ(r.previous->isEnabled(), all);
    }
}

} // namespace
