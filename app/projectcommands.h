#pragma once
// The project commands: Save Project, Save Project As, Open Project, the
// question before a modified survey is replaced or closed, and the window's
// part of an open. The writer and the reader run on a worker thread while
// the GUI thread shows their log dialog. The reader builds the new survey
// apart, so the views keep showing the current one meanwhile; it replaces
// the current one only after the thread is joined, and only when it opened.
//
// Owns nothing: the survey members, the palettes and the work folder are the
// window's. Needs the log, the section display (the palettes and contours an
// open resets) and the window's own operations; each command ends by saying
// what it changed (host.surveyChanged).

#include "windowhost.h"

#include <functional>
#include <memory>
#include <string>

struct ColorPaletteList;
class Logger;
class QWidget;
class SectionDisplay;
class TomoDocument;
class WorkFolder;
struct refractionDataStructure;

class ProjectCommands
{
public:
    struct State : SurveyState {
        ColorPaletteList& palettes;
        const std::string& workFolder;
    };

    ProjectCommands(State state, Logger*& logger, SectionDisplay& section, const WindowHost& host);

    // The question before a modified survey is replaced or closed: true to go
    // on (Discard, or Save after a save that succeeded).
    bool askToSaveChanges();
    // True when the project was saved (and is now the open project).
    bool saveAs();
    void save();
    void load();
    // Opens a project file: the survey, its grid, palettes and refraction
    // data replace the window's, and the views are rebuilt. A project that
    // cannot be opened is reported and leaves the window as it was (false).
    // Refraction data reset at the open are reported after the swap.
    bool open(const std::string& path);
    // The section title dialog; the title is saved with the project.
    void setTitle();

private:
    // Runs the project writer on a worker thread behind its log dialog; a
    // failure's reason is kept in lastSaveFailure and logged.
    bool writeProject(const std::string& file);

    State state;
    TomoDocument& document;
    Logger*& logger;
    SectionDisplay& section;
    const WindowHost& host;
    // Why the last save failed, for the message that tells it.
    std::string lastSaveFailure;
};
