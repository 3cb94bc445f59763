// The lines of --sort-key, read through one buffer and written through one OutputStream.
#include "run/sort_keys.h"

#include <memory>
#include <string>
#include <string_view>

#include "base/options.h"
#include "base/run_error.h"
#include "notation/filing_key.h"
#include "options/command_line.h"
#include "output/output_stream.h"
#include "platform/system_words.h"
#include "platform/translation.h"

namespace udcsplit {
namespace {

constexpr const char* kSortKeysFailed =
    N_("udcsplit: --sort-key ended with error %s while reading or writing.");
constexpr const char* kSortKeysFromTerminal =
    N_("udcsplit: --sort-key reads the notations from a pipe or a file, not from the terminal: "
       "udcsplit --sort-key < FILE");
constexpr const char* kSortKeysFromConsole =
    N_("udcsplit: --sort-key reads the notations from a pipe or a file, not from the console "
       "window: udcsplit --sort-key < FILE");

void WriteKeyLine(std::string_view notation, std::string& key, OutputStream& out) {
  if (notation.ends_with('\r')) notation.remove_suffix(1);
  FilingKey(notation, key);
  out.Append(notation);
  out.Append('\t');
  out.Append(key);
  out.Append('\n');
}

void WriteKeys(ByteSource& in, OutputStream& out) {
  constexpr size_t kChunk = size_t{64} * 1024;
  const auto chunk = std::make_unique<char[]>(kChunk);
  std::string partLine;  // a line that goes on in the next chunk
  std::string key;
  for (size_t got = in.Read(chunk.get(), kChunk); got > 0; got = in.Read(chunk.get(), kChunk)) {
    std::string_view rest(chunk.get(), got);
    for (size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
      if (partLine.empty()) {
        WriteKeyLine(rest.substr(0, end), key, out);
      } else {
        partLine.append(rest.substr(0, end));
        WriteKeyLine(partLine, key, out);
        partLine.clear();
      }
      rest.remove_prefix(end + 1);
    }
    partLine.append(rest);
  }
  if (!partLine.empty()) WriteKeyLine(partLine, key, out);
}

}  // namespace

int RunSortKeys(Console& console, FileSystem& fileSystem) {
  // A console that sees keys holds standard input, a terminal, in raw mode: lines typed there
  // would never end.
  if (console.SeesKeys()) {
    console.Write(Translate(OnThisSystem(kSortKeysFromTerminal, kSortKeysFromConsole)));
    console.EndLine();
    console.Flush();
    return kStatusUsage;
  }
  try {
    OpenedInput input = fileSystem.OpenForReading(std::string(kStandardStream));
    OutputStream out(fileSystem.OpenForAppend(std::string(kStandardStream)).sink);
    WriteKeys(*input.source, out);
    out.Close();
  } catch (const RunError& e) {
    console.Write(TranslateWith(kSortKeysFailed, {std::to_string(e.number())}));
    console.EndLine();
    console.Flush();
    return 1;
  }
  return 0;
}

}  // namespace udcsplit
