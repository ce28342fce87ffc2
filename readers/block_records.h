// Readers of block streams (a text header, then fixed-length records read in
// 128-byte blocks): each record is a contact of the record loop, which has
// the reader's parse fill it, with the Escape check once per block read.
#pragma once

#include <functional>

#include "readers/block_stream.h"
#include "suite/bytes.h"

namespace ridu2 {

struct ImportContext;
struct TransferRecord;

// Fills the (emptied) transfer record from one record of the stream; the
// record loop normalises it.
using RecordParse = std::function<void(const ByteRecord&, TransferRecord&)>;

// Opens the source file as a block stream of `layout`, shows the progress box
// and makes every record a contact of the record loop, filled by `parse`, until
// the data end, the operator declines or stops at Escape.
void importBlockRecords(ImportContext& context, const StreamLayout& layout, const RecordParse& parse);

}  // namespace ridu2
