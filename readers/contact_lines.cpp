/*
 * Drives a line-based import: skips the heading lines, passes the others through a RecordLoop to
 * the caller's parse, and finishes the loop on either way out.
 */
#include "readers/contact_lines.h"

#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "readers/text_lines.h"
#include "record/transfer_record.h"

namespace ridu2 {

void importContactLines(ImportContext& context, const ContactLines& layout, const ContactLineParse& parse) {
  TextLines lines(context.sourceFile, layout.columns, layout.padding);
  RecordLoop loop(context);
  loop.start();
  std::string line;
  for (size_t skipped = 0; skipped < layout.skippedLines; ++skipped)
    if (!lines.next(line)) break;
  // The lambda captures line by reference, so parse works on this buffer itself.
  while (lines.next(line))
    if (!loop.contact([&](TransferRecord& record) { return parse(line, record); })) break;
  if (layout.infoRow > 0)
    loop.finish({layout.infoRow});
  else
    loop.finish();
}

}  // namespace ridu2
