#pragma once
// Seismic records of other formats turned into SEG2 files. Free of Qt.
//
// Both conversions make a SEG2 text header (the file keywords and one row per
// trace), read it back into a Seg2File and make the SEG2 bytes, all before
// any file is touched: a record the SEG2 file cannot hold (trace count, sizes,
// a missing sample interval), an output that is the input, or an output place
// that cannot be written is refused first. The SEG2 file and then the text
// header are each written whole (writeWholeFile); a failure leaves an older
// file of that name as it was, and a text header that cannot be written is
// only a note. A Seismic Unix conversion leaves its text header beside the
// input; a Dolang conversion removes its own when it ends. Every trace index
// ("TraceINDEX : r") and sample goes to standard output; reasons and notes go
// to standard error too.
//
// The conversions replace the files they write without asking: the caller
// asks first, with suFilesToReplace and dolangFilesToReplace.
//
// Numbers in the text header and the SEG2 strings are written with
// shortestReal, so positions, delays and sample intervals read back exactly.
//
// A folder, a FIFO or a device given as an input is refused, naming it,
// before any read. No exception leaves a conversion: what stops one is its
// reason.

#include <string>
#include <vector>

// What a conversion has to tell the user besides its status.
struct ConversionReport {
    std::string reason;               // why it failed, one line
    std::vector<std::string> notes;   // what the written file lost or gives otherwise
    std::vector<std::string> written; // the files written and kept, in order (also on failure)
};

// "/d/shot1.ADT" -> "/d/shot1": the path cut before the last "." of its file
// name; a file name without one is kept whole ("/d/line.1/shot").
std::string pathWithoutSuffix(const std::string& path);

// A Seismic Unix file to base + ".seg2", with the text header base + "_tmp"
// (base = pathWithoutSuffix(path)). Each trace keeps its own delay (with its
// sign), source and receiver, as "x y z" in the SEG2 locations: x and the
// northing (y) scaled by scalco, the elevation (z) by scalel. 0 success, 1
// failure. The reader's notes (a trace left out at a cut, several records in
// one file), a positive delay, which Tervanelo's SEG2 reader takes as
// recording before the shot, and a source depth (sdepth), which a SEG2
// location cannot hold, are reported in notes.
int convertSuToSeg2(const std::string& path, ConversionReport* report = nullptr);

// A Dolang record: for the components ADT, CDT and RDT in turn, the main file
// base + ".ADT" and its channel files base + ".A01", ".A02", ... become
// base + "_ADT_dolang.seg2"; the text headers tmp_ADT, tmp_CDT and tmp_RDT go
// to a new folder in the temporary folder (not the working folder), which is
// removed with them when the conversion ends, however it ends. A missing
// main file ends the conversion. 0 when the ADT component was written and
// every later component either was too or ended the conversion by a missing
// main file; 1 otherwise (the components written before stay).
int convertDolangToSeg2(const std::string& base, ConversionReport* report = nullptr);

// The first line of every text header the converter writes: a file that
// begins with it is the converter's own listing.
extern const char* const TextHeaderFirstLine;

// The existing files a conversion would replace, for the question the user
// is asked first: the SEG2 file base + ".seg2" and a text header base +
// "_tmp" that is not the converter's own (a listing of an earlier conversion
// is replaced without a question). Only regular files, links followed: a
// folder or a device is refused by the conversion itself.
std::vector<std::string> suFilesToReplace(const std::string& path);
// The same for a Dolang record: the SEG2 file of each component whose main
// file is there, up to the first missing one (where the conversion ends).
std::vector<std::string> dolangFilesToReplace(const std::string& base);
