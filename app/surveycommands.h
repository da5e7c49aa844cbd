#pragma once
// The survey commands: New (the shot files), Import (a travel-time file),
// the geometry, the grid, the initial velocity model, the inversion and the
// travel-time export.
//
// Owns nothing: the survey members and the stop flag are the window's. Needs
// the log and the window's own operations; each command ends by saying what
// it changed (host.surveyChanged), and the views follow from there.

#include "rawtrace.h"
#include "windowhost.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class Grid;
class Logger;
class QObject;
class QWidget;
class TomoDocument;
struct refractionDataStructure;

// The readers' notes, one line each after the name of its file (the path as
// the loader was given it, with native separators).
QString readerNotesText(const std::vector<SeismicFileReport>& reports);

class SurveyCommands
{
public:
    SurveyCommands(SurveyState state, bool& stopRequested, Logger*& logger, const WindowHost& host);

    void newSurvey();
    // The shot file dialog and the loading of the chosen files into a new
    // document, which replaces the survey. Every chosen file is read
    // before the survey is touched; when some cannot be, one box names each
    // with its reason and asks whether to go on with the others. False when
    // no file was chosen, none could be read or the user did not go on, and
    // the survey then stays as it was. The readers' notes on the files read
    // (readerNotesText) go to *notes, for the caller to show once the survey
    // is built, unless that box showed them; without notes they are shown
    // at once.
    bool loadShots(QString* notes = nullptr);
    // The box of the readers' notes on the files read, when there are any.
    void showReaderNotes(const QString& notes);
    void importTravelTimes();
    // What a run of the grid step changed.
    struct GridStep {
        // The geometry dialog's lists replaced the document's: OK with a
        // change, and the reset of the refraction work, when there was
        // any, agreed to.
        bool geometryChanged = false;
        // A new grid replaced the old one.
        bool gridBuilt = false;
    };
    // The geometry dialog (askGeometry), the geometry check, the grid dialog
    // and the grid. The geometry dialog's OK takes its lists only when they
    // differ from the document's; when they do and the refraction data hold
    // assignments or results, the user is asked first, and No ends the step
    // as Cancel does. A geometry taken drops the tomography results, whatever
    // the grid dialog then does. The grid dialog proposes the current grid's
    // cell size and depth, or a quarter of the receiver spacing and half the
    // line when there is no grid, and refuses a grid larger than the free
    // memory (host.freeMemory when set). OK on values that build the grid in
    // use (its columns and rows, cell side and nodes per side, over the
    // profile it was built on) builds nothing. A grid that cannot be built
    // leaves the old one in place. Returns the document's grid; *step says
    // what changed, for the caller to say. Nothing on screen follows here.
    Grid* generateGrid(bool askGeometry, GridStep* step = nullptr);
    // Geometry: the grid step with the geometry dialog. A changed geometry
    // resets the refraction data and their results; an unchanged one keeps
    // them.
    void editGeometry();
    // Grid: the grid step without the geometry dialog. Cancel, or OK on the
    // grid in use, changes nothing, the modified mark and the shot on show
    // included. A failure after a new grid was built is said as a change,
    // then thrown on.
    void editGrid();
    void defineModel();
    void runInversion();
    void exportTravelTimes();

private:
    // The views let go, then the document, its refraction data and project
    // file are replaced.
    void replaceSurvey(TomoDocument&& loaded);
    // Whether the user lets the refraction data go: true at once when they
    // hold no assignment and no result.
    bool mayResetRefraction();

    SurveyState state;
    TomoDocument& document;
    bool& stopRequested;
    Logger*& logger;
    const WindowHost& host;
};
