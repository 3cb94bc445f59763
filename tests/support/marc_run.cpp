// The record builder and the run over in-memory files.
#include "support/marc_run.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "analysis/line_state.h"
#include "base/options.h"
#include "base/run_config.h"
#include "base/run_error.h"
#include "base/run_exits.h"
#include "loop/line_loop.h"
#include "marc/marc_writer.h"
#include "parallel/parallel_line_loop.h"
#include "run/run_files.h"
#include "support/analysis_harness.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"

namespace udcsplit::testing {

std::string IsoRecord(const std::vector<std::pair<std::string, std::string>>& fields,
                      char leader09) {
  std::string directory, data;
  for (const auto& [tag, given] : fields) {
    std::string value = given;
    if (!(tag.size() == 3 && tag[0] == '0' && tag[1] == '0')) {
      for (char& c : value) {
        if (c == '$') c = '\x1f';
      }
    }
    value += '\x1e';
    char entry[13];
    std::snprintf(entry, sizeof entry, "%s%04zu%05zu", tag.c_str(), value.size(), data.size());
    directory += entry;
    data += value;
  }
  const size_t base = 24 + directory.size() + 1;
  const size_t length = base + data.size() + 1;
  char leader[25];
  std::snprintf(leader, sizeof leader, "%05zunam %c22%05zu   4500", length, leader09, base);
  return std::string(leader) + directory + '\x1e' + data + '\x1d';
}

#ifdef UDCSPLIT_SHARED_MARC
std::string SharedMarcFile(std::string_view name) {
  const std::string path = std::string(UDCSPLIT_SHARED_MARC) + "/" + std::string(name);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "note: %s is missing; its cases are skipped\n", path.c_str());
    return {};
  }
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}
#endif

MarcRunResult RunMarc(std::string input, const MarcRunSettings& settings) {
  MemoryFileSystem fs;
  fs.files["IN"] = std::move(input);
  ScriptedConsole console;
  if (settings.keyAtPoll > 0) console.PressKeyAtPoll(settings.keyAtPoll);
  Options options;
  options.batch = true;
  options.inputFormat = settings.inputFormat;
  options.udcField = settings.udcField;
  options.marcCharset = settings.charset;
  if (settings.marcOut) options.marcOut = "MARC";
  if (settings.table) options.table = "TABLE";
  const RunConfig config{&options, "%", "IN", "OK", "PROBLEMS", "LOG", "", settings.startLine};
  LineState s;
  s.config = &config;
  s.console = &console;
  FixedClock clock;
  MarcRunResult result;
  RunFiles files;
  try {
    files.Open(config, fs, clock);
    s.out = files.sinks();
    const LoopRun run{config, console, files.input(), files.lineEnds()};
    if (settings.jobs > 1) {
      RunParallelLineLoop(run, s, settings.jobs, {files.marc(), files.marcPieces()});
    } else {
      RunLineLoop(run, s);
    }
    files.CloseAll();
  } catch (const ImmediateExit&) {
    // A key during a scan: the files are closed as the program closes them then.
    files.CloseAll();
  } catch (const RunError& e) {
    result.error = e.number();
    files.CloseQuietly();
  }
  const RunFiles::MarcCounts counts = files.marcCounts();
  result.marcInput = counts.marcInput;
  result.skipped = counts.skippedRecords;
  result.rewritten = counts.rewrittenFields;
  result.unchanged = counts.unchangedFields;
  result.kept = counts.keptFields;
  bool log = false, ok = false, problems = false;
  result.log = SplitLines(fs.files["LOG"], &log);
  result.ok = SplitLines(fs.files["OK"], &ok);
  result.problems = SplitLines(fs.files["PROBLEMS"], &problems);
  result.unterminated = log || ok || problems;
  result.marcOut = fs.files["MARC"];
  result.table = fs.files["TABLE"];
  return result;
}

std::vector<std::string> LoggedLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (size_t i = 0; i + 3 < log.size(); ++i) {
    if (log[i] == "   " && log[i + 1].starts_with("Sor szama: ")) lines.push_back(log[i + 2]);
  }
  return lines;
}

}  // namespace udcsplit::testing
