#include "actionstates.h"

#include "refractiondatastructure.h"
#include "settings.h"
#include "surveyviews.h"
#include "tomodocument.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

#include <initializer_list>
#include <utility>

namespace
{
void enable(std::initializer_list<QAction*> actions, bool on)
{
    for (QAction* a : actions)
        a->setEnabled(on);
}

void enableTab(QTabWidget* tabs, int index, bool on)
{
    // Disabling the tab in front again would move the tab bar off it even
    // when nothing changed.
    if (tabs->isTabEnabled(index) != on)
        tabs->setTabEnabled(index, on);
}
} // namespace

ActionStates::ActionStates(Widgets widgets, Sources sources) : w(widgets), src(std::move(sources))
{
}

ActionStates::Survey ActionStates::surveyOf(const TomoDocument& document,
                                            const refractionDataStructure* refraction)
{
    Survey s;
    s.traceSets = document.traceSets.size();
    s.grid = document.grid != nullptr;
    s.results = sectionCanBeDrawn(document);
    s.rayPaths = !document.rayPaths.empty();
    s.refractionDepths = refraction && !refraction->refractData.cData.empty() &&
                         !refraction->refractData.cData.front().z.empty();
    return s;
}

ActionStates::Inputs ActionStates::inputs() const
{
    Inputs in{surveyOf(src.document, src.refraction), view};
    in.view.showAllTraces = src.settings.showAllTraces;
    in.view.fillWiggle = src.settings.fillWiggle;
    in.view.horizontal.steps = src.horizontalZoomSteps;
    in.view.time.steps = src.timeZoomSteps;
    src.sectionFlags(in.view);
    return in;
}

void ActionStates::apply(const Inputs& in)
{
    const Survey& s = in.survey;
    const View& v = in.view;
    const bool loaded = v.loaded;
    // Right after New or Import, before any tab's rules, the survey's
    // commands are on; the section has nothing yet to colour or picture.
    const bool noTab = v.tab == NoTab;
    const bool tracesTab = loaded && v.tab == 0 && s.grid;
    const bool sectionShown = v.tab == 2 && s.grid;

    // ---- Menus and the commands of a loaded survey ----
    for (QMenu* m : {w.projectMenu, w.processingMenu, w.tracesMenu, w.viewMenu})
        m->setEnabled(true);
    w.exportMenu->setEnabled(loaded);
    enable({w.geometry, w.grid, w.geography, w.setTitle, w.model, w.inversion, w.refraction, w.save,
            w.saveAs, w.exportTimes, w.lineKml, w.images, w.odt, w.pdf},
           loaded);
    // The section's map picture and its text, as its other pictures, need
    // results: a grid alone holds a starting model, or the model of results
    // that were dropped.
    enable({w.profileKml, w.griddedData}, loaded && s.results);
    // The travel-time chart, or a section on a grid.
    w.screenshot->setEnabled(loaded && (v.tab == 1 || sectionShown));

    // ---- Traces ----
    const bool traceCommands = loaded && (noTab || tracesTab);
    enable({w.autoPick, w.daZo}, traceCommands);
    // Filtering needs shots; Fill wiggle waits for the traces tab.
    enable({w.filter, w.agc}, loaded && (noTab ? s.traceSets > 0 : tracesTab));
    w.fillWiggle->setEnabled(tracesTab);
    w.fillWiggle->setChecked(v.fillWiggle);
    bool stepping = traceCommands;
    if (v.stepping == Stepping::AfterSettings)
        stepping = !v.showAllTraces;
    else if (v.stepping == Stepping::AfterFirstShot)
        stepping = stepping || s.traceSets > 1;
    enable({w.nextShot, w.previousShot}, stepping);

    // One shot has nothing to zoom against.
    const bool zoom = loaded && (noTab || (tracesTab && s.traceSets != 1));
    // Each zoom button follows its pair by itself (DropDownToolButton).
    auto zoomPair = [&](const Zoom& z, QAction* zoomIn, QAction* zoomOut) {
        const bool inOn = zoom || z.zoomedIn;
        // Zooming out never goes below the recorded size.
        zoomIn->setEnabled(inOn);
        zoomOut->setEnabled(inOn && !(z.zoomedOut && z.steps == 0));
    };
    zoomPair(v.horizontal, w.zoomIn, w.zoomOut);
    zoomPair(v.time, w.zoomTimeIn, w.zoomTimeOut);

    // ---- Section ----
    w.palette->setEnabled(loaded && sectionShown);
    w.rays->setEnabled(s.rayPaths && (noTab || v.tab == 2));
    enable({w.profile, w.resetView}, s.results);
    w.gradientMenu->setEnabled(s.results);
    // The layers, contours and markers on the section's own tab.
    const bool layers = s.results && (noTab || sectionShown);
    enable({w.contours, w.verticalGradient, w.laplacian, w.density}, layers);
    w.markerMenu->setEnabled(layers);
    const bool toggles = s.results && (v.tab != 2 || s.grid);
    for (const auto& [action, shown] :
         {std::pair{w.scalarBar, v.scalarBar}, std::pair{w.gridLines, v.gridLines},
          std::pair{w.title, v.title}}) {
        action->setEnabled(toggles);
        action->setChecked(shown);
    }
    w.showRefraction->setEnabled(s.refractionDepths);
    w.showRefraction->setChecked(v.refraction);

    // ---- Tabs ----
    w.tabs->setEnabled(loaded);
    enableTab(w.tabs, 0, loaded && s.traceSets > 0);
    enableTab(w.tabs, 1, loaded && v.timesTab);
    enableTab(w.tabs, 2, loaded && (s.results || v.sectionTab));
    w.simulatedBox->setEnabled(s.results);
}

// ---- Reports ----

namespace
{
void rulesApplied(ActionStates::View& v)
{
    v.stepping = ActionStates::Stepping::ByRules;
    v.horizontal = ActionStates::Zoom();
    v.time = ActionStates::Zoom();
}
} // namespace

void ActionStates::surveyChanged(bool loaded)
{
    view.loaded = loaded;
    view.tab = NoTab;
    view.timesTab = src.document.hasPicks();
    view.sectionTab = false;
    rulesApplied(view);
    refresh();
}

void ActionStates::tabShown(int index)
{
    if (index < 0 || index > 2)
        return;
    view.tab = index;
    rulesApplied(view);
    refresh();
}

void ActionStates::openTab(int index)
{
    if (index == 1)
        view.timesTab = true;
    else if (index == 2)
        view.sectionTab = true;
    refresh();
}

void ActionStates::zoomStepped(bool time, bool in)
{
    Zoom& z = time ? view.time : view.horizontal;
    if (in)
        z.zoomedIn = true;
    z.zoomedOut = !in;
    refresh();
}

void ActionStates::settingsChanged()
{
    view.stepping = Stepping::AfterSettings;
    refresh();
}

void ActionStates::firstShotShown()
{
    view.stepping = Stepping::AfterFirstShot;
    refresh();
}
