// Readers of block streams (a text header, then fixed-length records read in
// 128-byte blocks): each record is parsed into an emptied transfer record,
// normalised and handed to the record loop, with the Escape check once per
// block read.
#pragma once

#include <functional>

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

}  // namespace ridu2
