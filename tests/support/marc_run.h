// MARC records made by hand for tests, and whole line loops over them on in-memory files, with
// the settings that only options give.
#ifndef UDCSPLIT_TESTS_SUPPORT_MARC_RUN_H_
#define UDCSPLIT_TESTS_SUPPORT_MARC_RUN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input_format.h"
#include "marc/kept_field.h"

namespace udcsplit::testing {

// One ISO 2709 record of `fields` (tag, data), in that order. In the data of a data field "$"
// stands for the subfield delimiter; a control field's data is taken as it is. `leader09` is the
// character-coding byte: 'a' for UTF-8, ' ' for MARC-8.
std::string IsoRecord(const std::vector<std::pair<std::string, std::string>>& fields,
                      char leader09 = 'a');

// The bytes of a file read from the shared folder of real records, or empty (with a note on
// standard error) when it is not there.
std::string SharedMarcFile(std::string_view name);

struct MarcRunSettings {
  InputFormat inputFormat = InputFormat::kDetect;
  std::string udcField;
  std::string charset;
  bool marcOut = false;
  bool table = false;
  double startLine = 1;
  int64_t keyAtPoll = 0;  // when above 0, a key is pressed at that poll (counting from 1)
  int jobs = 1;           // analysis threads; above 1 the loop on several cores
};

struct MarcRunResult {
  std::vector<std::string> log, ok, problems;  // lines without CR LF
  std::string marcOut, table;                  // whole
  bool marcInput = false;                      // the input was read as MARC records
  int64_t skipped = 0;
  int64_t rewritten = 0;
  int64_t unchanged = 0;
  std::array<int64_t, marc::kKeptTexts.size()> kept{};  // clean fields kept, by reason
  int error = 0;              // a run-time error that ended the loop, else 0
  bool unterminated = false;  // the log or a record file ended in a line without CR LF
};

// Opens the run's files over `input` as the run does, runs the line loop to its end (or to the
// stop that the key makes) and closes the files.
MarcRunResult RunMarc(std::string input, const MarcRunSettings& settings = {});

// The "id notation" lines that the log's line blocks show, in order.
std::vector<std::string> LoggedLines(const std::vector<std::string>& log);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_MARC_RUN_H_
