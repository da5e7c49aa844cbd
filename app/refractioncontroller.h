#pragma once
// The Refraction command: the layered refraction analysis dialog on the
// window's survey and refraction data; the command ends by saying what
// changed (host.surveyChanged), and the section and "Show refraction" follow.
//
// Owns nothing: the survey and the refraction data are the window's. Needs
// the log and the window's own operations.

#include "windowhost.h"

#include <exception>
#include <functional>

class Logger;
class TomoDocument;
struct refractionDataStructure;

class RefractionController
{
public:
    // Runs the dialog modally on the data; true when the user changed them
    // (layers, Enabled switches or a build).
    using DialogRunner = std::function<bool(TomoDocument&, refractionDataStructure&, Logger*)>;

    // The window's survey, its refraction data pointer (owned by the window,
    // created here when missing), its log, and the window's operations (where
    // the command ends, the error box for an exception that escapes it).
    RefractionController(TomoDocument& document, refractionDataStructure*& data, Logger*& logger,
                         const WindowHost& host);

    // Everything after the command's log line.
    void run();

    // The real dialog unless a test puts another one in.
    DialogRunner runDialog;

private:
    void runSteps();
    // A structure that does not fit the survey is reset, with one warning;
    // true when it was.
    bool prepareData();

    TomoDocument& document;
    refractionDataStructure*& data;
    Logger*& logger;
    const WindowHost& host;
};
