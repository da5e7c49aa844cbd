#pragma once
// The trace display: the single-shot view, the all-shots panels, the
// travel-time plot and preview, their zoom and flags, the tab in front, and
// the commands that process and pick the shown traces (AGC, DaZo, filtering,
// automatic picking).
//
// The only writer of these views. How a change of the survey reaches them is
// decided in one place, SurveyViews (surveyviews.h), which calls the survey
// functions below; its own commands end there too (host.surveyChanged). The
// action states hear of a zoom step from it directly.
//
// Owns nothing: the zoom factors and steps and the current shot are the
// window's members, reached through State. Needs the trace views, the tab
// widget and the boxes (Views), the zoom actions and buttons (whose default
// action goes back to zooming in with a new survey), the document, the
// settings (read only), the log and the window's own operations.

#include "windowhost.h"

#include <cstdint>
#include <functional>
#include <vector>

struct AppSettings;
class DropDownToolButton;
class Logger;
class DrawAllTracesWidget;
class QAction;
class QCheckBox;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolBar;
class QWidget;
class TomoDocument;
class drawTTime;
class drawTraces;

class TraceDisplay
{
public:
    struct State {
        int& currentShot;
        double& timeZoom;
        double& horizontalZoom;
        int& horizontalZoomSteps;
        int& timeZoomSteps;
    };
    // The zoom buttons and the zoom-in action each goes back to.
    struct Zoom {
        QAction* in;
        QAction* timeIn;
        DropDownToolButton* button;
        DropDownToolButton* timeButton;
    };
    // The views: the single-shot view and the area that scrolls it, the
    // panels of every shot, the travel-time tab's plot and the preview beside
    // the traces, the splitter between traces and preview, the tabs (traces,
    // travel times, section), the filtered-samples box and the travel-time
    // tab's computed-curves box.
    struct Views {
        drawTraces* shot;
        QScrollArea* shotArea;
        QWidget* shotAreaContents;
        DrawAllTracesWidget* allShots;
        drawTTime* travelTimes;
        drawTTime* preview;
        QSplitter* splitter;
        QWidget* splitParent;
        QTabWidget* tabs;
        QCheckBox* filteredBox;
        QCheckBox* computedBox;
    };
    TraceDisplay(Views views, TomoDocument& document, const AppSettings& settings, State state,
                 Zoom zoom, const WindowHost& host, Logger*& logger);

    // ---- The survey on show ----
    // A survey that replaced another, however it came (shots read, times
    // imported, a project opened): the views on the document, its first shot
    // (none without shots) and a panel per shot, the display settings, the
    // picks without computed curves, the filtered box following the first
    // shot and the zoom buttons back to zooming in.
    void showSurvey();
    // The views let go of the document and the panels go, before it is replaced.
    void detach();
    // The inversion's computed times on show, with their box.
    void showComputedTimes();
    // The section tab in front.
    void showSectionTab();
    // The tab in front, and the one to show after the action states changed:
    // `tab` when it is enabled, else the traces or the picks. Returns it.
    int currentTab() const;
    int showEnabledTab(int tab);
    // The settings' colour and wiggle flags at start-up, before any shot.
    void applyStartupSettings();
    // What the Settings command changed, against `old`.
    void applyChangedSettings(const AppSettings& old);

    // ---- Panels ----
    // Calls f(index, panel) for every panel of the all-shots view. After a
    // partial load there are fewer panels than trace sets.
    void forEachPanel(const std::function<void(unsigned, drawTraces*)>& f);
    // One panel of the all-shots view per trace set.
    void createPanels();
    // Trace set `set` exists and some trace of it has filtered samples.
    bool holdsFilteredSamples(int set) const;
    // The trace sets a processing command works on: every set with
    // showAllTraces, else the current one; none while currentShot names no set.
    std::vector<uint32_t> processedShots() const;

    // ---- Shots ----
    // currentShot in the single-shot view and the preview; the filtered box
    // follows that shot's trace set, if it has one.
    void showCurrentShot();
    void nextShot();
    void previousShot();
    // The single-shot view and the preview back on the first shot after the
    // geometry or the grid changed (redrawTravelTimes then repaints them).
    void showFirstShot();
    // The shot view and the travel-time plot redrawn over the current picks.
    void redrawTravelTimes();

    // A drop-down tool button with a zoom action pair, in front of `before`
    // on the tool bar, which owns it; zooming in is its action.
    static DropDownToolButton* addZoomButton(QToolBar* bar, QAction* before, QAction* in,
                                             QAction* out, const char* inIcon, const char* outIcon);
    // The traces and the travel-time plot split at start-up, before the
    // window is first shown; the single-shot view in front of the panels.
    void splitBeforeFirstShow();

    // ---- Zoom and flags ----
    void zoomIn();
    void zoomOut();
    void zoomTimeIn();
    void zoomTimeOut();
    void updateZooming();
    void setZoomInWindow(bool b);
    void setCutWaveForm(bool b);
    void setFillWiggle(bool b);
    // The filtered samples shown when b and the current shot has some.
    void showFiltered(bool b);
    // The settings' display flags pushed into the trace views.
    void applySettings();
    void showAllPicks(bool on);
    void showSimulatedTimes(bool on);
    // The computed curves of the travel-time tab, with their box there.
    void showComputedCurves(bool on);
    // That box: enabled whenever the survey holds computed times (also
    // without shots, when the traces tab and its box are off), checked as
    // the tab shows them.
    void updateComputedTimesBox();
    void showTravelTimePlot(bool hidden);
    void previewShot(int i);
    // A pick was added or edited: the preview shows it.
    void showPicks();

    // ---- Processing ----
    void applyAGC();
    void applyDaZo();
    void chooseFilters();
    void autoPick();

private:
    // One step of the time pair (time) or the horizontal one.
    void zoomTracesIn(double& factor, int& steps, bool time);
    void zoomTracesOut(double& factor, int& steps, bool time);
    void showFilteredOnPanels(bool b);
    void showProcessedTraces();
    // The single-shot view or the panels of every shot.
    void showAllShots(bool all);
    // The single-shot view on `shot` (-1 for none) of the document.
    void attachShot(int shot);
    // The travel-time plot on the document, redrawn with its flags as set.
    void attachTravelTimes();
    // The preview on the document, in preview mode.
    void attachPreview();
    void setTwoColors(bool on);

    Views v;
    TomoDocument& document;
    const AppSettings& settings;
    State state;
    Zoom zoom;
    const WindowHost& host;
    Logger*& logger;
};
