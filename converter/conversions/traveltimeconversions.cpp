#include "traveltimeconversions.h"

#include "inputfile.h"
#include "ottewriter.h"
#include "seg2writer.h"
#include "splitstring.h"
#include "targetfile.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace
{

struct Lists {
    std::vector<TravelTimeShot> records;
    ReceiverSpreads spreads;
    std::vector<ImportedDataFile> shots;
};

// Why a file is refused; caught where the conversion returns its status.
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

int fail(std::string* reason, const std::string& why)
{
    std::cerr << why << '\n';
    if (reason)
        *reason = why;
    return 1;
}

// What can be told of the output before any input is read: a name, none of
// the inputs (a failed conversion would otherwise have destroyed its own
// input), a place writeWholeFile accepts.
int checkOutput(const std::vector<std::string>& inputs, const std::string& output,
                std::string* reason)
{
    if (output.empty())
        return fail(reason, "no output file is given");
    for (const std::string& input : inputs)
        if (sameFile(input, output))
            return fail(reason, "the output file " + output + " is the input file " + input);
    if (const std::string problem = targetProblem(output); !problem.empty())
        return fail(reason, problem);
    return 0;
}

// OTTE keeps 6 significant digits, so map coordinates lose their metres
// (512345.67 is written 512346): the first position moved by more than 1 cm,
// in the order the file holds them, or an empty text.
std::string roundingNote(const Lists& lists)
{
    // One line of the file: "the <what> of <item> <i><of>".
    const auto firstMoved = [](const std::vector<double>& line, const std::string& what,
                               const std::string& item, const std::string& of) -> std::string {
        for (size_t i = 0; i < line.size(); ++i) {
            const std::string written = formatReal(line[i]);
            double back = line[i];
            if (parseNumberField(written, back) && std::fabs(back - line[i]) > 0.01)
                return "OTTE keeps 6 significant digits, which move positions by more than "
                       "1 cm: the first, the " +
                       what + " of " + item + " " + std::to_string(i + 1) + of + ", " +
                       shortestReal(line[i]) + ", is written " + written;
        }
        return {};
    };
    const auto lines = [](const auto& points, const auto& position) {
        std::pair<std::vector<double>, std::vector<double>> xz;
        for (const auto& point : points) {
            xz.first.push_back(position(point).x);
            xz.second.push_back(position(point).z);
        }
        return xz;
    };
    std::string note;
    for (size_t s = 0; s < lists.spreads.size() && note.empty(); ++s) {
        const auto [x, z] = lines(lists.spreads[s], [](const Point2D& p) { return p; });
        const std::string of = " of spread " + std::to_string(s + 1);
        note = firstMoved(x, "x", "receiver", of);
        if (note.empty())
            note = firstMoved(z, "elevation", "receiver", of);
    }
    const auto [x, z] = lines(lists.shots, [](const ImportedDataFile& f) { return f.position; });
    if (note.empty())
        note = firstMoved(x, "x", "shot", "");
    if (note.empty())
        note = firstMoved(z, "elevation", "shot", "");
    return note;
}

int write(const std::string& output, const Lists& lists, std::string* reason,
          std::vector<std::string>* notes)
{
    std::ostringstream bytes;
    std::size_t bad = 0;
    if (writeOtte(bytes, lists.records, lists.spreads, lists.shots, &bad) != OtteWriteResult::Ok)
        return fail(reason, "travel-time record " + std::to_string(bad + 1) +
                                " does not fit its spread or its shot");
    std::string why;
    if (!writeWholeFile(output, bytes.str(), &why))
        return fail(reason, why);
    if (const std::string note = roundingNote(lists); !note.empty()) {
        std::cerr << note << '\n';
        if (notes)
            notes->push_back(note);
    }
    return 0;
}

// A conversion through one of the main program's parsers.
using Parser = int (*)(const std::string&, std::vector<ImportedShot>&, ReceiverSpreads&,
                       std::vector<ImportedDataFile>&, std::string*);

int convertWith(Parser parse, const std::string& input, const std::string& output,
                std::string* reason, std::vector<std::string>* notes)
{
    if (checkOutput({input}, output, reason))
        return 1;
    Lists lists;
    std::string why;
    if (parse(input, lists.records, lists.spreads, lists.shots, &why) != TravelTimeResult::Ok)
        return fail(reason, why.empty() ? input + " cannot be read" : why);
    return write(output, lists, reason, notes);
}

// A field as a reason shows it: at most 40 characters, each byte that is not
// printable ASCII as "?", so that a binary file given as text echoes no raw
// bytes into the box.
std::string shownField(const std::string& field)
{
    constexpr size_t Shown = 40;
    std::string text;
    for (const char c : field.substr(0, Shown))
        text += c >= ' ' && c <= '~' ? c : '?';
    return field.size() > Shown ? text + "..." : text;
}

// The lines of one file, each with its fields; a missing line or field, or a
// field that is not the number asked for, refuses the file naming the line.
class FieldReader
{
public:
    FieldReader(std::istream& in, const std::string& path, const char* separators)
        : in(in), path(path), separators(separators)
    {
    }

    // The fields of the next line, which must hold at least count of them.
    // what says what the line should be, for the end of the file.
    const std::vector<std::string>& next(size_t count, const std::string& what)
    {
        if (!tryNext())
            refuse("the file ends where " + what + " should be");
        requireFields(count);
        return fields;
    }

    // The next line, false at the end of the file.
    bool tryNext()
    {
        ++lineNumber;
        if (!readTrimmedLine(in, text))
            return false;
        fields = splitRuns(text, separators);
        return true;
    }

    void requireFields(size_t count) const
    {
        if (fields.size() < count)
            refuse(std::to_string(count) + " fields expected, " + std::to_string(fields.size()) +
                   " found");
    }

    // Nothing but white space (a CR line end included) on the current line.
    bool blank() const { return text.find_first_not_of(" \t\r\v\f") == std::string::npos; }
    const std::vector<std::string>& current() const { return fields; }

    double real(size_t i) const
    {
        double value = 0.0;
        if (!parseNumberField(fields.at(i), value))
            refuse("not a number: " + shownField(fields.at(i)));
        return value;
    }

    int integer(size_t i) const
    {
        int64_t value = 0;
        if (!parseIntegerField(fields.at(i), value))
            refuse("not a whole number: " + shownField(fields.at(i)));
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            refuse("number out of range: " + shownField(fields.at(i)));
        return int(value);
    }

    int line() const { return lineNumber; }

    [[noreturn]] void refuse(const std::string& why) const { refuseAt(lineNumber, why); }
    [[noreturn]] void refuseAt(int line, const std::string& why) const
    {
        throw Refusal(lineReason(path, line, why));
    }
    // For what concerns the whole file.
    [[noreturn]] void refuseFile(const std::string& why) const { throw Refusal(path + ": " + why); }

private:
    std::istream& in;
    const std::string& path;
    const char* separators;
    std::string text;
    std::vector<std::string> fields;
    int lineNumber = 0;
};

// Runs read over the text of the file at path, of the format named, turning
// a refusal into status 1 and its reason. Only a regular file that holds
// text is read (a FIFO would hold the read, a folder read as empty), a piece
// at a time. Nothing is appended to the lists unless the whole file was read.
template <typename Read>
int readWhole(const std::string& path, const std::string& format, Lists& lists, std::string* reason,
              const char* separators, Read read)
{
    TextInput input;
    std::string why;
    bool cannotOpen = false;
    if (!input.open(path, format, &why, &cannotOpen))
        return fail(reason, path + (cannotOpen ? std::string(" cannot be opened") : ": " + why));
    std::istream& in = input.stream();
    skipByteOrderMark(in);
    Lists added = lists;
    try {
        FieldReader lines(in, path, separators);
        read(lines, added);
    } catch (const Refusal& e) {
        return fail(reason, e.what());
    } catch (const std::bad_alloc&) {
        return fail(reason, path + ": not enough free memory to read it");
    }
    if (const std::string problem = input.readProblem(); !problem.empty())
        return fail(reason, path + ": " + problem);
    lists = std::move(added);
    return 0;
}

// The trailer's first line, "0 0", ends the shots.
bool isTrailer(const std::vector<std::string>& fields)
{
    double value;
    return fields.size() == 2 &&
           std::all_of(fields.begin(), fields.end(), [&](const std::string& field) {
               return parseNumberField(field, value) && value == 0.0;
           });
}

void readSeisImager(FieldReader& lines, Lists& lists)
{
    lines.next(0, "the title line");
    lines.next(2, "the line of the shot count");
    const int shotCount = lines.integer(1);
    if (shotCount < 1)
        lines.refuse("shot count " + std::to_string(shotCount) + ": at least 1 expected");
    int picks = 0, picksLine = 0;
    for (int id = 0; id < shotCount; ++id) {
        const std::string shot = "shot " + std::to_string(id + 1) + " of the " +
                                 std::to_string(shotCount) + " on line 2";
        lines.next(2, "the first line of " + shot);
        const double x = lines.real(0);
        picks = lines.integer(1);
        picksLine = lines.line();
        // "0 0" is the trailer that ends the shots: a count one too large
        // reaches it.
        if (picks < 1)
            lines.refuse("pick count " + std::to_string(picks) + " where " + shot +
                         " should begin: at least 1 pick expected");
        std::vector<Point2D> receivers;
        std::vector<double> times;
        for (int j = 0; j < picks; ++j) {
            lines.next(2, "pick " + std::to_string(j + 1) + " of the " + std::to_string(picks) +
                              " of " + shot);
            receivers.push_back({lines.real(0), 0.0});
            times.push_back(lines.real(1) / 1000.0);
        }
        lists.shots.push_back({{x, 0.0}, {}});
        const int32_t spread = matchSpread(lists.spreads, std::move(receivers));
        lists.records.push_back({spread, id, x, 0.0, std::move(times)});
    }
    // The counts must end where the shots do: at the trailer or at the end of
    // the file. Another shot or pick there means a count too small, and the
    // trailer's second line means one too large, which took "0 0" as a pick.
    while (lines.tryNext())
        if (!lines.blank()) {
            if (isTrailer(lines.current()))
                return;
            lines.refuse("the trailer \"0 0\" or the end of the file expected: shot count " +
                         std::to_string(shotCount) + " on line 2, pick count " +
                         std::to_string(picks) + " on line " + std::to_string(picksLine));
        }
}

} // namespace

int readSeisImagerTravelTimes(const std::string& path, std::vector<TravelTimeShot>& records,
                              ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shots,
                              std::string* reason)
{
    Lists lists{std::move(records), std::move(spreads), std::move(shots)};
    const int status = readWhole(path, "a SeisImager .vs file", lists, reason, " ", readSeisImager);
    records = std::move(lists.records);
    spreads = std::move(lists.spreads);
    shots = std::move(lists.shots);
    return status;
}

int readGenericTextTravelTimes(const std::string& path, std::vector<TravelTimeShot>& records,
                               ReceiverSpreads& spreads, const Point2D& shot, int shotId,
                               std::string* reason)
{
    Lists lists{std::move(records), std::move(spreads), {}};
    const int status = readWhole(
        path, "a generic travel-time text", lists, reason, ";",
        [&](FieldReader& lines, Lists& added) {
            std::vector<Point2D> receivers;
            std::vector<double> times;
            // Blank lines may end the file, not stand between its lines.
            int firstBlank = 0;
            size_t blankFields = 0;
            while (lines.tryNext()) {
                if (lines.blank()) {
                    if (!firstBlank) {
                        firstBlank = lines.line();
                        blankFields = lines.current().size();
                    }
                    continue;
                }
                if (firstBlank)
                    lines.refuseAt(firstBlank,
                                   "3 fields expected, " + std::to_string(blankFields) + " found");
                lines.requireFields(3);
                receivers.push_back({lines.real(0), lines.real(1)});
                times.push_back(lines.real(2));
            }
            if (receivers.empty())
                lines.refuseFile("no line x;z;t: the file holds no travel time");
            const int32_t spread = matchSpread(added.spreads, std::move(receivers));
            added.records.push_back({spread, shotId, shot.x, shot.z, std::move(times)});
        });
    records = std::move(lists.records);
    spreads = std::move(lists.spreads);
    return status;
}

int convertGeogigaToOtte(const std::string& input, const std::string& output, std::string* reason,
                         std::vector<std::string>* notes)
{
    return convertWith(readTravelTimesTXT, input, output, reason, notes);
}

int convertWinsismXyzToOtte(const std::string& input, const std::string& output,
                            std::string* reason, std::vector<std::string>* notes)
{
    return convertWith(readTravelTimesXYZ, input, output, reason, notes);
}

int convertSeisImagerToOtte(const std::string& input, const std::string& output,
                            std::string* reason, std::vector<std::string>* notes)
{
    return convertSeisImagerFilesToOtte({input}, output, reason, notes);
}

int convertSeisImagerFilesToOtte(const std::vector<std::string>& inputs, const std::string& output,
                                 std::string* reason, std::vector<std::string>* notes)
{
    if (inputs.empty())
        return fail(reason, "no SeisImager file is chosen");
    if (checkOutput(inputs, output, reason))
        return 1;
    Lists lists;
    for (const std::string& input : inputs)
        if (readSeisImagerTravelTimes(input, lists.records, lists.spreads, lists.shots, reason))
            return 1;
    // The shot lines hold one entry per record, in reading order: record k's
    // shot is entry k, whichever file and place in it the shot came from.
    for (size_t k = 0; k < lists.records.size(); ++k)
        lists.records[k].shotIndex = int32_t(k);
    return write(output, lists, reason, notes);
}

int convertGenericTextToOtte(const std::vector<std::string>& inputs, const std::string& output,
                             const std::vector<double>& shotX, const std::vector<double>& shotZ,
                             std::string* reason, std::vector<std::string>* notes)
{
    if (inputs.empty())
        return fail(reason, "no text file is chosen");
    if (checkOutput(inputs, output, reason))
        return 1;
    Lists lists;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (i >= shotX.size() || i >= shotZ.size())
            return fail(reason, "no shot position is given for " + inputs[i]);
        const Point2D shot{shotX[i], shotZ[i]};
        lists.shots.push_back({shot, {}});
        if (readGenericTextTravelTimes(inputs[i], lists.records, lists.spreads, shot, int(i),
                                       reason))
            return 1;
    }
    return write(output, lists, reason, notes);
}
