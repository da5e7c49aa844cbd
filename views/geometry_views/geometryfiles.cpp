/*
 * Reads and writes delimited geometry files. readFields splits each line and passes it to a
 * callback that parses and range-checks the numbers. Writers build the whole text in memory, then
 * write it in one call through writeWholeFile. Every public function returns 0 or 1 and can report
 * why through an optional error string.
 */
#include "geometryfiles.h"

#include "splitstring.h"
#include "targetfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>

std::string mapDelimiter(const std::string& delimiter)
{
    return delimiter == BlankSpaceDelimiter ? std::string(" ") : delimiter;
}

std::string formatNumber(double value)
{
    // Six significant digits with an exponent fit well within 64 characters.
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

ReadResult readFields(const std::string& fileName, const std::string& delimiter,
                      const std::function<bool(const std::vector<std::string>&, int)>& onLine,
                      bool skipLeadingDelimiters)
{
    std::ifstream in(fileName);
    if (!in)
        return ReadResult::Unreadable;
    const std::string separators = mapDelimiter(delimiter);
    std::string line;
    std::vector<std::string> fields;
    // Line numbers also count lines that are skipped, so a message points at the real line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Lets files with CRLF line endings read like LF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (skipLeadingDelimiters)
            line.erase(0, std::min(line.find_first_not_of(separators), line.size()));
        splitString(line, fields, separators);
        if (!fields.empty() && !onLine(fields, number))
            return ReadResult::Rejected;
    }
    // getline stopping at end of file sets only failbit. Only badbit marks a real read error.
    return in.bad() ? ReadResult::Unreadable : ReadResult::Complete;
}

namespace
{
std::string joinedNumbers(const std::vector<double>& numbers, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += separator;
        text += formatNumber(numbers[i]);
    }
    return text;
}

// Writes the given lines whole or not at all: an older file stays as it was
// when the disk is full.
template <typename LineWriter>
int writeLines(const std::string& fileName, size_t count, LineWriter lineAt, std::string* error)
{
    std::string text;
    // No delimiter goes after the last number, and every line, the last one too, ends in '\n'.
    for (size_t k = 0; k < count; ++k)
        text += lineAt(k) + '\n';
    // Nothing reaches the file until the whole text is built.
    return writeWholeFile(fileName, text, error) ? 0 : 1;
}
} // namespace

namespace
{
// The shortest text that reads back as value: a limit in a message must not
// be rounded (9999999.99, not 1e+07).
std::string exactNumber(double value)
{
    char text[32];
    // to_chars without a format gives the shortest text that reads back to the same double. 32
    // characters always hold it.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Reads the numbers of one line's fields into numbers; on a bad field or too
// few numbers, says why in error and returns false.
bool readNumbers(const std::string& fileName, int line,
                 std::vector<std::string>::const_iterator first,
                 std::vector<std::string>::const_iterator last,
                 const std::vector<NumberRange>& ranges, std::vector<double>& numbers,
                 std::string& error)
{
    // The prefix that starts every message about this line.
    const std::string at = lineReason(fileName, line, "");
    numbers.clear();
    for (auto field = first; field != last; ++field) {
        double value;
        if (!parseNumberField(*field, value)) {
            error = at + "not a number: " + *field;
            return false;
        }
        // A value the editors cannot show must not be clamped silently.
        const size_t k = numbers.size();
        // The negated test also rejects any value that compares false to both bounds. Numbers
        // beyond the count of ranges go unchecked, and an empty ranges checks nothing.
        if (k < ranges.size() && !(value >= ranges[k].min && value <= ranges[k].max)) {
            error = at + "out of range: " + *field + " (from " + exactNumber(ranges[k].min) +
                    " to " + exactNumber(ranges[k].max) + ")";
            return false;
        }
        numbers.push_back(value);
    }
    if (numbers.size() < 2) {
        error = at + "fewer than two numbers";
        return false;
    }
    return true;
}

// The error pointer may be null; the message is then dropped.
void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}
} // namespace

int readCSV(const std::string& fileName, const std::string& delimiter,
            std::vector<std::string>& labels, std::vector<std::vector<double>>& rows,
            std::string* error)
{
    labels.clear();
    rows.clear();
    std::vector<double> numbers;
    std::string why;
    const ReadResult result =
        readFields(fileName, delimiter, [&](const std::vector<std::string>& fields, int line) {
            // The label is kept before its numbers are checked, so a failing line still leaves its
            // label. Example: "a.sgy;x;2" leaves labels ending in "a.sgy" and rows without that
            // line.
            labels.push_back(fields[0]);
            std::cout << fields[0] << std::endl;
            const bool read =
                readNumbers(fileName, line, fields.begin() + 1, fields.end(), {}, numbers, why);
            for (double number : numbers)
                std::cout << number << std::endl;
            if (read)
                rows.push_back(numbers);
            return read;
        });
    // A file that cannot be opened or read leaves no partial output, unlike a rejected line.
    if (result == ReadResult::Unreadable) {
        labels.clear();
        rows.clear();
        why = fileName + ": cannot be read";
    }
    setError(error, why);
    return result == ReadResult::Complete ? 0 : 1;
}

int writeCSV(const std::string& fileName, const std::string& delimiter,
             const std::vector<std::string>& labels, const std::vector<std::vector<double>>& rows,
             std::string* error)
{
    // Checked before any text is built, so a mismatch leaves the file untouched.
    if (labels.size() != rows.size()) {
        setError(error, "the labels do not match the rows");
        return 1;
    }
    const std::string separator = mapDelimiter(delimiter);
    // A label is usually a file path, which may hold the delimiter itself.
    const std::string forbidden = separator + "\r\n";
    return writeLines(
        fileName, rows.size(),
        [&](size_t k) {
            std::string line = labels[k];
            for (char& c : line)
                if (forbidden.find(c) != std::string::npos)
                    c = '_';
            // A row without numbers writes the label alone, with no trailing delimiter.
            if (!rows[k].empty())
                line += separator + joinedNumbers(rows[k], separator);
            return line;
        },
        error);
}

int readGeophoneCSV(const std::string& fileName, const std::string& delimiter,
                    std::vector<std::vector<double>>& rows, std::string* error,
                    const std::vector<NumberRange>& ranges)
{
    rows.clear();
    std::vector<double> numbers;
    std::string why;
    const ReadResult result = readFields(
        fileName, delimiter,
        [&](const std::vector<std::string>& fields, int line) {
            if (!readNumbers(fileName, line, fields.begin(), fields.end(), ranges, numbers, why))
                return false;
            rows.push_back(numbers);
            return true;
        },
        // Without labels, a line that begins with delimiters (blanks, say)
        // has no rest-of-line label to give.
        true);
    if (result == ReadResult::Unreadable) {
        rows.clear();
        why = fileName + ": cannot be read";
    }
    setError(error, why);
    return result == ReadResult::Complete ? 0 : 1;
}

int writeGeophoneCSV(const std::string& fileName, const std::string& delimiter,
                     const std::vector<std::vector<double>>& rows, std::string* error)
{
    const std::string separator = mapDelimiter(delimiter);
    return writeLines(
        fileName, rows.size(), [&](size_t k) { return joinedNumbers(rows[k], separator); }, error);
}
