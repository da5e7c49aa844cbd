/*
 * Reads travel-time picks from four text formats (OTTE, Geogiga keyword text, Winsism XYZ and
 * delimited tables) into three lists: shots with their times, receiver spreads that shots point to
 * by index, and shot files with positions and names. Each format has a stream form and a path
 * form. The stream form runs the format's parser inside guarded, which empties the lists first and
 * turns a thrown std::exception into an Invalid result. The path form opens the file through
 * readTextFile and passes its stream to the stream form. Every message goes through Report, which
 * puts the name in front and sends the text to stderr, the caller's error string, or both.
 */
#include "traveltimereaders.h"

#include "inputfile.h"
#include "splitstring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <set>

namespace
{

// Blanks splits Winsism fields on spaces and tabs only. WhiteSpace also counts CR, VT and FF, and
// serves for words, trimming and blank tests.
constexpr const char* Blanks = " \t";
constexpr const char* WhiteSpace = " \t\r\v\f";

// Reads lines, removing the CR of a CRLF line end, and words across lines.
class LineReader
{
public:
    // Only a reference to the stream is kept, so the stream must outlive the reader.
    explicit LineReader(std::istream& in) : in(in) {}

    // The next line; whatever word() left of the current one is dropped.
    bool line(std::string& out)
    {
        // Dropping rest and resetting pos discards an unfinished line. After word() has taken "3"
        // from "3 7", line() returns the next line, not " 7".
        rest.clear();
        pos = 0;
        return next(out);
    }

    // The next white-space separated word, reading further lines as needed.
    bool word(std::string& out)
    {
        for (;;) {
            // Blank lines are skipped here. When end is npos, substr takes the rest of the line
            // and pos becomes npos. The next call then finds nothing and loads a new line into
            // rest from position 0.
            pos = rest.find_first_not_of(WhiteSpace, pos);
            if (pos != std::string::npos) {
                const auto end = rest.find_first_of(WhiteSpace, pos);
                out = rest.substr(pos, end - pos);
                pos = end;
                return true;
            }
            pos = 0;
            if (!next(rest))
                return false;
        }
    }

    // count is the number of lines read so far, which is the 1-based number of the line just read,
    // or 0 before any read.
    int number() const { return count; }

    // True when nothing but white space is left, in the current line and in
    // every line after it; otherwise number() is the first line that holds more.
    bool onlyBlanksLeft()
    {
        // pos may be npos after word() has taken the line's last word; the size test keeps that
        // case out of find_first_not_of.
        if (pos < rest.size() && rest.find_first_not_of(WhiteSpace, pos) != std::string::npos)
            return false;
        std::string line;
        // This reads the stream to its end. On a false return, count has stopped at the first line
        // that holds more than white space.
        while (next(line))
            if (line.find_first_not_of(WhiteSpace) != std::string::npos)
                return false;
        return true;
    }

private:
    bool next(std::string& out)
    {
        // getline stops at '\n', so only one CR at the very end is removed; a CR anywhere else
        // stays in the line.
        if (!std::getline(in, out))
            return false;
        ++count;
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        return true;
    }

    std::istream& in;
    std::string rest;
    std::string::size_type pos = 0;
    int count = 0;
};

// An all-blank or empty text gives an empty string; "  4.5\r" gives "4.5".
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(WhiteSpace);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

// Where a reader's messages go.
class Report
{
public:
    // name is kept by reference, so the string passed in must outlive the Report; the path forms
    // pass the caller's path.
    Report(const std::string& name, std::string* error) : name(name), error(error) {}

    // The message is "name: text". Callers pass false for "not this format" and for open failures,
    // which are then recorded in error only. It always returns Invalid, so a reader can return it
    // directly.
    int fail(const std::string& text, bool toStderr = true) const
    {
        const std::string message = name + ": " + text;
        if (toStderr)
            std::cerr << message << '\n';
        if (error)
            *error = message;
        return TravelTimeResult::Invalid;
    }
    int failAt(int line, const std::string& text, bool toStderr = true) const
    {
        return fail("line " + std::to_string(line) + ": " + text, toStderr);
    }
    int notANumber(int line, const std::string& field) const
    {
        return failAt(line, "not a number: " + trimmed(field));
    }
    int endOfFile() const { return fail("unexpected end of file"); }

    // Texts whose wording is fixed: written as they stand, logged with the name.
    int failWith(const std::string& text) const
    {
        // stderr gets the fixed text alone, while error gets the name-prefixed form.
        std::cerr << text << '\n';
        if (error)
            *error = name + ": " + text;
        return TravelTimeResult::Invalid;
    }

private:
    const std::string& name;
    std::string* error;
};

// An empty text counts as blank.
bool isBlank(std::string_view text)
{
    return text.find_first_not_of(WhiteSpace) == std::string_view::npos;
}

} // namespace

// The converter's readers split and match spreads the same way.
std::vector<std::string> splitRuns(const std::string& text, const char* delimiters)
{
    // Runs of delimiters count as one separator, and leading or trailing ones make no field. So
    // ";1;;2;" with ";" gives {"1","2"}, and an empty text gives no fields.
    std::vector<std::string> fields;
    auto start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const auto end = text.find_first_of(delimiters, start);
        fields.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
    return fields;
}

namespace
{

// Every field between delimiters, empty ones included.
std::vector<std::string> splitAll(const std::string& text, const std::string& delimiters)
{
    // delimiters is a set of characters, each of which splits on its own. "a;;b;" gives
    // {"a","","b",""}, and an empty text gives one empty field.
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find_first_of(delimiters, start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

} // namespace

// Returns the index of the first spread with the same size and exactly equal x and z at every
// position; otherwise it appends receivers and returns the new index. An empty receivers list
// never matches and always adds a spread. With spreads {A}, receivers equal to A give 0; any other
// receivers give 1 and a second spread.
int32_t matchSpread(ReceiverSpreads& spreads, std::vector<Point2D>&& receivers)
{
    if (!receivers.empty())
        for (size_t i = 0; i < spreads.size(); ++i) {
            const auto& s = spreads[i];
            if (s.size() == receivers.size() && std::equal(s.begin(), s.end(), receivers.begin(),
                                                           [](const Point2D& a, const Point2D& b) {
                                                               return a.x == b.x && a.z == b.z;
                                                           }))
                return int32_t(i);
        }
    spreads.push_back(std::move(receivers));
    return int32_t(spreads.size() - 1);
}

namespace
{

void clearLists(std::vector<ImportedShot>& shots, ReceiverSpreads& spreads,
                std::vector<ImportedDataFile>& shotFiles)
{
    shots.clear();
    spreads.clear();
    shotFiles.clear();
}

// ---- OTTE ----

// One ";" value line: empty pieces are skipped.
bool readOtteValues(LineReader& lines, const Report& report, std::vector<double>& values,
                    int& result)
{
    // Reads a whole line, dropping whatever word() left, and splits it on runs of ";". "1; ;2"
    // gives {1,2}. On failure result is set and false returned; on success result is left
    // untouched.
    std::string line;
    if (!lines.line(line)) {
        result = report.endOfFile();
        return false;
    }
    values.clear();
    for (const std::string& piece : splitRuns(line, ";")) {
        if (isBlank(piece))
            continue;
        double v;
        if (!parseNumberField(piece, v)) {
            result = report.notANumber(lines.number(), piece);
            return false;
        }
        values.push_back(v);
    }
    return true;
}

// An x line and a z line paired value by value; the z line may be longer.
bool readOttePositions(LineReader& lines, const Report& report, std::vector<Point2D>& points,
                       int& result)
{
    // Points take as many pairs as the x line has values; extra z values are ignored. xs {0,5}
    // with zs {10,11,12} gives (0,10),(5,11). A failure is reported at the z line.
    std::vector<double> xs, zs;
    if (!readOtteValues(lines, report, xs, result) || !readOtteValues(lines, report, zs, result))
        return false;
    if (zs.size() < xs.size()) {
        result = report.failAt(lines.number(), "elevation line shorter than its x line");
        return false;
    }
    points.clear();
    for (size_t i = 0; i < xs.size(); ++i)
        points.push_back({xs[i], zs[i]});
    return true;
}

int readOtte(std::istream& in, const Report& report, std::vector<ImportedShot>& shots,
             ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles)
{
    LineReader lines(in);
    std::string line, word;
    // The first line must be exactly "otte" once the CR is removed; anything else fails without
    // writing to stderr.
    if (!lines.line(line) || line != "otte")
        return report.fail("not an OTTE file", false);

    // Version (real) and a constant, both unused, then the spread count; the
    // count only bounds the loop, which the end of the file ends sooner.
    double version;
    // These words are read with word(), so they may share a line or spread over several. Each
    // integer must lie in 0..UINT32_MAX.
    int64_t header[2]; // constant, spread count: unsigned 32-bit
    if (!lines.word(word))
        return report.endOfFile();
    if (!parseNumberField(word, version))
        return report.notANumber(lines.number(), word);
    for (int64_t& value : header) {
        if (!lines.word(word))
            return report.endOfFile();
        if (!parseIntegerField(word, value))
            return report.notANumber(lines.number(), word);
        if (value < 0 || value > std::numeric_limits<uint32_t>::max())
            return report.failAt(lines.number(), "invalid count: " + word);
    }
    const int64_t spreadCount = header[1];

    int result = TravelTimeResult::Ok;
    std::vector<Point2D> points;
    // Each spread is an x line and a z line. Because these are read with line(), anything after
    // the spread count on its line is ignored.
    for (int64_t s = 0; s < spreadCount; ++s) {
        if (!readOttePositions(lines, report, points, result))
            return result;
        spreads.push_back(points);
    }
    // The last pair of position lines gives the shots; each becomes a shot file with no name.
    if (!readOttePositions(lines, report, points, result))
        return result;
    for (const Point2D& p : points)
        shotFiles.push_back({p, {}});

    // Shot blocks up to the end; only white space may follow the last one.
    while (lines.word(word)) {
        // The two indices are words and may sit on any lines, but the times are read with line().
        // They must therefore be on the line after the one that holds the shot index, and the rest
        // of that line is dropped.
        int64_t spread, shot;
        if (!parseIntegerField(word, spread))
            return report.notANumber(lines.number(), word);
        // The negative test comes first, so the cast to uint64_t only sees values of zero or more.
        if (spread < 0 || uint64_t(spread) >= spreads.size())
            return report.failAt(lines.number(), "spread index " + word + " out of range");
        if (!lines.word(word))
            return report.endOfFile();
        if (!parseIntegerField(word, shot))
            return report.notANumber(lines.number(), word);
        if (shot < 0 || uint64_t(shot) >= shotFiles.size())
            return report.failAt(lines.number(), "shot index " + word + " out of range");

        ImportedShot record;
        if (!readOtteValues(lines, report, record.times, result))
            return result;
        const size_t receivers = spreads[size_t(spread)].size();
        // The number of times must equal the receiver count of the spread named by the block; for
        // example, 48 times against a 24-receiver spread fails.
        if (record.times.size() != receivers)
            return report.failAt(lines.number(), std::to_string(record.times.size()) +
                                                     " times for " + std::to_string(receivers) +
                                                     " receivers");
        // Times are divided by 1000 here, as in the XYZ and table readers; Geogiga times are taken
        // as they stand.
        for (double& t : record.times)
            t /= 1000.0;
        record.spreadIndex = int32_t(spread);
        record.shotIndex = int32_t(shot);
        record.x = shotFiles[size_t(shot)].position.x;
        record.z = shotFiles[size_t(shot)].position.z;
        shots.push_back(std::move(record));
    }
    return TravelTimeResult::Ok;
}

// ---- Geogiga keyword text ----

// The value after "KEYWORD:" on the next keyword line. A line whose first
// field is not the keyword ends the read silently, as the format always did.
bool keywordValue(LineReader& lines, const Report& report, const std::string& line,
                  const char* keyword, std::string& value, int& result)
{
    // A keyword mismatch is reported only in error, while a missing or blank value also goes to
    // stderr. What counts as a field depends on splitString.
    std::vector<std::string> fields;
    splitString(line, fields, ":");
    if (fields.empty() || fields[0] != keyword) {
        result = report.failAt(lines.number(), std::string("expected ") + keyword, false);
        return false;
    }
    if (fields.size() < 2 || isBlank(fields[1])) {
        result = report.failAt(lines.number(), std::string("no value after ") + keyword);
        return false;
    }
    value = fields[1];
    return true;
}

bool nextKeywordNumber(LineReader& lines, const Report& report, const char* keyword, double& value,
                       int& result)
{
    // The keyword must be on the very next line; blank lines are not skipped here.
    std::string line, text;
    if (!lines.line(line)) {
        result = report.endOfFile();
        return false;
    }
    if (!keywordValue(lines, report, line, keyword, text, result))
        return false;
    if (!parseNumberField(text, value)) {
        result = report.notANumber(lines.number(), text);
        return false;
    }
    return true;
}

bool firstWordIs(const std::string& line, const char* expected)
{
    std::vector<std::string> fields;
    splitString(line, fields, " ");
    return !fields.empty() && fields[0] == expected;
}

int readGeogiga(std::istream& in, const Report& report, std::vector<ImportedShot>& shots,
                ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles)
{
    // The byte order mark is skipped before the first line, so it does not break the TX_CURVE
    // test.
    skipByteOrderMark(in);
    LineReader lines(in);
    std::string line, text;
    if (!lines.line(line))
        return report.endOfFile();
    if (!firstWordIs(line, "TX_CURVE"))
        return report.failAt(lines.number(), "expected TX_CURVE", false);
    if (!lines.line(line))
        return report.endOfFile();
    if (!firstWordIs(line, "VERSION:"))
        return report.failAt(lines.number(), "expected VERSION:", false);

    std::vector<std::string> fields;
    // Any number of INFO lines are skipped. The first line that is not INFO must be the ELEVATION
    // line, and it is reused by keywordValue below.
    do {
        if (!lines.line(line))
            return report.endOfFile();
        splitString(line, fields, ":");
    } while (!fields.empty() && fields[0] == "INFO");

    int result = TravelTimeResult::Ok;
    double elevation, shotCount;
    if (!keywordValue(lines, report, line, "ELEVATION", text, result))
        return result;
    if (!parseNumberField(text, elevation))
        return report.notANumber(lines.number(), text);
    if (!nextKeywordNumber(lines, report, "TOTAL_NUMBER_OF_SHOTS", shotCount, result))
        return result;
    // The shot count is truncated toward zero, so 3.7 announces 3 blocks. Only 0..INT32_MAX
    // passes.
    const double count = std::trunc(shotCount);
    if (count < 0.0 || count > std::numeric_limits<int32_t>::max())
        return report.failAt(lines.number(), "invalid number of shots");
    const int shotCountLine = lines.number();
    // The counts say where the file ends: anything but blank lines after the
    // last block they announce is a count that disagrees with the blocks.
    std::string counts = "TOTAL_NUMBER_OF_SHOTS " + std::to_string(int64_t(count)) + " on line " +
                         std::to_string(shotCountLine);
    // counts is captured by reference, so the message also shows the NUMBER_OF_RECEIVERS added for
    // the last block.
    const auto textAfterLastBlock = [&] {
        return report.failAt(lines.number(), "text after the last shot block (" + counts + ")");
    };
    // With zero shots the result is one empty spread, no shots and no shot files, and only blank
    // lines may follow.
    if (count == 0.0) {
        if (!lines.onlyBlanksLeft())
            return textAfterLastBlock();
        spreads.emplace_back();
        return TravelTimeResult::Ok;
    }

    for (int32_t block = 0; block < int32_t(count); ++block) {
        // The previous block's last row leaves the rest of its line; that and
        // any blank lines stand before the next keyword line.
        do {
            if (!lines.line(line))
                return report.endOfFile();
        } while (isBlank(line));
        std::string fileName;
        if (!keywordValue(lines, report, line, "SEISMIC_DATA_FILE_NAME", fileName, result))
            return result;
        double shotX, receiverCount;
        if (!nextKeywordNumber(lines, report, "SHOT_LOCATION", shotX, result) ||
            !nextKeywordNumber(lines, report, "NUMBER_OF_RECEIVERS", receiverCount, result))
            return result;
        // The range test runs on the untruncated value, and the loop truncates it. So 2.9 reads 2
        // rows, and -0.5 passes the test and reads none.
        if (receiverCount < 0.0 || receiverCount > std::numeric_limits<int32_t>::max())
            return report.failAt(lines.number(), "invalid number of receivers");
        if (block + 1 == int32_t(count))
            counts += ", NUMBER_OF_RECEIVERS " + std::to_string(int32_t(receiverCount)) +
                      " on line " + std::to_string(lines.number());
        // The title line is skipped without being checked.
        if (!lines.line(line)) // column titles
            return report.endOfFile();

        // Rows of id, x, time (s) and flag, separated by any white space.
        ImportedShot shot;
        std::vector<Point2D> receivers;
        for (int32_t r = 0; r < int32_t(receiverCount); ++r) {
            // Rows are read with word(), so the four numbers need not follow the line layout. The
            // id and flag are parsed, so they must be numbers, but they are then discarded.
            double row[4];
            for (double& value : row) {
                if (!lines.word(text))
                    return report.endOfFile();
                if (!parseNumberField(text, value))
                    return report.notANumber(lines.number(), text);
            }
            // Every receiver takes the file's single ELEVATION as its z, so spreads differ only in
            // receiver x.
            receivers.push_back({row[1], elevation});
            shot.times.push_back(row[2]);
        }
        // Blocks with the same receiver x values in the same order share one spread.
        shot.spreadIndex = matchSpread(spreads, std::move(receivers));
        shot.shotIndex = block;
        shot.x = shotX;
        shot.z = elevation;
        shots.push_back(std::move(shot));
        // The shot file name is trimmed of surrounding white space; its position is the shot
        // location at the file's elevation.
        shotFiles.push_back({{shotX, elevation}, trimmed(fileName)});
    }
    if (!lines.onlyBlanksLeft())
        return textAfterLastBlock();
    return TravelTimeResult::Ok;
}

// ---- Winsism XYZ ----

struct WinsismLines {
    // count is the number of lines read so far, used as the line number in messages.
    std::istream& in;
    int count = 0;
    bool next(std::string& line)
    {
        if (!readTrimmedLine(in, line))
            return false;
        ++count;
        return true;
    }
};

// A line of integers (shot or receiver numbers).
bool readIds(WinsismLines& lines, const Report& report, std::vector<int64_t>& ids, int& result)
{
    // An empty line gives no ids rather than an error, and fields are split on runs of spaces and
    // tabs.
    std::string line;
    if (!lines.next(line)) {
        result = report.endOfFile();
        return false;
    }
    ids.clear();
    for (const std::string& field : splitRuns(line, Blanks)) {
        int64_t id;
        if (!parseIntegerField(field, id)) {
            result = report.notANumber(lines.count, field);
            return false;
        }
        ids.push_back(id);
    }
    return true;
}

bool readReals(WinsismLines& lines, const Report& report, std::vector<double>& values, int& result)
{
    std::string line;
    if (!lines.next(line)) {
        result = report.endOfFile();
        return false;
    }
    values.clear();
    for (const std::string& field : splitRuns(line, Blanks)) {
        double v;
        if (!parseNumberField(field, v)) {
            result = report.notANumber(lines.count, field);
            return false;
        }
        values.push_back(v);
    }
    return true;
}

// The header must match exactly after readTrimmedLine, which removes leading spaces and one
// trailing CR. A trailing space therefore makes it fail.
bool readHeader(WinsismLines& lines, const Report& report, const char* header, int& result)
{
    std::string line;
    if (!lines.next(line)) {
        result = report.endOfFile();
        return false;
    }
    if (line != header) {
        result = report.failWith("Invalid header : " + line);
        return false;
    }
    return true;
}

// A section of a header, a line of ids and a line of values of the same count.
bool readSection(WinsismLines& lines, const Report& report, const char* header,
                 std::vector<int64_t>& ids, std::vector<double>& values, int& result)
{
    // The checks stop at the first failure. The id line and the value line must hold the same
    // number of fields.
    if (!readHeader(lines, report, header, result) || !readIds(lines, report, ids, result) ||
        !readReals(lines, report, values, result))
        return false;
    if (ids.size() != values.size()) {
        result = report.failWith(std::string("Invalid match : ") + header);
        return false;
    }
    return true;
}

bool distinct(const std::vector<int64_t>& ids)
{
    // The ids are distinct when a set built from them has as many members as the list.
    return std::set<int64_t>(ids.begin(), ids.end()).size() == ids.size();
}

int readWinsism(std::istream& in, const Report& report, std::vector<ImportedShot>& shots,
                ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles)
{
    static constexpr const char* ShotElevation = "Shot number, Shot elevation";
    static constexpr const char* ShotDistance = "Shot number, Shot distance";
    static constexpr const char* ReceiverDistance = "Receiver number, receiver distance";
    static constexpr const char* ReceiverElevation = "Receiver number, receiver elevation";
    static constexpr const char* Times = "FBP times";

    skipByteOrderMark(in);
    WinsismLines lines{in};
    int result = TravelTimeResult::Ok;
    std::vector<int64_t> ids;
    std::vector<double> values;

    // Ordered by number: shots and receivers come out in ascending number.
    std::map<int64_t, Point2D> shotTable, receiverTable;
    if (!readSection(lines, report, ShotElevation, ids, values, result))
        return result;
    // operator[] creates each entry, so a repeated id makes one shot and its later elevation wins.
    // The ids {1,1,2} give two shots.
    for (size_t i = 0; i < ids.size(); ++i)
        shotTable[ids[i]].z = values[i];

    // Every shot must get exactly one abscissa.
    if (!readSection(lines, report, ShotDistance, ids, values, result))
        return result;
    // The count check, the distinct check and the find below together require the distance ids to
    // be a reordering of the elevation section's distinct ids.
    if (ids.size() != shotTable.size() || !distinct(ids))
        return report.failWith(std::string("Invalid shot ids : ") + ShotDistance);
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto it = shotTable.find(ids[i]);
        if (it == shotTable.end())
            return report.failWith(std::string("Invalid shot ids : ") + ShotDistance);
        it->second.x = values[i];
    }

    if (!readSection(lines, report, ReceiverDistance, ids, values, result))
        return result;
    // Repeated receiver ids likewise collapse into one receiver, and the later distance wins; this
    // section has no distinct check.
    for (size_t i = 0; i < ids.size(); ++i)
        receiverTable[ids[i]].x = values[i];

    if (!readSection(lines, report, ReceiverElevation, ids, values, result))
        return result;
    // The elevation section must name each distance-section receiver exactly once.
    if (ids.size() != receiverTable.size())
        return report.failWith(std::string("Invalid phone list : ") + ReceiverElevation);
    if (!distinct(ids))
        return report.failWith(std::string("Invalid phone ids : ") + ReceiverElevation);
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto it = receiverTable.find(ids[i]);
        if (it == receiverTable.end())
            return report.failWith(std::string("Invalid phone ids : ") + ReceiverElevation);
        it->second.z = values[i];
    }
    // Receivers come out in ascending receiver number and form the one spread that every shot
    // uses.
    std::vector<Point2D> receivers;
    for (const auto& entry : receiverTable)
        receivers.push_back(entry.second);
    spreads.push_back(std::move(receivers));

    if (!readHeader(lines, report, Times, result))
        return result;
    int32_t index = 0;
    // Times lines are matched to shots in ascending shot number, not in the order the ids
    // appeared, and shotIndex counts from 0 in that order.
    for (const auto& entry : shotTable) {
        ImportedShot shot;
        if (!readReals(lines, report, shot.times, result))
            return result;
        // Each times line must hold one value per receiver of the single spread.
        if (shot.times.size() != spreads[0].size())
            return report.failWith(std::string("Invalid times : ") + Times);
        for (double& t : shot.times)
            t /= 1000.0;
        shot.spreadIndex = 0;
        shot.shotIndex = index++;
        shot.x = entry.second.x;
        shot.z = entry.second.z;
        shots.push_back(std::move(shot));
        shotFiles.push_back({entry.second, {}});
    }
    // One times line per shot: a further one is a shot the sections lack.
    std::string line;
    // readTrimmedLine keeps tabs and the trailing white space, so isBlank is what lets blank lines
    // pass here.
    while (lines.next(line))
        if (!isBlank(line))
            return report.failAt(lines.count, "a times line beyond the shot count (" +
                                                  std::to_string(shotTable.size()) + ")");
    return TravelTimeResult::Ok;
}

// ---- ";" tables ----

// Fields of a line, without the empty fields at its end.
std::vector<std::string> tableFields(const std::string& line, const std::string& delimiter)
{
    // Only trailing blank fields are dropped. "x;y;1;;" gives {"x","y","1"}, and a line of nothing
    // but delimiters gives no fields.
    auto fields = splitAll(line, delimiter);
    while (!fields.empty() && isBlank(fields.back()))
        fields.pop_back();
    return fields;
}

std::string columnText(size_t column)
{
    return "column " + std::to_string(column + 1);
}

int readTable(std::istream& in, const Report& report, const std::string& delimiter,
              std::vector<ImportedShot>& shots, ReceiverSpreads& spreads,
              std::vector<ImportedDataFile>& shotFiles)
{
    constexpr size_t Labels = 2; // leading label columns of lines 1 and 2
    LineReader lines(in);
    std::string line;

    if (!lines.line(line))
        return report.endOfFile();
    const auto xFields = tableFields(line, delimiter);
    for (size_t c = Labels; c < xFields.size(); ++c) {
        double x;
        if (isBlank(xFields[c]))
            return report.failAt(lines.number(), "no shot abscissa in " + columnText(c));
        if (!parseNumberField(xFields[c], x))
            return report.notANumber(lines.number(), xFields[c]);
        shotFiles.push_back({{x, 0.0}, {}});
    }
    const size_t shotCount = shotFiles.size();

    if (!lines.line(line))
        return report.endOfFile();
    const auto zFields = tableFields(line, delimiter);
    if (zFields.size() > Labels + shotCount)
        return report.failAt(lines.number(), "more values than shots");
    for (size_t j = 0; j < shotCount; ++j) {
        const size_t c = Labels + j;
        if (c >= zFields.size() || isBlank(zFields[c]))
            return report.failAt(lines.number(), "no shot elevation in " + columnText(c));
        if (!parseNumberField(zFields[c], shotFiles[j].position.z))
            return report.notANumber(lines.number(), zFields[c]);
    }

    // Shots are sized here, and every receiver row appends one time to each of them.
    shots.resize(shotCount);
    std::vector<Point2D> receivers;
    while (lines.line(line)) {
        const auto fields = tableFields(line, delimiter);
        // A line of only blanks or delimiters, an empty line included, ends the table, and no
        // lines after it are read.
        if (fields.empty())
            break;
        if (fields.size() > Labels + shotCount)
            return report.failAt(lines.number(), "more values than shots");
        Point2D receiver;
        // Column 0 is parsed into receiver.x and column 1 into receiver.z.
        double* const coordinate[Labels] = {&receiver.x, &receiver.z};
        for (size_t c = 0; c < Labels; ++c) {
            if (c >= fields.size() || isBlank(fields[c]))
                return report.failAt(lines.number(), "no receiver position in " + columnText(c));
            if (!parseNumberField(fields[c], *coordinate[c]))
                return report.notANumber(lines.number(), fields[c]);
        }
        receivers.push_back(receiver);
        // An empty or missing time is a receiver that was not picked.
        for (size_t j = 0; j < shotCount; ++j) {
            const size_t c = Labels + j;
            double t = 0.0;
            if (c < fields.size() && !isBlank(fields[c]) && !parseNumberField(fields[c], t))
                return report.notANumber(lines.number(), fields[c]);
            // An unpicked receiver gets a time of 0.
            shots[j].times.push_back(t / 1000.0);
        }
    }
    spreads.push_back(std::move(receivers));
    for (size_t j = 0; j < shotCount; ++j) {
        shots[j].spreadIndex = 0;
        shots[j].shotIndex = int32_t(j);
        shots[j].x = shotFiles[j].position.x;
        shots[j].z = shotFiles[j].position.z;
    }
    return TravelTimeResult::Ok;
}

// Shared frame of every reader: empty lists, and no exception (a failed
// allocation on a hostile file included) escapes.
template <typename Read>
int guarded(const Report& report, std::vector<ImportedShot>& shots, ReceiverSpreads& spreads,
            std::vector<ImportedDataFile>& shotFiles, Read read)
{
    // The lists are emptied before the parse, and again after an allocation failure so its partial
    // results are freed. For any other std::exception the message is what() prefixed with the
    // name.
    clearLists(shots, spreads, shotFiles);
    try {
        return read();
    } catch (const std::bad_alloc&) {
        clearLists(shots, spreads, shotFiles);
        return report.fail("not enough free memory to read it");
    } catch (const std::exception& e) {
        return report.fail(e.what());
    }
}

} // namespace

void skipByteOrderMark(std::istream& in)
{
    // Bytes are read only while they match the mark in order. If the stream's first byte matches
    // but the second does not, that one byte is read and then put back.
    static constexpr unsigned char Mark[] = {0xEF, 0xBB, 0xBF};
    size_t matched = 0;
    while (matched < sizeof Mark && in.peek() == Mark[matched]) {
        in.get();
        ++matched;
    }
    // Not a mark after all: the bytes read are the text's own.
    if (matched < sizeof Mark)
        while (matched > 0)
            in.putback(char(Mark[--matched]));
}

bool readTrimmedLine(std::istream& in, std::string& line)
{
    // Only one trailing CR is removed. Only leading spaces are removed: tabs and trailing spaces
    // stay.
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    line.erase(0, line.find_first_not_of(' '));
    return true;
}

int readTravelTimesOTTE(std::istream& in, const std::string& name, std::vector<ImportedShot>& shots,
                        ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles,
                        std::string* error)
{
    // In the stream form, name only labels the messages.
    const Report report(name, error);
    return guarded(report, shots, spreads, shotFiles,
                   [&] { return readOtte(in, report, shots, spreads, shotFiles); });
}

namespace
{
// Reads the file at path as text of the format named, through read (a
// stream reader), a piece at a time: only a regular file is read (a FIFO
// would hold the read for ever, a folder would read as an empty file), and
// only text (its head holds no NUL byte, and a line end where it is long).
// A file that cannot be opened fails through cannotOpen, worded as each
// format words it; a read that fails in the middle refuses the file whatever
// the parse made of the part before.
template <typename CannotOpen, typename Read>
int readTextFile(const std::string& path, const std::string& format,
                 std::vector<ImportedShot>& shots, ReceiverSpreads& spreads,
                 std::vector<ImportedDataFile>& shotFiles, std::string* error,
                 CannotOpen cannotOpen, Read read)
{
    // When open fails, notOpened tells a file that could not be opened from one that was refused.
    // A refused file fails with why and writes nothing to stderr.
    clearLists(shots, spreads, shotFiles);
    TextInput input;
    std::string why;
    bool notOpened = false;
    if (!input.open(path, format, &why, &notOpened))
        return notOpened ? cannotOpen(Report(path, error)) : Report(path, error).fail(why, false);
    // readProblem is checked even after a successful parse, so a read error overrides an Ok result
    // and empties the lists.
    const int result = read(input.stream());
    if (const std::string problem = input.readProblem(); !problem.empty()) {
        clearLists(shots, spreads, shotFiles);
        return Report(path, error).fail(problem, false);
    }
    return result;
}
} // namespace

int readTravelTimesOTTE(const std::string& path, std::vector<ImportedShot>& shots,
                        ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles,
                        std::string* error)
{
    // An open failure goes through failWith, so stderr shows "File <path> cannot be open." and
    // error gets the same text prefixed with the path.
    return readTextFile(
        path, "an OTTE file", shots, spreads, shotFiles, error,
        [&](const Report& report) { return report.failWith("File " + path + " cannot be open."); },
        [&](std::istream& in) {
            return readTravelTimesOTTE(in, path, shots, spreads, shotFiles, error);
        });
}

int readTravelTimesTXT(std::istream& in, const std::string& name, std::vector<ImportedShot>& shots,
                       ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles,
                       std::string* error)
{
    const Report report(name, error);
    return guarded(report, shots, spreads, shotFiles,
                   [&] { return readGeogiga(in, report, shots, spreads, shotFiles); });
}

int readTravelTimesTXT(const std::string& path, std::vector<ImportedShot>& shots,
                       ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles,
                       std::string* error)
{
    // An open failure here is "<path>: cannot be opened", and it goes to error only.
    return readTextFile(
        path, "a Geogiga travel-time file", shots, spreads, shotFiles, error,
        [](const Report& report) { return report.fail("cannot be opened", false); },
        [&](std::istream& in) {
            return readTravelTimesTXT(in, path, shots, spreads, shotFiles, error);
        });
}

int readTravelTimesXYZ(std::istream& in, const std::string& name, std::vector<ImportedShot>& shots,
                       ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles,
                       std::string* error)
{
    const Report report(name, error);
    return guarded(report, shots, spreads, shotFiles,
                   [&] { return readWinsism(in, report, shots, spreads, shotFiles); });
}

int readTravelTimesXYZ(const std::string& path, std::vector<ImportedShot>& shots,
                       ReceiverSpreads& spreads, std::vector<ImportedDataFile>& shotFiles,
                       std::string* error)
{
    // As for OTTE, the open failure text is fixed and goes to both stderr and error.
    return readTextFile(
        path, "a Winsism XYZ file", shots, spreads, shotFiles, error,
        [&](const Report& report) { return report.failWith("Cannot open file " + path); },
        [&](std::istream& in) {
            return readTravelTimesXYZ(in, path, shots, spreads, shotFiles, error);
        });
}

// The characters of delimiter are passed to splitAll as a set, so a delimiter of several
// characters splits at each of them.
int readTravelTimesCSV(std::istream& in, const std::string& name, const std::string& delimiter,
                       std::vector<ImportedShot>& shots, ReceiverSpreads& spreads,
                       std::vector<ImportedDataFile>& shotFiles, std::string* error)
{
    const Report report(name, error);
    return guarded(report, shots, spreads, shotFiles,
                   [&] { return readTable(in, report, delimiter, shots, spreads, shotFiles); });
}

int readTravelTimesCSV(const std::string& path, const std::string& delimiter,
                       std::vector<ImportedShot>& shots, ReceiverSpreads& spreads,
                       std::vector<ImportedDataFile>& shotFiles, std::string* error)
{
    // An open failure here is worded as in the Geogiga reader and goes to error only.
    return readTextFile(
        path, "a travel-time table", shots, spreads, shotFiles, error,
        [](const Report& report) { return report.fail("cannot be opened", false); },
        [&](std::istream& in) {
            return readTravelTimesCSV(in, path, delimiter, shots, spreads, shotFiles, error);
        });
}
