#pragma once
// Where every command of the window ends: the one order in which the trace
// views, the section, the action states, the title and the modified mark
// follow a change of the survey. A command changes the document, then says
// once what changed (update); a command that replaces the survey or its
// refraction data first lets the views go of them (letGo), so that nothing
// draws a survey that is going.
//
// Owns nothing. Needs the window's survey members, its two displays (which
// stay the only writers of their views), its action states, and the window's
// title, which shows the modified mark.

#include "surveychange.h"

#include <functional>

class ActionStates;
class SectionDisplay;
class TomoDocument;
class TraceDisplay;
struct refractionDataStructure;

// The section and its pictures exist only for a survey with results; a grid
// alone, a starting model or a survey whose results were dropped has none.
bool sectionCanBeDrawn(const TomoDocument& document);

class SurveyViews
{
public:
    SurveyViews(TomoDocument& document, refractionDataStructure*& refraction, TraceDisplay& traces,
                SectionDisplay& section, ActionStates& states,
                std::function<void(bool modified)> showTitle);

    // The views drop their pointers to the survey and its refraction data,
    // and the old section leaves the section view, before they are replaced.
    void letGo();
    // Everything on screen follows `change`, in this order: the trace views
    // with the computed times box, the section, the action states with the
    // tab in front, then the modified mark and the title.
    void update(SurveyChange change);

private:
    void updateTraceViews(SurveyChange change);
    void updateSection(SurveyChange change);
    void updateStates(SurveyChange change, int tabBefore);
    void updateMark(SurveyChange change);

    TomoDocument& document;
    refractionDataStructure*& refraction;
    TraceDisplay& traces;
    SectionDisplay& section;
    ActionStates& states;
    std::function<void(bool)> showTitle;
};
