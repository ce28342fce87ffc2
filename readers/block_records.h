// Readers of block streams (a text header, then fixed-length records read in
// 128-byte blocks): each record is parsed into an emptied transfer record,
// normalised and handed to the record loop, with the Escape check once per
// block read. Also the field conversions these formats share.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "readers/block_stream.h"
#include "suite/bytes.h"

namespace ridu2 {

struct ImportContext;
struct TransferRecord;

// Fills the (emptied) transfer record from one record of the stream.
using RecordParse = std::function<void(const ByteRecord&, TransferRecord&)>;

// Opens the source file as a block stream of `layout`, shows the progress box
// and runs every record through `parse`, the record normaliser and the record
// loop until the data end, the operator declines or stops at Escape.
void importBlockRecords(ImportContext& context, const StreamLayout& layout, const RecordParse& parse);

// A QSL letter: a first character "T" or "t" gives "Y", "F" or "f" gives "N";
// any other text stays as it is.
std::string qslFromLetter(std::string_view text);

// A callsign with two slashes loses everything from the second one on
// (W1/K9QQX/P gives W1/K9QQX); one slash or none leaves it whole.
std::string cutAtSecondSlash(std::string call);

// The CQ-zone item "/q" + zone + " " for a zone text whose value, rounded,
// is 1 to 40; empty for any other zone (0, blank, not a number).
std::string cqZoneItem(std::string_view zoneText);

// The frequency of a band in metres on `mode` as megahertz text.
std::string bandFrequencyText(double bandMetres, const std::string& mode);

// Name and QTH written in one field: the name ends at the first blank, comma
// or dash when that is among the first 12 characters (the QTH is what follows
// it, leading blanks removed, cut to 20); otherwise the name is the first 12
// characters and the QTH the rest, leading blanks removed.
struct NameAndQth {
  std::string name, qth;
};
NameAndQth splitNameAndQth(std::string_view text);

}  // namespace ridu2
