#pragma once
// The one writer of the window's action states: which commands, menus and
// tabs can be used (the zoom buttons follow their actions by themselves),
// and the check states the rules keep. Every state is decided in apply()
// from the survey's state and the view's state; the controllers report what
// changed (a survey loaded, a tab in front, a zoom step, ...) and never
// enable or disable an action themselves.
//
// Owns the part of the view's state that only the rules need (the tab whose
// rules are in force, what a step left behind until the next rules); reads
// the rest (the document, the refraction data, the settings, the zoom steps,
// the section's flags) when it applies. Not the zoom buttons' default action,
// nor the check states that commands set (the section's layers, rays and
// markers), nor the boxes the trace display keeps.

#include <cstddef>
#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QTabWidget;
class TomoDocument;
struct AppSettings;
struct refractionDataStructure;

class ActionStates
{
public:
    // No tab's rules in force: a survey just read or imported, until a tab
    // is shown.
    static constexpr int NoTab = -1;

    // What the rules read of the survey.
    struct Survey {
        size_t traceSets = 0;
        bool grid = false;
        bool results = false; // a section can be drawn (sectionCanBeDrawn)
        bool rayPaths = false;
        // The first refractor of the refraction results has depths.
        bool refractionDepths = false;
    };
    // Next and Prev: by the tab's rules, or as a later step left them until
    // the next rules.
    enum class Stepping {
        ByRules,
        // The settings' choice: with the single-shot view only, also without
        // a survey.
        AfterSettings,
        // The first shot shown again after the geometry or the grid: also
        // enabled with more than one shot.
        AfterFirstShot,
    };
    // One zoom pair (horizontal or time) as the rules see it.
    struct Zoom {
        int steps = 0;
        // A step in since the rules: both actions of the pair usable.
        bool zoomedIn = false;
        // The last step was out: back at the recorded size (steps 0), the
        // zoom out has nothing left to undo.
        bool zoomedOut = false;
    };
    struct View {
        bool loaded = false; // a survey is on show
        int tab = NoTab;     // the tab whose rules are in force
        // The travel-time tab has something to show: the survey's picks when
        // it last changed, a pick added since, or imported times.
        bool timesTab = false;
        // The section tab shows an inversion's section even without results.
        bool sectionTab = false;
        Stepping stepping = Stepping::ByRules;
        Zoom horizontal;
        Zoom time;
        // The settings.
        bool showAllTraces = false;
        bool fillWiggle = true;
        // The section view's flags, which their toggles show.
        bool scalarBar = false;
        bool gridLines = false;
        bool title = false;
        bool refraction = false;
    };
    struct Inputs {
        Survey survey;
        View view;
    };

    // The form's menus, actions, tabs and boxes whose states the rules
    // decide. The File menu's New, Load Project, Import, Settings and Exit
    // and the Help menu are always usable, as the form makes them.
    struct Widgets {
        QMenu* projectMenu;
        QMenu* processingMenu;
        QMenu* tracesMenu;
        QMenu* viewMenu;
        QMenu* exportMenu;
        QMenu* gradientMenu;
        QMenu* markerMenu;
        // Project and Processing.
        QAction* geometry;
        QAction* grid;
        QAction* geography;
        QAction* setTitle;
        QAction* model;
        QAction* inversion;
        QAction* refraction;
        // File and Export.
        QAction* save;
        QAction* saveAs;
        QAction* exportTimes;
        QAction* profileKml;
        QAction* griddedData;
        QAction* lineKml;
        QAction* images;
        QAction* odt;
        QAction* pdf;
        QAction* screenshot;
        // Traces.
        QAction* nextShot;
        QAction* previousShot;
        QAction* autoPick;
        QAction* daZo;
        QAction* filter;
        QAction* agc;
        QAction* fillWiggle;
        // View.
        QAction* profile;
        QAction* verticalGradient;
        QAction* laplacian;
        QAction* density;
        QAction* rays;
        QAction* showRefraction;
        QAction* contours;
        QAction* scalarBar;
        QAction* gridLines;
        QAction* title;
        QAction* palette;
        QAction* resetView;
        QAction* smallMarkers;
        QAction* normalMarkers;
        QAction* largeMarkers;
        // The trace zoom; its buttons follow these actions by themselves.
        QAction* zoomIn;
        QAction* zoomOut;
        QAction* zoomTimeIn;
        QAction* zoomTimeOut;
        // Traces (0), travel times (1), section (2), and the computed times
        // box of the traces tab.
        QTabWidget* tabs;
        QCheckBox* simulatedBox;
    };
    // Where apply() reads what this class does not keep.
    struct Sources {
        const TomoDocument& document;
        refractionDataStructure* const& refraction;
        const AppSettings& settings;
        const int& horizontalZoomSteps;
        const int& timeZoomSteps;
        // Fills the section view's flags of View.
        std::function<void(View&)> sectionFlags;
    };

    ActionStates(Widgets widgets, Sources sources);

    static Survey surveyOf(const TomoDocument& document, const refractionDataStructure* refraction);
    // The inputs as they stand.
    Inputs inputs() const;
    // Computes every state from `in` and writes it. A tab's enabled state is
    // written only when it changes: the tab bar moves off the tab in front
    // when that one is disabled.
    void apply(const Inputs& in);
    void refresh() { apply(inputs()); }

    // ---- Reports ----
    // The survey was replaced or changed (its grid, model or results);
    // loaded: a survey is on show. No tab's rules are in force until the
    // next tabShown.
    void surveyChanged(bool loaded);
    // The rules of tab `index` (0 to 2; any other index changes nothing).
    void tabShown(int index);
    // Tab 1 (travel times) or 2 (section) has something to show.
    void openTab(int index);
    // A zoom step of the time or the horizontal pair was taken.
    void zoomStepped(bool time, bool in);
    // The Settings command applied its choices.
    void settingsChanged();
    // The first shot is on show again after the geometry or the grid changed.
    void firstShotShown();

private:
    Widgets w;
    Sources src;
    View view;
};
