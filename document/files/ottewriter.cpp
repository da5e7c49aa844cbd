/*
 * Writes survey data as OTTE text. The output is a fixed header, then each receiver spread's x
 * list and z list, the shots' x and z positions, and then each record's spread index, shot index
 * and times. Every record is checked before anything is written. writeOtte streams into the
 * caller's stream, while writeOtteFile builds the text in memory and hands it to writeWholeFile.
 * Numbers pass through to_chars, so the stream's locale never changes them.
 */
#include "ottewriter.h"

#include "targetfile.h"

#include <charconv>
#include <ostream>
#include <sstream>

namespace
{

void writeReal(std::ostream& out, double value)
{
    // Every value is followed by ';', the last one on a line too.
    out << formatReal(value) << ';';
}

// Indices and counts, likewise free of the stream's locale (no grouping).
void writeLine(std::ostream& out, std::size_t value)
{
    // 24 characters hold any 64-bit count, which has at most 20 digits.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.write(text, result.ptr - text);
    out.put('\n');
}

// Called with Value given explicitly: template deduction does not look through a lambda's
// conversion to a function pointer, so deduction would fail.
template <typename Value>
void writeList(std::ostream& out, const std::vector<Value>& items, double (*get)(const Value&))
{
    for (const Value& item : items)
        writeReal(out, get(item));
    out.put('\n');
}

bool validRecord(const ImportedShot& record, const ReceiverSpreads& spreads,
                 const std::vector<ImportedDataFile>& shots)
{
    // A record needs both indices in range and one time per receiver of its spread: a spread of 24
    // receivers needs 24 times.
    return record.spreadIndex >= 0 && std::size_t(record.spreadIndex) < spreads.size() &&
           record.shotIndex >= 0 && std::size_t(record.shotIndex) < shots.size() &&
           record.times.size() == spreads[std::size_t(record.spreadIndex)].size();
}

// Stops at the first bad record and stores its index in *badRecord when given.
int checkRecords(const std::vector<ImportedShot>& records, const ReceiverSpreads& spreads,
                 const std::vector<ImportedDataFile>& shots, std::size_t* badRecord)
{
    for (std::size_t k = 0; k < records.size(); ++k)
        if (!validRecord(records[k], spreads, shots)) {
            if (badRecord)
                *badRecord = k;
            return OtteWriteResult::InvalidRecord;
        }
    return OtteWriteResult::Ok;
}

void writeChecked(std::ostream& out, const std::vector<ImportedShot>& records,
                  const ReceiverSpreads& spreads, const std::vector<ImportedDataFile>& shots)
{
    out << "otte\n1.0\n2\n";
    writeLine(out, spreads.size());
    for (const auto& spread : spreads) {
        writeList<Point2D>(out, spread, [](const Point2D& p) { return p.x; });
        writeList<Point2D>(out, spread, [](const Point2D& p) { return p.z; });
    }
    writeList<ImportedDataFile>(out, shots, [](const ImportedDataFile& s) { return s.position.x; });
    writeList<ImportedDataFile>(out, shots, [](const ImportedDataFile& s) { return s.position.z; });
    for (const ImportedShot& record : records) {
        writeLine(out, std::size_t(record.spreadIndex));
        writeLine(out, std::size_t(record.shotIndex));
        // Each time is multiplied by 1000 before it is written: 0.0125 is written as 12.5.
        for (double t : record.times)
            writeReal(out, t * 1000.0);
        out.put('\n');
    }
}

} // namespace

std::string formatReal(double value)
{
    char text[32];
    // General format with 6 significant digits, like %g: 0.1 gives "0.1" and 1234567.0 gives
    // "1.23457e+06".
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

int writeOtte(std::ostream& out, const std::vector<ImportedShot>& records,
              const ReceiverSpreads& spreads, const std::vector<ImportedDataFile>& shots,
              std::size_t* badRecord)
{
    // Any nonzero code from the check is returned before a byte reaches out.
    if (const int check = checkRecords(records, spreads, shots, badRecord))
        return check;
    writeChecked(out, records, spreads, shots);
    // The stream's error flags stay set once a write fails, so one test at the end catches a
    // failure anywhere in the text.
    return out.good() ? OtteWriteResult::Ok : OtteWriteResult::CannotWrite;
}

int writeOtteFile(const std::string& path, const std::vector<ImportedShot>& records,
                  const ReceiverSpreads& spreads, const std::vector<ImportedDataFile>& shots,
                  std::size_t* badRecord, std::string* reason)
{
    if (const int check = checkRecords(records, spreads, shots, badRecord))
        return check;
    // The whole text is built in memory first, so the file is written in a single call.
    std::ostringstream out;
    writeChecked(out, records, spreads, shots);
    // Half a file would read as a shorter survey: whole or not at all.
    return writeWholeFile(path, out.str(), reason) ? OtteWriteResult::Ok
                                                   : OtteWriteResult::CannotWrite;
}
