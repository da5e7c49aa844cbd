#include "surveyviews.h"

#include "actionstates.h"
#include "grid.h"
#include "sectiondisplay.h"
#include "tomodocument.h"
#include "tracedisplay.h"

bool sectionCanBeDrawn(const TomoDocument& document)
{
    return document.has_tomographic_info && document.grid && document.grid->numberOfCells() > 0;
}

SurveyViews::SurveyViews(TomoDocument& document, refractionDataStructure*& refraction,
                         TraceDisplay& traces, SectionDisplay& section, ActionStates& states,
                         std::function<void(bool)> showTitle)
    : document(document), refraction(refraction), traces(traces), section(section), states(states),
      showTitle(std::move(showTitle))
{
}

void SurveyViews::letGo()
{
    traces.detach();
    // The viewer lets go of the refraction data with the document: it must
    // never hold a deleted structure, even while a box is open.
    section.attach(nullptr, nullptr);
    section.dropSection();
}

void SurveyViews::update(SurveyChange change)
{
    // Before any state changes: a tab that gets disabled moves the tab bar.
    const int tabBefore = traces.currentTab();
    updateTraceViews(change);
    updateSection(change);
    updateStates(change, tabBefore);
    updateMark(change);
}

void SurveyViews::updateTraceViews(SurveyChange change)
{
    if (change.has(SurveyChange::Replaced)) {
        traces.showSurvey();
    } else if (change.has(SurveyChange::Geometry)) {
        // The geometry dialog may have removed shots: one panel per set.
        traces.createPanels();
        traces.applySettings();
        traces.showFirstShot();
    } else if (change.has(SurveyChange::Grid)) {
        traces.showFirstShot();
    }
    if (change.has(SurveyChange::Results))
        traces.showComputedTimes();
    else if (change.has(SurveyChange::Geometry | SurveyChange::Grid | SurveyChange::Model))
        // The computed times went with the results.
        traces.redrawTravelTimes();
    if (change.has(SurveyChange::Picks))
        traces.showPicks();
    if (change.reshapes())
        traces.updateComputedTimesBox();
}

void SurveyViews::updateSection(SurveyChange change)
{
    if (change.has(SurveyChange::Replaced)) {
        section.attach(&document, refraction);
        section.fitPaletteToVelocities();
        section.placeBarHandles();
    }
    if (!sectionCanBeDrawn(document)) {
        // Nothing of a section that the survey no longer has stays on screen
        // or reaches a picture. Only a change that reshapes the survey can
        // take its results: a pick on a survey without any renders nothing.
        if (change.reshapes())
            section.dropSection();
    } else if (change.has(SurveyChange::Results)) {
        section.showInversionResults();
        section.buildLayerArrays();
    } else if (change.has(SurveyChange::Replaced)) {
        section.showOpenedResults();
    }
    if (change.has(SurveyChange::Replaced | SurveyChange::Geometry | SurveyChange::Refraction |
                   SurveyChange::RefractionRun)) {
        section.setRefraction(refraction);
        // The refractor drawn belongs to the data as they were.
        section.setRefractionShown(false);
    }
    if (change.has(SurveyChange::Title))
        // The scene holds the title line: rebuilt now, whichever tab is in front.
        section.redrawWithGrid();
}

void SurveyViews::updateStates(SurveyChange change, int tabBefore)
{
    if (!change.reshapes()) {
        // Picks the picker made, as a hand pick does, give the travel-time
        // curves something to show.
        if (change.has(SurveyChange::Picks) && document.hasPicks())
            states.openTab(1);
        else
            states.refresh();
        return;
    }
    const bool shots = !document.traceSets.empty();
    states.surveyChanged(shots || !document.ttArray.empty());
    // Travel times without shots are shown even before anything is picked.
    if (!shots)
        states.openTab(1);
    int tab = tabBefore;
    if (change.has(SurveyChange::Replaced))
        tab = shots ? 0 : 1;
    if (change.has(SurveyChange::Results) && sectionCanBeDrawn(document)) {
        states.openTab(2);
        tab = 2;
    }
    states.tabShown(traces.showEnabledTab(tab));
    // The first shot is on show again; the stepping follows it.
    if (!change.has(SurveyChange::Replaced) &&
        change.has(SurveyChange::Geometry | SurveyChange::Grid))
        states.firstShotShown();
}

void SurveyViews::updateMark(SurveyChange change)
{
    bool modified = document.modified;
    if (change.has(SurveyChange::Saved) || (change.has(SurveyChange::Replaced) && !change.edits()))
        modified = false;
    else if (change.edits())
        modified = true;
    document.modified = modified;
    showTitle(modified);
}
