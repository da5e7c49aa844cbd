/*
 * Keeps the window's trace views in step with the document and the settings: the single-shot view,
 * one panel per trace set in the all-shots widget, the travel-time plot and the preview beside the
 * traces. The current shot and the zoom factors and steps are reached through references in State,
 * so every write here changes the window's own members. A new survey goes through detach and then
 * showSurvey. The processing commands (AGC, DaZo, filter dialog, automatic picking) write into the
 * document's traces, show the result and end by reporting to host.surveyChanged. Each zoom step is
 * also reported to host.states.
 */
#include "tracedisplay.h"

#include "actionstates.h"
#include "appprompts.h"
#include "dofilteringdialog.h"
#include "draw_all_traces_widget.h"
#include "drawtraces.h"
#include "drawttime.h"
#include "dropdowntoolbutton.h"
#include "logger.h"
#include "settings.h"
#include "spectrum.h"
#include "tomodocument.h"
#include "tracefilters.h"
#include "windowtexts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <iostream>

namespace
{
// Each zoom step multiplies or divides a factor by this: two steps in take 1.0 to 1.5625, and two
// steps out bring it back.
constexpr double ZoomStep = 1.25;
// The start-up share of the traces beside the travel-time preview.
constexpr double TracesShare = 0.618;

// Cut-off frequencies of the noise reduction (Hz).
constexpr double DaZoLowPass = 85.0;
constexpr double DaZoHighPass = 14.0;

// The samples a trace was recorded with: a two-polarity trace is picked on
// the difference of its two recordings, which the picker forms itself.
size_t recordedSampleCount(const Trace& trace)
{
    // Two recordings of unequal length count as the shorter one: 1000 and 998 samples give 998.
    if (trace.kind == Trace::TwoPolarity)
        return std::min(trace.samplesDX.size(), trace.samplesSX.size());
    return trace.samples.size();
}

// Filtered samples stand for a trace only when they cover its recording.
bool pickOnFiltered(const Trace& trace, bool boxChecked)
{
    // A trace of 1000 recorded samples with 998 filtered ones is picked on its recording even
    // while the box is checked.
    return boxChecked && !trace.filtered.empty() &&
           trace.filtered.size() == recordedSampleCount(trace);
}
} // namespace

TraceDisplay::TraceDisplay(Views views, TomoDocument& document, const AppSettings& settings,
                           State state, Zoom zoom, const WindowHost& host, Logger*& logger)
    : v(views), document(document), settings(settings), state(state), zoom(zoom), host(host),
      logger(logger)
{
}

// ---- Panels ----

void TraceDisplay::forEachPanel(const std::function<void(unsigned, drawTraces*)>& fn)
{
    // Panel i was added for trace set i by createPanels, so the index passed to fn names that
    // panel's shot.
    DrawAllTracesWidget* view = v.allShots;
    for (unsigned i = 0; i < view->traceWidgetCount(); ++i)
        fn(i, view->traceWidgetAt(i));
}

void TraceDisplay::createPanels()
{
    // Without trace sets this returns before clearing, so panels already in the view stay;
    // showSurvey clears them itself first.
    if (document.traceSets.empty())
        return;
    v.allShots->clearTraceWidgets();
    for (size_t i = 0; i < document.traceSets.size(); ++i) {
        auto* panel = new drawTraces(host.window);
        panel->setDocument(&document);
        panel->setShot(int(i));
        panel->update();
        panel->travelTimeView = v.travelTimes;
        panel->setShowFiltered(false);
        // The window's zoom outlives the panels of an earlier survey.
        panel->setZoom(state.timeZoom, state.horizontalZoom);
        v.allShots->addTraceWidget(panel);
        std::cout << "created trace widget " << i << std::endl;
    }
}

// The bounds check turns -1 (no shot on show) into false; one trace with filtered samples is
// enough, even if the others have none.
bool TraceDisplay::holdsFilteredSamples(int set) const
{
    if (set < 0 || size_t(set) >= document.traceSets.size())
        return false;
    const std::vector<Trace>& traces = document.traceSets[size_t(set)].traces;
    return std::any_of(traces.begin(), traces.end(),
                       [](const Trace& t) { return !t.filtered.empty(); });
}

// With three sets: {0, 1, 2} under showAllTraces, {1} otherwise when shot 1 is current. The
// current-shot check comes first, so even showAllTraces yields nothing while currentShot is -1.
std::vector<uint32_t> TraceDisplay::processedShots() const
{
    std::vector<uint32_t> shots;
    const int current = state.currentShot;
    if (current < 0 || size_t(current) >= document.traceSets.size())
        return shots;
    if (!settings.showAllTraces)
        return {uint32_t(current)};
    for (uint32_t s = 0; s < document.traceSets.size(); ++s)
        shots.push_back(s);
    return shots;
}

void TraceDisplay::showFilteredOnPanels(bool b)
{
    // A panel told to show filtered samples its shot lacks would draw nothing.
    forEachPanel([&](unsigned i, drawTraces* panel) {
        panel->setShowFiltered(b && holdsFilteredSamples(int(i)));
    });
}

// ---- Shots ----

void TraceDisplay::showCurrentShot()
{
    // Only the single-shot view and the preview follow the shot; the panels keep their own
    // filtered flags.
    const int current = state.currentShot;
    v.shot->setShot(current);
    v.shot->update();
    v.preview->setShotIndex(current);
    v.preview->update();

    const std::vector<TraceSet>& sets = document.traceSets;
    const bool hasSet = current >= 0 && size_t(current) < sets.size();
    // The box copies the set's stored flags rather than testing the samples, and the shot view's
    // flag is written directly; the second update repaints with that flag.
    if (hasSet && sets[size_t(current)].hasFiltered) {
        const bool shown = sets[size_t(current)].useFiltered;
        v.filteredBox->setEnabled(true);
        v.filteredBox->setChecked(shown);
        v.shot->showFiltered = shown;
    } else {
        v.filteredBox->setChecked(false);
        v.filteredBox->setEnabled(false);
        v.shot->showFiltered = false;
    }
    v.shot->update();
}

void TraceDisplay::nextShot()
{
    // The shot count comes from the travel-time records, not the trace sets; with 3 records, shot
    // 2 wraps to 0.
    const int n = int(document.ttArray.size());
    if (n == 0)
        return;
    int& current = state.currentShot;
    current = current < n - 1 ? current + 1 : 0;
    showCurrentShot();
}

void TraceDisplay::previousShot()
{
    const int n = int(document.ttArray.size());
    if (n == 0)
        return;
    int& current = state.currentShot;
    // Shot 0 wraps to n - 1, and so does a current shot outside 0..n-1, such as -1.
    current = current > 0 && current < n ? current - 1 : n - 1;
    showCurrentShot();
}

void TraceDisplay::showFirstShot()
{
    // Sets currentShot to 0 through attachShot even when the survey has no shots.
    attachShot(0);
    v.preview->setShotIndex(0);
}

void TraceDisplay::redrawTravelTimes()
{
    v.shot->update();
    // The shot view is linked to the plot before attachTravelTimes redraws the plot.
    v.shot->travelTimeView = v.travelTimes;
    attachTravelTimes();
}

// ---- The survey on show ----

void TraceDisplay::attachShot(int shot)
{
    v.shot->setDocument(&document);
    // Writes the window's current shot through State before the view is told.
    state.currentShot = shot;
    v.shot->setShot(shot);
}

void TraceDisplay::attachTravelTimes()
{
    v.travelTimes->setDocument(&document);
    v.travelTimes->update();
}

void TraceDisplay::attachPreview()
{
    v.preview->setDocument(&document);
    v.preview->previewMode = true;
    v.preview->update();
}

void TraceDisplay::showSurvey()
{
    // Both drop-down buttons show zooming in again for the new survey.
    zoom.button->setDefaultAction(zoom.in);
    zoom.timeButton->setDefaultAction(zoom.timeIn);
    v.filteredBox->setChecked(false);
    v.filteredBox->setEnabled(false);
    // The old panels go before the new ones are made; createPanels does not clear when there are
    // no sets.
    v.allShots->clearTraceWidgets();
    const bool shots = !document.traceSets.empty();
    // -1 when the survey has no trace sets, so the shot view shows none and processedShots returns
    // nothing.
    attachShot(shots ? 0 : -1);
    if (shots) {
        createPanels();
        // applySettings below may still disable the box through showFiltered when shot 0 holds no
        // filtered samples.
        v.filteredBox->setEnabled(document.traceSets[0].hasFiltered);
    }
    // Runs after the panels exist, so the flags and the filtered choice reach every panel.
    applySettings();
    showAllShots(settings.showAllTraces);
    // Every survey starts with the picks alone.
    v.travelTimes->showComputedTimes = false;
    redrawTravelTimes();
    v.preview->setShotIndex(state.currentShot);
    attachPreview();
    updateComputedTimesBox();
}

void TraceDisplay::detach()
{
    // The shot view lets go first; the travel-time plot and the preview follow after the panels
    // are cleared.
    v.shot->setDocument(nullptr);
    // The panels go only when control returns to the main event loop, and
    // a message box's loop would let them paint meanwhile.
    forEachPanel([](unsigned, drawTraces* panel) { panel->setDocument(nullptr); });
    v.allShots->clearTraceWidgets();
    v.travelTimes->setDocument(nullptr);
    v.preview->setDocument(nullptr);
}

void TraceDisplay::showComputedTimes()
{
    // Set before attachTravelTimes redraws, so the computed curves are drawn; the box is updated
    // last to match.
    v.travelTimes->showComputedTimes = true;
    attachTravelTimes();
    v.shot->setDocument(&document);
    v.shot->update();
    updateComputedTimesBox();
}

void TraceDisplay::showSectionTab()
{
    // Index 2 is the section tab, after traces (0) and travel times (1).
    v.tabs->setCurrentIndex(2);
}

int TraceDisplay::currentTab() const
{
    return v.tabs->currentIndex();
}

int TraceDisplay::showEnabledTab(int tab)
{
    // The tab bar moves off a tab that was disabled without saying so: the
    // tab in front and the rules applied are chosen here, together.
    if (!v.tabs->isTabEnabled(tab))
        tab = v.tabs->isTabEnabled(0) ? 0 : 1;
    v.tabs->setCurrentIndex(tab);
    return tab;
}

void TraceDisplay::showAllShots(bool all)
{
    // Exactly one of the two is visible.
    v.shotArea->setVisible(!all);
    v.allShots->setVisible(all);
}

void TraceDisplay::setTwoColors(bool on)
{
    v.travelTimes->twoColors = on;
    v.preview->twoColors = on;
    v.travelTimes->update();
    v.preview->update();
}

void TraceDisplay::applyStartupSettings()
{
    // The flags are stored without an update; the next repaint uses them.
    v.preview->twoColors = settings.twoColors;
    v.travelTimes->twoColors = settings.twoColors;
    setFillWiggle(settings.fillWiggle);
    // No shot is shown yet, so the show-filtered flag waits for the first one.
}

void TraceDisplay::applyChangedSettings(const AppSettings& old)
{
    // Each flag is pushed only when it differs from `old`, so unchanged settings leave the views
    // untouched.
    if (settings.cutHorizontal != old.cutHorizontal)
        setCutWaveForm(settings.cutHorizontal);
    if (settings.zoomIn != old.zoomIn)
        setZoomInWindow(settings.zoomIn);
    // The display command falls back to the recorded samples when the shot
    // has no filtered ones.
    if (settings.showFiltered != old.showFiltered)
        showFiltered(settings.showFiltered);
    if (settings.fillWiggle != old.fillWiggle)
        setFillWiggle(settings.fillWiggle);
    if (settings.showAllTraces != old.showAllTraces)
        showAllShots(settings.showAllTraces);
    if (settings.twoColors != old.twoColors)
        setTwoColors(settings.twoColors);
}

// ---- Zoom ----

void TraceDisplay::zoomTracesIn(double& factor, int& steps, bool time)
{
    // factor is one of State's references, so the views below read the new value from state.
    factor *= ZoomStep;
    v.shot->setZoom(state.timeZoom, state.horizontalZoom);
    forEachPanel(
        [this](unsigned, drawTraces* p) { p->setZoom(state.timeZoom, state.horizontalZoom); });
    updateZooming();
    ++steps;
    host.states->zoomStepped(time, true);
}

void TraceDisplay::zoomTracesOut(double& factor, int& steps, bool time)
{
    // Zooming out stops at the step count of zero, so the factor never drops below what it was
    // before the first step in.
    if (steps < 1)
        return;
    factor /= ZoomStep;
    v.shot->setZoom(state.timeZoom, state.horizontalZoom);
    updateZooming();
    v.shot->update();
    forEachPanel(
        [this](unsigned, drawTraces* p) { p->setZoom(state.timeZoom, state.horizontalZoom); });
    --steps;
    host.states->zoomStepped(time, false);
}

void TraceDisplay::zoomIn()
{
    zoomTracesIn(state.horizontalZoom, state.horizontalZoomSteps, false);
}

void TraceDisplay::zoomOut()
{
    zoomTracesOut(state.horizontalZoom, state.horizontalZoomSteps, false);
}

void TraceDisplay::zoomTimeIn()
{
    zoomTracesIn(state.timeZoom, state.timeZoomSteps, true);
}

void TraceDisplay::zoomTimeOut()
{
    zoomTracesOut(state.timeZoom, state.timeZoomSteps, true);
}

void TraceDisplay::updateZooming()
{
    // The time zoom stretches the view by half its excess over 1; the
    // horizontal zoom widens it, by a quarter, only in zoom-in-window mode.
    const QWidget* viewport = v.shotArea->viewport();
    // timeZoom 1.5625 gives fv 1.28125 and horizontalZoom 1.5625 gives fh 1.140625; on an 800 by
    // 600 viewport the zoom-in-window minimum is 912 by 768.
    const double fv = (state.timeZoom - 1.0) * 0.5 + 1.0;
    const double fh = (state.horizontalZoom - 1.0) * 0.25 + 1.0;
    drawTraces* view = v.shot;
    if (view->zoomInWindow) {
        view->setMinimumSize(int(fh * viewport->width()), int(fv * viewport->height()));
    } else {
        // Outside zoom-in-window mode the width follows the viewport less the layout margins, so
        // only the height grows with the time zoom.
        view->setMinimumSize(0, 0);
        const QMargins margins = v.shotAreaContents->layout()->contentsMargins();
        view->setMinimumSize(viewport->width() - (margins.left() + margins.right()),
                             int(fv * viewport->height()));
        // The all-shots container is stretched only here, outside zoom-in-window mode, and only
        // when its scroll viewport exists.
        if (settings.showAllTraces)
            if (const QWidget* all = v.allShots->scrollViewport())
                v.allShots->setContainerMinimumHeight(fv * all->height());
    }
    view->update();
}

// ---- Display flags ----

void TraceDisplay::setZoomInWindow(bool b)
{
    v.shot->setZoomInWindow(b);
    forEachPanel([b](unsigned, drawTraces* p) { p->setZoomInWindow(b); });
    // The minimum sizes depend on the mode, so they are recomputed for the new one.
    updateZooming();
}

void TraceDisplay::setCutWaveForm(bool b)
{
    v.shot->setCutWaveForm(b);
    forEachPanel([b](unsigned, drawTraces* p) { p->setCutWaveForm(b); });
}

void TraceDisplay::setFillWiggle(bool b)
{
    v.shot->setFillWiggle(b);
    forEachPanel([b](unsigned, drawTraces* p) { p->setFillWiggle(b); });
}

void TraceDisplay::showFiltered(bool b)
{
    std::cout << "show Filtered : " << (b ? 1 : 0) << std::endl;
    // Also without a shot on show (an imported survey has no trace sets).
    if (b && !holdsFilteredSamples(state.currentShot)) {
        std::cout << "NO Filtered trace available : SHOWING ORIGINAL TRACE" << std::endl;
        b = false;
        v.filteredBox->setEnabled(false);
    }
    v.filteredBox->setChecked(b);
    v.shot->setShowFiltered(b);
    // Each panel is checked against its own shot, so a shot without filtered samples keeps showing
    // its recording.
    showFilteredOnPanels(b);
}

void TraceDisplay::applySettings()
{
    setCutWaveForm(settings.cutHorizontal);
    setZoomInWindow(settings.zoomIn);
    setFillWiggle(settings.fillWiggle);
    // Comes after the flags set above; the colour flags take effect at the next repaint.
    showFiltered(settings.showFiltered);
    v.travelTimes->twoColors = settings.twoColors;
    v.preview->twoColors = settings.twoColors;
}

void TraceDisplay::previewShot(int i)
{
    v.preview->setShotIndex(i);
    v.preview->update();
    std::cout << "mousemoved" << i << std::endl;
}

void TraceDisplay::showPicks()
{
    v.preview->update();
}

void TraceDisplay::showAllPicks(bool on)
{
    forEachPanel([on](unsigned, drawTraces* p) { p->setShowAllPicks(on); });
    v.shot->setShowAllPicks(on);
}

void TraceDisplay::showSimulatedTimes(bool on)
{
    forEachPanel([on](unsigned, drawTraces* p) { p->setShowSimulatedTimes(on); });
    v.shot->setShowSimulatedTimes(on);
}

void TraceDisplay::showComputedCurves(bool on)
{
    // The plot repaints before the box is brought in line with the flag.
    v.travelTimes->showComputedTimes = on;
    v.travelTimes->update();
    updateComputedTimesBox();
}

void TraceDisplay::updateComputedTimesBox()
{
    // A record counts as computed when any of its times is above zero; zero or negative entries
    // count as none.
    const auto computed = [](const TravelTime& record) {
        return std::any_of(record.ttCalcolati.begin(), record.ttCalcolati.end(),
                           [](double t) { return t > 0.0; });
    };
    const bool any = std::any_of(document.ttArray.begin(), document.ttArray.end(), computed);
    // The box emits no signals while its state is set here, so code connected to its toggling does
    // not run.
    const QSignalBlocker quiet(v.computedBox);
    v.computedBox->setEnabled(any);
    v.computedBox->setChecked(any && v.travelTimes->showComputedTimes);
}

void TraceDisplay::showTravelTimePlot(bool hidden)
{
    const int width = v.splitParent->width();
    if (hidden) {
        v.splitter->setSizes({width, 0});
    } else {
        // A splitter parent 1000 pixels wide gives 618 to the traces and 382 to the plot; hidden
        // gives the traces all of it.
        const int first = int(width * TracesShare);
        v.splitter->setSizes({first, width - first});
    }
}

// ---- Trace processing and picking ----

void TraceDisplay::showProcessedTraces()
{
    // at() throws when currentShot names no set; applyAGC and applyDaZo call this only after
    // processedShots found one.
    TraceSet& set = document.traceSets.at(size_t(state.currentShot));
    // Only the current set's flags are set, even when every shot was processed; the panels decide
    // from their own samples.
    set.hasFiltered = true;
    set.useFiltered = true;
    v.filteredBox->setEnabled(true);
    v.filteredBox->setChecked(true);
    v.shot->setShowFiltered(true);
    showFilteredOnPanels(true);
    host.surveyChanged(SurveyChange::Traces);
}

void TraceDisplay::applyAGC()
{
    const std::vector<uint32_t> shots = processedShots();
    if (shots.empty())
        return;
    for (uint32_t s : shots)
        for (Trace& trace : document.traceSets[s].traces)
            if (trace.samples.empty())
                trace.filtered.clear();
            else
                ::applyAGC(trace.samples, trace.filtered);
    showProcessedTraces();
}

void TraceDisplay::applyDaZo()
{
    const std::vector<uint32_t> shots = processedShots();
    if (shots.empty())
        return;
    // Every trace is filtered into a copy first: a trace whose spectrum is
    // too narrow for the filters leaves the whole survey as it was.
    std::vector<std::vector<double>> results;
    for (uint32_t s : shots)
        for (const Trace& trace : document.traceSets[s].traces) {
            // A sample interval of 0.001 s gives fs = 1000 Hz.
            const double fs = 1.0 / trace.sampleInterval;
            std::vector<double> frequencies, amplitudes;
            double fmax = 0.0;
            computeAmplitudeSpectrum(trace.samples, fs, frequencies, amplitudes, fmax);
            // With fmax 500, lowCut is 0.085 and highCut 0.014; fmax at or below 85, or zero, puts
            // lowCut at 0.5 or beyond and fails the test below.
            const double lowCut = DaZoLowPass / (2.0 * fmax);
            const double highCut = DaZoHighPass / (2.0 * fmax);
            std::vector<double> low, high;
            // The negated form also rejects a NaN cut-off; the return comes before any trace was
            // written.
            if (!(lowCut > 0.0 && lowCut < 0.5) ||
                lowPassFilter(trace.samples, 1, fs, lowCut, low) != 0 ||
                highPassFilter(low, 1, fs, highCut, high) != 0) {
                host.prompts->warning(
                    host.window, WindowTexts::tr("Caution"),
                    WindowTexts::tr("The traces are sampled too coarsely for the noise "
                                    "reduction: nothing was changed."));
                return;
            }
            results.push_back(std::move(high));
        }
    // The second walk visits the traces in the order the first filled results, one vector per
    // trace.
    auto result = results.begin();
    for (uint32_t s : shots)
        for (Trace& trace : document.traceSets[s].traces)
            trace.filtered = std::move(*result++);
    showProcessedTraces();
}

void TraceDisplay::chooseFilters()
{
    const int current = state.currentShot;
    if (current < 0 || size_t(current) >= document.traceSets.size())
        return;
    // The dialog works on the document's traces itself and keeps the samples from before it ran.
    doFilteringDialog dialog(&document, current, host.window);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    TraceSet& set = document.traceSets[size_t(current)];
    bool shown;
    if (accepted) {
        // OK without any filter applied leaves nothing new to show.
        shown = holdsFilteredSamples(current);
    } else {
        // Back to the shot as it was before the dialog.
        shown = dialog.hadFilteredSamples;
        // On cancel, traces past the saved samples keep what the dialog left; with no earlier
        // filtered samples every trace is cleared.
        for (size_t i = 0; i < set.traces.size(); ++i) {
            if (shown && i < dialog.savedFilteredSamples.size())
                set.traces[i].filtered = dialog.savedFilteredSamples[i];
            else if (!shown)
                set.traces[i].filtered.clear();
        }
    }
    set.hasFiltered = shown;
    set.useFiltered = shown;
    v.filteredBox->setEnabled(shown);
    v.filteredBox->setChecked(shown);
    v.shot->setShowFiltered(shown);
    // A cancelled dialog, or OK with nothing filtered, reports no change.
    if (accepted && shown)
        host.surveyChanged(SurveyChange::Traces);
}

void TraceDisplay::autoPick()
{
    const std::vector<uint32_t> shots = processedShots();
    if (shots.empty())
        return;
    // The box is read once, so every trace of every shot is judged against the same choice.
    const bool boxChecked = v.filteredBox->isChecked();
    for (uint32_t s : shots) {
        std::vector<Trace>& traces = document.traceSets[s].traces;
        for (uint32_t i = 0; i < traces.size(); ++i) {
            // Per trace: a shot without filtered samples is picked on its
            // recording even while the box is checked on another shot.
            document.autoPickTrace(i, s, pickOnFiltered(traces[i], boxChecked));
            std::cout << "[FIRST BREAK] TRACE " << i << " : "
                      << document.travelTimeAt(s).ttMisurati.at(i) << std::endl;
        }
        // Runs once a shot's traces are all picked, so the check sees every new pick of that shot.
        document.rejectInconsistentPicks(s);
    }
    redrawTravelTimes();
    v.preview->update();
    v.allShots->repaintTraceWidgets();
    host.surveyChanged(SurveyChange::Picks);
}

void TraceDisplay::splitBeforeFirstShow()
{
    // The window is not shown yet and its layouts have not run: run them from
    // the window down to the traces tab, whose width the split needs.
    v.tabs->setCurrentIndex(0);
    // The chain is built top-down, so each layout is activated after its parent's.
    std::vector<QWidget*> chain;
    for (QWidget* w = v.splitParent->parentWidget(); w; w = w->parentWidget())
        chain.insert(chain.begin(), w);
    for (QWidget* w : chain)
        if (w->layout())
            w->layout()->activate();
    showTravelTimePlot(false);
    v.allShots->hide();
    v.tabs->setCurrentIndex(0);
}

DropDownToolButton* TraceDisplay::addZoomButton(QToolBar* bar, QAction* before, QAction* in,
                                                QAction* out, const char* inIcon,
                                                const char* outIcon)
{
    // The button has no parent until insertWidget, which hands it to the tool bar.
    auto* button = new DropDownToolButton;
    button->addActionWithIcon(in, QString::fromLatin1(inIcon));
    button->addActionWithIcon(out, QString::fromLatin1(outIcon));
    button->setDefaultAction(in);
    bar->insertWidget(before, button);
    return button;
}
