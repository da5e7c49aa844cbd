/*
 * Opens a saved survey project: the archive is extracted into a fresh work folder, then
 * tomodoc.xml, grid.xml, traces.xml, palettes.xml and, when present, refraction.xml are read in
 * that order, and the shot files that traces.xml names are reloaded from the folder. Each loader
 * reads into locals, checks lists and counts against each other (often from an XmlOutline pass
 * before cereal parses a value), and moves the results into its outputs only on success. The order
 * matters: the grid checks use the survey just read, the shots need the trace lists, and the
 * refraction data are fitted against the loaded survey. Fatal problems keep their first reason in
 * failure through noteFailure. Palette and refraction problems only warn. The two thread entries
 * run a load under runGuarded, drop the work folder on failure and hand it over on success.
 */
#include "load_project.h"

#include "grid.h"
#include "logger.h"
#include "palettefile.h"
#include "refractiondatastructure.h"
#include "save_project.h"
#include "splitstring.h"
#include "surveyrules.h"
#include "tomodocument.h"
#include "workfolder.h"
#include "xmlarchive.h"
#include "xmlstream.h"

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>

namespace
{
// Reads an element that older files may lack. A missing one takes its
// default with a message; a present one that cannot be read fails the file:
// cereal would stay inside it, and every later element would look missing.
template <typename T>
bool readOptional(cereal::XMLInputArchive& archive, const std::vector<std::string>& names,
                  const char* name, T& value, const char* message)
{
    // Present: read directly, so an unreadable value throws out of the read and fails the whole
    // file instead of being defaulted.
    if (contains(names, name)) {
        readValue(archive, name, value);
        return true;
    }
    // Absent, so the lookup throws before it enters anything; its text says
    // which element was missing.
    try {
        // The read is tried only so that cereal's exception text, naming the missing element, can
        // be printed with the message.
        readValue(archive, name, value);
    } catch (const cereal::Exception& e) {
        // A null message keeps the absence silent, as the title's is.
        if (message)
            std::cerr << e.what() << message << std::endl;
    }
    // False tells the caller the element was absent, so it can apply its own default
    // (geoCoord_isSet forced false, info_density set to one value).
    return false;
}

void logError(const TomoDocument* document, const std::string& text)
{
    // Level 1 goes to the document's logger; with no document or no logger the text goes to stderr
    // instead.
    if (document && document->logger)
        document->logger->writeLog(text, 1);
    else
        std::cerr << text << std::endl;
}

// The number of cells grid.xml beside path holds velocities for (0 when
// there is none): the bound of info_density, which tomodoc.xml holds.
uint64_t gridCellsBeside(const std::string& path)
{
    // The directory part keeps its trailing slash: "/w/tomodoc.xml" gives "/w/grid.xml". A path
    // without a slash gives a bare "grid.xml".
    const auto slash = path.find_last_of('/');
    XmlPullReader xml((slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                      "grid.xml");
    uint64_t cells = 0;
    bool inside = false;
    // Depth 2 is a child of the root, so only the direct children of its "velocities" element are
    // counted. A read error or the end of the file returns the count reached so far.
    for (;;) {
        const XmlPullReader::Event event = xml.next();
        if (event == XmlPullReader::Error || event == XmlPullReader::EndOfDocument)
            return cells;
        if (event == XmlPullReader::StartElement) {
            if (xml.depth() == 2)
                inside = xml.name() == "velocities";
            else if (xml.depth() == 3 && inside)
                ++cells;
        } else if (xml.depth() == 1 && inside) {
            // Back at depth 1 after velocities: the count is complete and the rest of grid.xml is
            // not read.
            return cells;
        }
    }
}

// The lists of tomodoc.xml against each other, before cereal reads a value:
// a record's time lists against its spread, info_density against the grid.
struct DocumentOutline {
    // One ttArray record as the outline sees it; spread stays UINT64_MAX when its index is missing
    // or unreadable.
    struct Record {
        uint64_t spread = UINT64_MAX;
        uint64_t measured = 0, computed = 0;
    };
    // The child count of each goephonesStringSet item, indexed by spread.
    std::vector<uint64_t> receivers; // per spread
    std::vector<Record> records;
    // The record whose children are being reported; it is filed when the record itself is
    // reported.
    Record current;
    uint64_t densities = 0;
    bool results = false;
    // With tomography results info_density holds a value per cell of the
    // grid beside it. Without, it may be left from an earlier grid of the
    // survey: then only a cap far above any grid the ray tracer can handle.
    uint64_t gridCells = 0;
    // 2^20 = 1,048,576 values.
    static constexpr uint64_t densityCap = uint64_t(1) << 20;

    // The callbacks capture this, so the DocumentOutline must outlive every use of the returned
    // XmlOutline, as the local in loadTomoDocument_XML does.
    XmlOutline outline()
    {
        XmlOutline o;
        o.element = [this](const std::vector<std::string>& path, size_t children,
                           const std::string& text) {
            // path[0] is the top-level element; size 2 is an item of that element, size 3 a field
            // of such an item.
            if (path[0] == "goephonesStringSet" && path.size() == 2)
                receivers.push_back(children);
            else if (path[0] == "info_density" && path.size() == 1)
                densities = children;
            else if (path[0] == "has_tomographic_info" && path.size() == 1)
                results = text == "true";
            else if (path[0] == "ttArray" && path.size() == 2) {
                // The code relies on a record's fields (size 3) being reported before the record
                // (size 2): they fill current, and the record's own call files it and starts
                // afresh.
                records.push_back(current);
                current = Record();
            } else if (path[0] == "ttArray" && path.size() == 3) {
                uint32_t spread = 0;
                // The index is parsed as 32 bits; text that does not parse leaves UINT64_MAX,
                // which the verdict skips.
                if (path[2] == "indexStesa")
                    current.spread = numberFault(text, spread).empty() ? spread : UINT64_MAX;
                else if (path[2] == "ttMisurati")
                    current.measured = children;
                else if (path[2] == "ttCalcolati")
                    current.computed = children;
            }
        };
        o.verdict = [this]() -> std::string {
            for (size_t i = 0; i < records.size(); ++i) {
                const Record& r = records[i];
                // Spread 0 with 24 receivers and a record holding 24 measured but 23 computed
                // times is refused here.
                if (r.spread >= receivers.size())
                    continue; // told, with the spread's number, once the file is read
                if (r.measured != receivers[r.spread] || r.computed != receivers[r.spread])
                    return "record " + std::to_string(i) +
                           " has times for another number of receivers than its spread";
            }
            // With results, 600 grid cells allow at most 600 densities. Without results they allow
            // up to 1,048,576. With results and no grid the bound is 1, the one value a missing
            // info_density is given.
            const uint64_t bound =
                results ? std::max<uint64_t>(gridCells, 1) : std::max(gridCells, densityCap);
            if (densities > bound)
                return "info_density holds " + std::to_string(densities) +
                       " values for a grid of " + std::to_string(gridCells) + " cells";
            return {};
        };
        return o;
    }
};

// Reads a sequence of flags that must each be written "true" or "false";
// cereal's own reading takes anything else for false.
std::vector<bool> readFlags(cereal::XMLInputArchive& archive, const char* name)
{
    // Walks the sequence by hand, reading each item as text, because cereal's bool reading cannot
    // refuse bad text.
    archive.setNextName(name);
    archive.startNode();
    size_t count = 0;
    archive.loadSize(count);
    std::vector<bool> flags;
    flags.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string text;
        archive(text);
        // The throw leaves the read callback, so grid.xml as a whole is refused.
        if (text != "true" && text != "false")
            throw std::runtime_error(std::string(name) + " " + std::to_string(i) + " is \"" + text +
                                     "\", neither true nor false");
        flags.push_back(text == "true");
    }
    archive.finishNode();
    return flags;
}

// The archive reads any other text of a bool as false without a word: the
// "enabled" flags are looked at as the file has them.
std::string enabledFlagsProblem(const std::string& path)
{
    // Looks at every element of the file; only the literal text of each "enabled" end is tested.
    XmlPullReader xml(path);
    for (;;) {
        switch (xml.next()) {
        case XmlPullReader::EndElement:
            if (xml.name() == "enabled" && xml.text() != "true" && xml.text() != "false")
                return "a shot's enabled flag is \"" + xml.text() + "\", neither true nor false";
            break;
        case XmlPullReader::StartElement:
            break;
        default:
            // The end of the file, or a read error, finds no problem here.
            return {};
        }
    }
}

// The grid's edges join nodes up to its whole extent apart, and an edge's
// weight is its length times the cell's slowness: both must stay finite.
std::string gridWeightsProblem(const TomoDocument& document, uint32_t rows, uint32_t columns,
                               double side, const std::vector<double>& slowness)
{
    // The largest absolute x or z of any receiver or shot position, starting from 0.
    double elevation = 0.0;
    for (const std::vector<Point2D>& spread : document.goephonesStringSet)
        for (const Point2D& p : spread)
            elevation = std::max({elevation, std::abs(p.x), std::abs(p.z)});
    for (const TravelTime& t : document.ttArray)
        elevation = std::max({elevation, std::abs(t.shotPos2d.x), std::abs(t.shotPos2d.z)});
    // With 50 rows, 100 columns, side 2 m and 300 m of elevation: (50 + 100 + 2) * 2 + 600 = 904.
    const double extent = (double(rows) + double(columns) + 2.0) * side + 2.0 * elevation;
    double slowest = 0.0;
    for (double s : slowness)
        slowest = std::max(slowest, s);
    // Far below the largest double, so that squares and sums of lengths and
    // the weights all stay finite.
    const double limit = 1e150;
    // Written as negated "less than" tests so that a NaN extent or product is refused too.
    if (!(extent < limit) || !(extent * slowest < limit)) {
        std::ostringstream text;
        text << "cells of aLato " << side << " m give edge travel times that are not finite";
        return text.str();
    }
    return {};
}

} // namespace

// What "traces.xml" says about the shot files.
struct projectReader::SavedTraces {
    // The shot files for one-polarity loading, and the two polarity lists with one position each.
    std::vector<std::string> filenames, filenamesDX, filenamesSX;
    std::vector<double> shotPos;
    // NotLoaded until readTraces sets it from wave_type, or to Ordinary for older files.
    int waveType = Trace::NotLoaded;
    // One set per shot; only the traces' filtered samples are filled.
    std::vector<TraceSet> sets;
};

projectReader::projectReader(QObject* parent) : QObject(parent) {}

// Only the first reason is kept, so later generic reasons do not hide it. The 1 lets callers
// return it as their failure code.
int projectReader::noteFailure(const std::string& reason)
{
    if (failure.empty())
        failure = reason;
    return 1;
}
projectReader::~projectReader() = default;

std::unique_ptr<WorkFolder> projectReader::takeWorkFolder()
{
    return std::move(folder);
}

// Removes the folder from disk before releasing it, so a failed open leaves nothing behind.
void projectReader::dropWorkFolder()
{
    if (folder)
        folder->remove();
    folder.reset();
}

// Everything is read into a local document and copied member by member only after every check
// passes, so a refused file leaves *document as it was.
int projectReader::loadTomoDocument_XML(std::string path, TomoDocument* document)
{
    TomoDocument read;
    DocumentOutline lists;
    // Set before the outline is built, because its verdict compares info_density against it.
    lists.gridCells = gridCellsBeside(path);
    const XmlOutline outline = lists.outline();
    std::string reason;
    const int result = readXmlArchive(
        path, "TomoDocument",
        [&](cereal::XMLInputArchive& archive) {
            // The names are taken before any read moves the archive on; readOptional's presence
            // test depends on them.
            const std::vector<std::string> names = childNames(archive);
            // These two are required: a missing one throws and fails the file.
            readValue(archive, "goephonesStringSet", read.goephonesStringSet);
            readValue(archive, "ttArray", read.ttArray);
            readOptional(archive, names, "has_tomographic_info", read.has_tomographic_info,
                         "Flag [has_tomographic_info] unknown. Set to FALSE by default.");
            const bool hasReference = readOptional(archive, names, "geoCoord", read.geoCoord,
                                                   "Variable [geoCoord] unknown. Set to  default.");
            readOptional(archive, names, "geoCoord_isSet", read.geoCoord_isSet,
                         "Variable [geoCoord_isSet] unknown. Set to  default.");
            // Without coordinates a reference never counts as set, whatever geoCoord_isSet says.
            if (!hasReference)
                read.geoCoord_isSet = false;
            readOptional(archive, names, "RMSE_tomography", read.RMSE_tomography,
                         "Variable [RMSE_tomography] unknown. Set to  default.");
            if (!readOptional(archive, names, "info_density", read.info_density,
                              "Variable [info_density] unknown. Set to  default."))
                read.info_density.assign(1, 1.0);
            readOptional(archive, names, "title", read.title, nullptr);

            // Records that point past the spreads, whose time lists do not match
            // their spread, or positions and times that are not numbers would
            // crash the views and the ray tracer, or lose the grid.
            const std::string problem = surveyProblem(read.goephonesStringSet, read.ttArray);
            if (!problem.empty())
                throw std::runtime_error(problem);
        },
        AfterRead::Delete, &outline, &reason);
    // reason is filled by readXmlArchive; the file's name is put in front of it.
    if (result != 0)
        return noteFailure("tomodoc.xml: " + reason);
    document->goephonesStringSet = std::move(read.goephonesStringSet);
    document->ttArray = std::move(read.ttArray);
    document->has_tomographic_info = read.has_tomographic_info;
    document->geoCoord = read.geoCoord;
    document->geoCoord_isSet = read.geoCoord_isSet;
    document->RMSE_tomography = read.RMSE_tomography;
    document->info_density = std::move(read.info_density);
    document->title = std::move(read.title);
    return 0;
}

// Reads the grid's shape, slownesses and drawn-cell flags into locals; the outputs are written
// only when every count and value passes.
int projectReader::loadTomoDocumentGrid_XML(std::string path, const TomoDocument* document,
                                            Grid* grid, std::vector<double>* velocities,
                                            std::vector<bool>* toBeDraw)
{
    uint32_t righe = 0, col = 0, nV = 0;
    double aLato = 0.0;
    std::vector<double> slowness;
    std::vector<bool> covered;
    // The counts size the grid's allocations: the lists must match them
    // before a value is parsed.
    std::string rows, columns;
    uint64_t velocityCount = 0, flagCount = 0;
    XmlOutline outline;
    outline.element = [&](const std::vector<std::string>& names, size_t children,
                          const std::string& text) {
        // Only top-level elements of grid.xml count here.
        if (names.size() != 1)
            return;
        if (names[0] == "righe")
            rows = text;
        else if (names[0] == "col")
            columns = text;
        else if (names[0] == "velocities")
            velocityCount = children;
        else if (names[0] == "to_be_draw")
            flagCount = children;
    };
    outline.verdict = [&]() -> std::string {
        uint32_t r = 0, c = 0;
        std::string fault = numberFault(rows, r);
        if (!fault.empty())
            fault = "righe" + fault;
        else if (!(fault = numberFault(columns, c)).empty())
            fault = "col" + fault;
        if (!fault.empty())
            return velocityCount == 0 && flagCount == 0 ? "" : fault;
        // The product is taken in 64 bits, so large counts cannot wrap; 10 x 20 needs 200
        // velocities and 200 flags.
        if (uint64_t(r) * c != velocityCount || uint64_t(r) * c != flagCount)
            return std::to_string(r) + " x " + std::to_string(c) + " cells, but " +
                   std::to_string(velocityCount) + " velocities and " + std::to_string(flagCount) +
                   " to_be_draw";
        return {};
    };
    std::string reason;
    const int result = readXmlArchive(
        path, "Grid",
        [&](cereal::XMLInputArchive& archive) {
            readValue(archive, "righe", righe);
            readValue(archive, "col", col);
            readValue(archive, "nV", nV);
            readValue(archive, "aLato", aLato);
            readValue(archive, "velocities", slowness);
            covered = readFlags(archive, "to_be_draw");
            // All zero with no cells is a project without a grid; the outputs then get zeros and
            // empty lists.
            const bool empty = righe == 0 && col == 0 && nV == 0 && aLato == 0.0 &&
                               slowness.empty() && covered.empty();
            if (empty) {
                // Results need a grid: info_density and the ray paths are rebuilt from it when the
                // project opens.
                if (document->has_tomographic_info)
                    throw std::runtime_error("tomography results without a grid");
                return;
            }
            // The counts size the grid's allocations: nothing in them is trusted.
            const uint64_t cells = uint64_t(righe) * uint64_t(col);
            if (cells != slowness.size() || cells != covered.size())
                throw std::runtime_error(std::to_string(righe) + " x " + std::to_string(col) +
                                         " cells, but " + std::to_string(slowness.size()) +
                                         " velocities and " + std::to_string(covered.size()) +
                                         " to_be_draw");
            // nV must be 2 to 99, inclusive.
            if (nV < 2 || nV > 99)
                throw std::runtime_error("nV " + std::to_string(nV) + " outside 2 to 99");
            if (!std::isfinite(aLato) || aLato <= 0.0)
                throw std::runtime_error("aLato is not a positive length");
            for (double s : slowness)
                if (!std::isfinite(s) || s <= 0.0)
                    throw std::runtime_error("a cell's slowness is not a positive number");
            // Needs the survey already loaded, because receiver and shot positions widen the
            // extent.
            const std::string weights = gridWeightsProblem(*document, righe, col, aLato, slowness);
            if (!weights.empty())
                throw std::runtime_error(weights);
        },
        AfterRead::Delete, &outline, &reason);
    if (result != 0)
        return noteFailure("grid.xml: " + reason);
    // Reached only on success; an empty grid sets righe to 0, which the opener takes as no grid.
    grid->righe = righe;
    grid->col = col;
    grid->nV = nV;
    grid->aLato = aLato;
    *velocities = std::move(slowness);
    *toBeDraw = std::move(covered);
    return 0;
}

// traces.xml in one pass through a fixed buffer: it holds every filtered
// sample of the survey, too much to hold as text and document besides.
// Named elements are found in any order, as cereal finds them; the items of
// a sequence are its child elements, whatever their names. Empty on
// success, else the reason.
std::string projectReader::readTraces(const std::string& path, SavedTraces& read)
{
    // The reader pulls events one at a time, so no whole-file text or tree is kept.
    XmlPullReader xml(path);
    std::string problem;
    // Keeps the first reason and returns false, so every helper can return fail(...) directly.
    const auto fail = [&](const std::string& why) {
        if (problem.empty())
            problem = why;
        return false;
    };
    // A leaf's start must be followed by its own end; any child inside it refuses the file.
    const auto expectEnd = [&]() {
        // After a leaf's start: its end, with the text.
        const XmlPullReader::Event event = xml.next();
        if (event == XmlPullReader::Error)
            return fail(xml.error());
        if (event != XmlPullReader::EndElement)
            return fail("<" + xml.name() + "> inside a value");
        return true;
    };
    // The items of the sequence just started, each handed to item().
    const auto items = [&](const auto& item) {
        for (;;) {
            const XmlPullReader::Event event = xml.next();
            if (event == XmlPullReader::EndElement)
                return true;
            if (event != XmlPullReader::StartElement)
                return fail(event == XmlPullReader::Error ? xml.error() : "the file ends early");
            if (!item())
                return false;
        }
    };
    // Each item's text is parsed as a double; what names the list in the fault.
    const auto doubles = [&](std::vector<double>& into, const std::string& what) {
        return items([&] {
            double value = 0.0;
            if (!expectEnd())
                return false;
            const std::string fault = numberFault(xml.text(), value);
            if (!fault.empty())
                return fail(what + fault);
            into.push_back(value);
            return true;
        });
    };
    const auto strings = [&](std::vector<std::string>& into) {
        return items([&] {
            if (!expectEnd())
                return false;
            into.push_back(xml.text());
            return true;
        });
    };

    // The first event must be the root's start; a reader error is reported in preference to the
    // generic reason.
    if (xml.next() != XmlPullReader::StartElement)
        return xml.error().empty() ? "no root element" : xml.error();
    // Named elements may appear once; traceSet repeats, once per shot.
    std::set<std::string> seen;
    bool ok = true;
    // ok turns false as soon as a helper fails, ending the walk with problem set.
    while (ok) {
        const XmlPullReader::Event event = xml.next();
        if (event == XmlPullReader::EndElement)
            break;
        if (event != XmlPullReader::StartElement) {
            fail(event == XmlPullReader::Error ? xml.error() : "the file ends early");
            break;
        }
        const std::string name = xml.name();
        if (name != "traceSet" && !seen.insert(name).second) {
            fail("<" + name + "> is there twice");
            break;
        }
        if (name == "filenames")
            ok = strings(read.filenames);
        else if (name == "filenames_DX")
            ok = strings(read.filenamesDX);
        else if (name == "filenames_SX")
            ok = strings(read.filenamesSX);
        else if (name == "shot_pos")
            ok = doubles(read.shotPos, "shot_pos");
        else if (name == "wave_type") {
            // The parse fault is recorded only when the end was found, so the first reason stays
            // the reader's.
            ok = expectEnd();
            int32_t type = 0;
            const std::string fault = numberFault(xml.text(), type);
            if (!fault.empty() && ok)
                ok = fail("wave_type" + fault);
            read.waveType = type;
        } else if (name == "traceSet") {
            read.sets.emplace_back();
            std::vector<Trace>& traces = read.sets.back().traces;
            // Each item of a traceSet is one trace; only its first "filtered" child is read, and
            // others, including a second "filtered", are skipped.
            ok = items([&] {
                // One trace: its "filtered" list, other children skipped.
                traces.emplace_back();
                bool filtered = false;
                return items([&] {
                    if (xml.name() != "filtered" || filtered)
                        return xml.skipElement() == XmlPullReader::EndElement || fail(xml.error());
                    filtered = true;
                    return doubles(traces.back().filtered, "a filtered trace");
                });
            });
        } else {
            // Unknown top-level elements are skipped whole.
            ok = xml.skipElement() == XmlPullReader::EndElement || fail(xml.error());
        }
    }
    // Anything after the root's end refuses the file.
    if (problem.empty() && xml.next() != XmlPullReader::EndOfDocument)
        fail(xml.error().empty() ? "more after the root element" : xml.error());
    if (!problem.empty())
        return problem;
    if (seen.count("filenames") == 0)
        return "no <filenames>";

    // Files older than 2019.1 hold neither the two-polarity lists nor the
    // wave type; what is present before the first missing one is kept.
    bool complete = true;
    // The names are checked in order, and from the first missing one on every list is cleared.
    // With filenames_DX and filenames_SX but no wave_type, both lists are kept and shot_pos is
    // cleared even if present.
    for (const char* name : {"filenames_DX", "filenames_SX", "wave_type", "shot_pos"}) {
        complete = complete && seen.count(name) != 0;
        if (complete)
            continue;
        if (std::strcmp(name, "filenames_DX") == 0)
            read.filenamesDX.clear();
        else if (std::strcmp(name, "filenames_SX") == 0)
            read.filenamesSX.clear();
        else if (std::strcmp(name, "shot_pos") == 0)
            read.shotPos.clear();
    }
    if (!complete) {
        std::cerr << "[No DX and SX filenames.] This is a project saved before version 2019.1"
                  << std::endl;
        // Files lacking any of these load as one-polarity shots.
        read.waveType = Trace::Ordinary;
    }
    const size_t found = read.sets.size();
    // shot_pos counts the shots when it was read, otherwise filenames does.
    const size_t shots = seen.count("shot_pos") ? read.shotPos.size() : read.filenames.size();
    // Missing sets are added empty and the list never shrinks: 10 shots with 7 sets get 3 empty
    // ones.
    read.sets.resize(std::max(found, shots));
    if (found < shots)
        std::cerr << "[No filtered traces] This is a project saved before version 2019.1"
                  << std::endl;
    return {};
}

int projectReader::loadTomoDocumentTraces_XML(std::string path, std::vector<std::string>* filenames,
                                              std::vector<std::string>* filenamesDX,
                                              std::vector<std::string>* filenamesSX,
                                              std::vector<double>* shotPos, int* waveType,
                                              std::vector<TraceSet>* savedSets)
{
    // The outputs are touched only after readTraces succeeds.
    SavedTraces read;
    const std::string problem = readTraces(path, read);
    if (!problem.empty()) {
        std::string reason;
        // readFailed turns the problem into the reason text, with the file's name.
        readFailed(path, "Traces", problem, &reason);
        return noteFailure("traces.xml: " + reason);
    }
    // Removed only after a successful read; a refused file stays in the work folder.
    std::remove(path.c_str());
    *filenames = std::move(read.filenames);
    *filenamesDX = std::move(read.filenamesDX);
    *filenamesSX = std::move(read.filenamesSX);
    *shotPos = std::move(read.shotPos);
    *waveType = read.waveType;
    *savedSets = std::move(read.sets);
    return 0;
}

int projectReader::loadPalettes_XML(std::string path, ColorPaletteList* palettes)
{
    // Read into a local list and appended only on success, so a damaged file adds nothing.
    std::vector<ColorPalette> read;
    std::string reason;
    const int result = readXmlArchive(
        path, "Palettes",
        [&](cereal::XMLInputArchive& archive) {
            // The count and the current palette are derived: the window
            // keeps its own.
            int32_t count = 0, current = 0;
            // Read and discarded, so that the archive moves on to the list.
            readValue(archive, "n_palettes", count);
            readValue(archive, "curr_palette", current);
            readElement(archive, "palettes", [&] {
                size_t n = 0;
                // The list's size comes from the file; each item is entered as an unnamed element
                // and read by loadPaletteRecord.
                archive.loadSize(n);
                read.resize(n);
                for (ColorPalette& palette : read)
                    readElement(archive, nullptr, [&] { loadPaletteRecord(palette, archive); });
            });
        },
        AfterRead::Delete, nullptr, &reason);
    // Colour scales are no reason to refuse the survey: whatever the damage,
    // the built-in palettes stay and the user is told.
    if (result != 0) {
        // A missing file and a damaged one are told apart for the warning.
        palettesWarning = "palettes.xml: " +
                          (QFileInfo::exists(QString::fromStdString(path))
                               ? reason
                               : std::string("the project holds no such file")) +
                          "; the user palettes were not loaded";
        // runLoad treats this result as a warning, not as a failed open.
        return result;
    }
    // The built-in palettes are in the window's list already.
    for (ColorPalette& palette : read)
        if (palette.is_editable)
            palettes->palettes.push_back(std::move(palette));
    return 0;
}

int projectReader::loadRefraction_XML(std::string path, refractionDataStructure* refraction)
{
    // A separate structure bound to the same document, so that the live data change only when
    // everything fits.
    refractionDataStructure read(refraction->document);
    std::string reason, badNumber;
    // Keep, because enabledFlagsProblem reads the same file again after the archive.
    const int result = readXmlArchive(
        path, "Refraction data",
        [&](cereal::XMLInputArchive& archive) {
            // A number that cannot be read is reset as an implausible one is.
            try {
                readValue(archive, "ttLayer", read.ttLayer);
                readValue(archive, "phnt_A", read.phnt_A);
                readValue(archive, "phnt_R", read.phnt_R);
                readValue(archive, "refractData", read.refractData);
            } catch (const ArchiveNumberError& e) {
                // Caught inside the callback, so the read succeeds and the bad number becomes a
                // reason to reset instead of failing the project.
                badNumber = e.what();
            }
        },
        AfterRead::Keep, nullptr, &reason);
    // Other read errors still fail the open.
    if (result != 0)
        return noteFailure("refraction.xml: " + reason);
    std::string problem;
    // The checks run in order and the first problem found is used: bad number, fit against the
    // survey, values, then the enabled flags.
    if (!badNumber.empty())
        problem = "refraction.xml: " + badNumber;
    else if (!refraction->document || !fitsDocument(read, *refraction->document))
        problem = "their records and stations do not fit the survey";
    else
        problem = refractionValuesProblem(read, *refraction->document);
    if (problem.empty())
        problem = enabledFlagsProblem(path);
    if (!problem.empty()) {
        // A mismatch resets the refraction data from the survey and warns; the project still
        // opens.
        logError(refraction->document, "The refraction data of the project do not fit its survey "
                                       "and are reset (" +
                                           problem + "): " + path);
        if (refraction->document)
            refraction->resetFromDocument();
        warnings.push_back(problem);
        return 0;
    }
    // Only when every check passed are the read members moved in.
    refraction->phnt_A = std::move(read.phnt_A);
    refraction->phnt_R = std::move(read.phnt_R);
    refraction->refractData = std::move(read.refractData);
    refraction->ttLayer = std::move(read.ttLayer);
    return 0;
}

// Returns 0 when the project opened, 3 for a shot file in an unread format, any other code for
// another failure.
int projectReader::loadProject(std::string projectFile, std::string tempRoot,
                               TomoDocument* document, Grid* grid, std::vector<double>* velocities,
                               std::vector<bool>* toBeDraw, refractionDataStructure* refraction,
                               ColorPaletteList* palettes)
{
    // Status reads 1 while loading, and every message from an earlier load is cleared first.
    status = 1;
    failure.clear();
    warnings.clear();
    palettesWarning.clear();
    shotNotes.clear();
    status =
        runLoad(projectFile, tempRoot, document, grid, velocities, toBeDraw, refraction, palettes);
    // Any failure removes the work folder, so a refused project leaves no extracted copy.
    if (status != 0)
        dropWorkFolder();
    // Either reason is kept only when no more exact one was noted earlier.
    if (status == 3)
        noteFailure("a shot file has a format the program does not read");
    else if (status != 0)
        noteFailure("the project cannot be read");
    return status;
}

// The steps run in order, and the first fatal one stops the load with its error signal. Palettes
// only warn, and refraction mismatches only reset.
int projectReader::runLoad(const std::string& projectFile, const std::string& tempRoot,
                           TomoDocument* document, Grid* grid, std::vector<double>* velocities,
                           std::vector<bool>* toBeDraw, refractionDataStructure* refraction,
                           ColorPaletteList* palettes)
{
    // What a killed save of this project left beside it; a running save
    // holds its temporary's lock, which keeps it.
    removeSaveLeftovers(projectFile);
    // The previous folder is released before unused work folders are removed and a fresh one is
    // made.
    folder.reset();
    removeUnusedWorkFolders(tempRoot);
    folder = WorkFolder::create(tempRoot);
    if (!folder) {
        std::cerr << "[ERROR] No temporary folder in " << tempRoot << std::endl;
        noteFailure("no temporary folder can be made in " + tempRoot);
        emit error_read_compressed();
        return 1;
    }
    const std::string dir = folder->path();

    if (read_ZIP(projectFile, dir) != 0) {
        std::cerr << "[ERROR] While extracting " << projectFile << std::endl;
        emit error_read_compressed();
        return 1;
    }
    emit read_compressed();

    // Without the survey, the grid or the shot list the project cannot be
    // opened: a later save would write the loss over the project.
    if (loadTomoDocument_XML(dir + "tomodoc.xml", document) != 0) {
        emit error_read_tomo_xml();
        return 1;
    }
    emit read_tomo_xml();

    // Needs the survey already read: the grid checks use its results flag and positions.
    if (loadTomoDocumentGrid_XML(dir + "grid.xml", document, grid, velocities, toBeDraw) != 0) {
        emit error_read_grid();
        return 1;
    }
    emit read_grid();

    SavedTraces saved;
    if (loadTomoDocumentTraces_XML(dir + "traces.xml", &saved.filenames, &saved.filenamesDX,
                                   &saved.filenamesSX, &saved.shotPos, &saved.waveType,
                                   &saved.sets) != 0) {
        emit error_read_traces();
        return 1;
    }
    emit read_traces();

    // The built-in palettes are enough to go on with; a damaged file is said
    // (palettesWarning).
    if (loadPalettes_XML(dir + "palettes.xml", palettes) != 0)
        emit error_read_palettes();
    else
        emit read_palettes();

    // Its own code, such as 3 for a format the program does not read, becomes the status.
    const int reloaded = reloadShots(dir, document, saved);
    if (reloaded != 0)
        return reloaded;

    const std::string refractionFile = dir + "refraction.xml";
    // refraction.xml is optional. Without a target structure the data are still checked, against a
    // throwaway structure.
    if (QFileInfo::exists(QString::fromStdString(refractionFile))) {
        refractionDataStructure unused(document);
        return loadRefraction_XML(refractionFile, refraction ? refraction : &unused);
    }
    return 0;
}

namespace
{
// The user knows a shot file by its name in the project, not by its copy in
// the work folder.
void nameInProject(std::vector<SeismicFileReport>& reports, const std::string& dir)
{
    // rfind(dir, 0) == 0 is a prefix test; only paths inside the work folder are shortened.
    for (SeismicFileReport& report : reports)
        if (report.path.rfind(dir, 0) == 0)
            report.path.erase(0, dir.size());
}

// ": " and the reader's reasons, or nothing when it gave none.
std::string readerReasons(const SeismicFileReport& report)
{
    // Notes "a" and "b" give ": a; b".
    std::string text;
    for (const std::string& note : report.notes)
        text += (text.empty() ? ": " : "; ") + note;
    return text;
}
} // namespace

void projectReader::keepShotNotes(std::vector<SeismicFileReport>& reports)
{
    // Only reports with notes are kept, moved into shotNotes for the caller.
    for (SeismicFileReport& report : reports)
        if (!report.notes.empty())
            shotNotes.push_back(std::move(report));
}

// Reloads the shot files extracted beside the project files and copies the saved filtered samples
// onto them. It fails when a name leaves the folder, the lists disagree, or a record names a
// missing trace set.
int projectReader::reloadShots(const std::string& dir, TomoDocument* document, SavedTraces& saved)
{
    // Names come from the file: each must be one of the files just extracted,
    // never a path that leads elsewhere (or to a device that blocks).
    for (const auto* names : {&saved.filenames, &saved.filenamesDX, &saved.filenamesSX})
        for (const std::string& name : *names) {
            const QFileInfo file(QString::fromStdString(dir + name));
            // The name must be plain and the entry a regular file that is not a symbolic link.
            if (!isPlainFileName(name) || !file.isFile() || file.isSymLink()) {
                std::cerr << "[ERROR] The project names a shot file it does not hold: " << name
                          << std::endl;
                return noteFailure("the project names a shot file it does not hold: " + name);
            }
        }

    if (saved.waveType == Trace::Ordinary) {
        QStringList files;
        for (const std::string& name : saved.filenames)
            files << QString::fromStdString(dir + name);
        std::vector<SeismicFileReport> reports;
        // All one-polarity files go in one call; on failure the last report describes the file
        // that failed.
        const int code = document->loadSeismicFiles(files, &reports);
        nameInProject(reports, dir);
        if (code != 0) {
            const SeismicFileReport& failed = reports.back();
            noteFailure(
                code == 3
                    ? "the shot file " + failed.path + " has a format the program does not read"
                    : "the shot file " + failed.path + " cannot be read" + readerReasons(failed));
            return code;
        }
        keepShotNotes(reports);
        // Copy the saved filtered samples where sets and traces match.
        const size_t sets = std::min(document->traceSets.size(), saved.sets.size());
        for (size_t i = 0; i < sets; ++i) {
            TraceSet& set = document->traceSets[i];
            std::vector<Trace>& from = saved.sets[i].traces;
            for (size_t j = 0; j < std::min(set.traces.size(), from.size()); ++j) {
                set.traces[j].filtered = std::move(from[j].filtered);
                // hasFiltered becomes true when any copied trace brought samples.
                set.hasFiltered = set.hasFiltered || !set.traces[j].filtered.empty();
            }
        }
    } else {
        // Each pair needs its SX name, its DX name and a position, so all three lists must have
        // one length.
        if (saved.filenamesSX.size() != saved.filenamesDX.size() ||
            saved.shotPos.size() != saved.filenamesDX.size()) {
            std::cerr << "[ERROR] The project's two-polarity file lists differ in length"
                      << std::endl;
            return noteFailure("the project's two-polarity file lists differ in length");
        }
        // No spread: the project's own records describe the shots.
        for (size_t i = 0; i < saved.filenamesDX.size(); ++i) {
            std::vector<SeismicFileReport> reports;
            // Each pair is loaded with its saved position and the constants shown.
            const int code = document->loadSeismicFilePair(
                dir + saved.filenamesSX[i], dir + saved.filenamesDX[i], saved.shotPos[i], DBL_MAX,
                INT_MAX, &reports);
            nameInProject(reports, dir);
            if (code != 0) {
                std::cerr << "[ERROR] Error while loading " << saved.filenamesSX[i] << " and "
                          << saved.filenamesDX[i] << std::endl;
                const SeismicFileReport& failed = reports.back();
                return noteFailure("the shot files " + saved.filenamesSX[i] + " and " +
                                   saved.filenamesDX[i] + " cannot be read (" + failed.path +
                                   readerReasons(failed) + ")");
            }
            keepShotNotes(reports);
        }
    }

    // Each record must name no trace set, or one that the reload produced.
    for (size_t i = 0; i < document->ttArray.size(); ++i) {
        const uint32_t set = document->ttArray[i].traceSetID;
        if (set != TravelTime::NoTraceSet && set >= document->traceSets.size()) {
            std::cerr << "[ERROR] Record " << i << " names trace set " << set << " of "
                      << document->traceSets.size() << std::endl;
            return noteFailure("record " + std::to_string(i) + " names trace set " +
                               std::to_string(set) + " of " +
                               std::to_string(document->traceSets.size()));
        }
    }
    return 0;
}

namespace
{
// Runs one open on the worker thread. An exception would end the program
// there: it ends the open instead, with status 1. Whatever the path, the
// log dialog is told to close at the end.
template <typename Open> void runGuarded(projectReader* reader, QObject* dialog, Open open)
{
    try {
        open();
    } catch (const std::exception& e) {
        std::cerr << "[ERROR] The project has not been opened: " << e.what() << std::endl;
        // The exception's text replaces any earlier reason; an unknown exception leaves failure as
        // it was.
        reader->failure = e.what();
        reader->status = 1;
    } catch (...) {
        reader->status = 1;
    }
    if (dialog)
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}
} // namespace

// Loads into objects the caller owns; on success the work folder stays in the reader for
// takeWorkFolder.
int loadProjectThreadEntry(projectReader* reader, std::string projectFile, std::string tempRoot,
                           TomoDocument* document, Grid* grid, std::vector<double>* velocities,
                           std::vector<bool>* toBeDraw, refractionDataStructure* refraction,
                           ColorPaletteList* palettes, QObject* dialog)
{
    // Stays 1 when loadProject throws before returning.
    int result = 1;
    runGuarded(reader, dialog, [&] {
        result = reader->loadProject(projectFile, tempRoot, document, grid, velocities, toBeDraw,
                                     refraction, palettes);
    });
    // An exception leaves it too.
    if (reader->status != 0)
        reader->dropWorkFolder();
    return result;
}

OpenedProject::OpenedProject() = default;
OpenedProject::~OpenedProject() = default;
OpenedProject::OpenedProject(OpenedProject&&) noexcept = default;
OpenedProject& OpenedProject::operator=(OpenedProject&&) noexcept = default;

// Builds a new document and refraction structure, loads into them and returns them with the
// status, messages and work folder in one result.
OpenedProject openProjectThreadEntry(projectReader* reader, std::string projectFile,
                                     std::string tempRoot, ColorPaletteList palettes,
                                     Logger* logger, QObject* dialog)
{
    OpenedProject opened;
    opened.palettes = std::move(palettes);
    runGuarded(reader, dialog, [&] {
        auto document = std::make_unique<TomoDocument>(logger);
        auto refraction = std::make_unique<refractionDataStructure>(document.get());
        Grid saved;
        std::vector<double> slowness;
        std::vector<bool> covered;
        // The palettes given are filled with the project's user palettes.
        if (reader->loadProject(projectFile, tempRoot, document.get(), &saved, &slowness, &covered,
                                refraction.get(), &opened.palettes) != 0)
            return;
        // Built before the grid, whose constructor takes the topography.
        document->buildTopography();
        // A grid is made only when grid.xml held one and a topography exists.
        if (saved.righe != 0 && document->topography)
            document->grid = std::make_unique<Grid>(saved.righe, saved.col, saved.nV, saved.aLato,
                                                    std::move(slowness), std::move(covered),
                                                    *document->topography);
        if (document->has_tomographic_info) {
            // With results, info_density and the ray paths are recomputed from the new grid.
            document->resetInfoDensity();
            document->computeRayPaths();
        }
        // No phnt_A data means no refraction data: none is returned.
        if (refraction->phnt_A.empty())
            refraction.reset();
        opened.document = std::move(document);
        opened.refraction = std::move(refraction);
    });
    opened.status = reader->status;
    opened.failure = reader->failure;
    if (opened.status == 0) {
        // The messages are handed over only for a successful open.
        opened.warnings = reader->warnings;
        opened.palettesWarning = reader->palettesWarning;
        opened.shotNotes = reader->shotNotes;
    }
    if (opened.status != 0) {
        // A failed open returns no document and no refraction data, even when they were built
        // before the exception.
        opened.refraction.reset();
        opened.document.reset();
        // Also when the survey failed after the reader had finished.
        reader->dropWorkFolder();
    }
    // On failure the folder was dropped, so nothing is handed over.
    opened.folder = reader->takeWorkFolder();
    return opened;
}
