// The check file (--check=FILE): one CSV row per finding of the syntax check of every line's
// notation (output/check_csv), written from its beginning with its header, or, for a resumed run,
// continued after the rows of the run it goes on with. It hears the lines alone, never a record,
// so the three files stay as they would be without it.
#ifndef UDCSPLIT_OUTPUT_CHECK_FILE_H_
#define UDCSPLIT_OUTPUT_CHECK_FILE_H_

#include <string>

#include "output/check_csv.h"
#include "output/output_stream.h"
#include "output/record_listener.h"

namespace udcsplit {

class CheckFile : public RecordListener {
 public:
  // Writes the header row to `out` when `header` (not for a file a resumed run goes on with).
  CheckFile(OutputStream& out, bool header);

  Needs needs() override { return {false, nullptr, nullptr, true, true, true}; }
  void LineRead(const LineEvent& line) override;
  void RecordWritten(const RecordEvent& /*event*/) override {}

 private:
  OutputStream& out_;
  std::string rows_;
  CheckMessages messages_;  // translated once, not for every row
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_CHECK_FILE_H_
