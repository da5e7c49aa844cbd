#pragma once
// What the window's controllers may ask of the window itself, and the survey
// members they share. The window builds one of each and hands every
// controller a reference; neither outlives the window.

#include "surveychange.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

class ActionStates;
class AppPrompts;
class QObject;
class QWidget;
class TomoDocument;
class WorkFolder;
struct refractionDataStructure;

struct WindowHost {
    QWidget* window = nullptr; // parent of the commands' dialogs
    // Every file name and message box the commands ask for goes through it.
    AppPrompts* prompts = nullptr;
    // The one writer of the action states: the commands report to it what
    // changed, and it decides what can be used.
    ActionStates* states = nullptr;
    // Where every command ends: what it changed of the survey, said once;
    // the views, the action states, the title and the modified mark follow
    // (SurveyViews::update). An empty change only shows the title again.
    std::function<void(SurveyChange)> surveyChanged;
    // Before the survey or its refraction data are replaced: the views drop
    // their pointers and the old section (SurveyViews::letGo).
    std::function<void()> letGoOfSurvey;
    // The question before a modified survey is replaced: true to go on.
    std::function<bool()> askToSaveChanges;
    // The Save Project As command as the user runs it: true when saved.
    std::function<bool()> saveProjectAs;
    // The folder the file dialogs start in, and the one chosen last.
    std::function<std::string()> readHistory;
    std::function<void(const std::string&)> saveHistory;
    // Writes the settings file; a failure goes to the log.
    std::function<void()> storeSettings;
    // The section tab in front, with its rules.
    std::function<void()> bringSectionForward;
    // The progress dialog's Stop reaches the window's stop slot.
    std::function<void(QObject* progress)> connectStop;
    // An exception that escaped a command, in an "Error occured" box.
    std::function<void(const std::exception&)> showError;
    // The memory a new grid may take, in bytes; empty: the grid dialog's own
    // measure, the machine's free memory (availableMemory). Tests set a limit.
    std::function<double()> freeMemory;
};

// The survey members of the window that the survey and project commands
// replace together.
struct SurveyState {
    TomoDocument& document;
    refractionDataStructure*& refractionData;
    int& currentShot;
    bool& projectIsOpen;
    std::string& projectFile;
    // The unpacked files of the open project; goes with the project.
    std::unique_ptr<WorkFolder>& projectFolder;
};
