#include "readers/block_records.h"

#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "record/normaliser.h"
#include "record/run_state.h"
#include "record/transfer_record.h"
#include "suite/suite.h"

namespace ridu2 {

void importBlockRecords(ImportContext& context, const StreamLayout& layout, const RecordParse& parse) {
  RecordLoop loop(context, RecordLoop::Escape::perBlock);
  BlockStream stream(context.sourceFile, layout, [&] { return loop.blockCheck(); });
  loop.start();
  TransferRecord& record = context.record;
  std::string_view bytes;
  while (stream.next(bytes)) {
    record.clearContact();
    parse(ByteRecord::over(bytes), record);
    normaliseRecord(context.suite.settings, record);
    if (!loop.handle()) break;
  }
  context.run.bytesLeftOver = stream.bytesLeftOver();
  loop.finish();
}

}  // namespace ridu2
