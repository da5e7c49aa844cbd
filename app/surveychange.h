#pragma once
// What a command changed of the survey, said once when the command ends.
// SurveyViews::update brings every view, the action states, the title and the
// modified mark up to date from it; a command never does any of that itself.

#include <cstdint>

struct SurveyChange {
    enum Flag : uint32_t {
        // A new survey (New, Import, Load Project). Alone it is the survey as
        // its files give it: not modified.
        Replaced = 1u << 0,
        // Shots, spreads or trace sets, as the user agreed to them. With
        // Replaced: the geometry New or Import read was edited.
        Geometry = 1u << 1,
        Grid = 1u << 2,       // a new grid
        Model = 1u << 3,      // a new starting model on the grid
        Results = 1u << 4,    // an inversion's results
        Picks = 1u << 5,      // measured times, by hand or by the picker
        Traces = 1u << 6,     // processed samples of the traces
        Refraction = 1u << 7, // the refraction data, changed by the user
        // The refraction dialog ran, whether or not it changed anything: the
        // refractor drawn goes off until asked for again.
        RefractionRun = 1u << 8,
        Title = 1u << 9,
        Palettes = 1u << 10,
        Reference = 1u << 11, // the geographic reference
        // Written whole to the project file: the modified mark goes.
        Saved = 1u << 12,
    };

    uint32_t flags = 0;

    SurveyChange() = default;
    SurveyChange(uint32_t f) : flags(f) {}

    bool has(uint32_t f) const { return (flags & f) != 0; }
    SurveyChange& operator|=(uint32_t f)
    {
        flags |= f;
        return *this;
    }

    // Work of the user's that a save would keep and a replacement would lose.
    bool edits() const
    {
        return has(Geometry | Grid | Model | Results | Picks | Traces | Refraction | Title |
                   Palettes | Reference);
    }
    // The survey the views show is another one, or another on the same line:
    // the tabs and the rules of the one in front are decided again.
    bool reshapes() const { return has(Replaced | Geometry | Grid | Model | Results); }
};
