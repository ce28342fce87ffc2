/*
 * Cuts the source file into fixed-length records and has the record loop turn each into a contact.
 */
#include "readers/block_records.h"

#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "record/run_state.h"

namespace ridu2 {

void importBlockRecords(ImportContext& context, const StreamLayout& layout, const RecordParse& parse) {
  RecordLoop loop(context, RecordLoop::Escape::perBlock);
  BlockStream stream(context.sourceFile, layout, [&] { return loop.blockCheck(); });
  loop.start();
  std::string_view bytes;
  while (stream.next(bytes))
    if (!loop.contact([&](TransferRecord& record) { parse(ByteRecord::over(bytes), record); })) break;
  // Only a next() that returned false sets this count, so it stays 0 when contact() broke the
  // loop.
  context.run.bytesLeftOver = stream.bytesLeftOver();
  loop.finish();
}

}  // namespace ridu2
