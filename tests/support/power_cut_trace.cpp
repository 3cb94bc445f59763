// Reading the shim's trace lines.
#include "support/power_cut_trace.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

namespace udcsplit::testing {
namespace {

// Empty fields are kept: two tabs in a row give an empty field between them, and an empty line
// gives one empty field, which ParseLine rejects by its count.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// The whole text must be the number. from_chars stops at the first character that does not fit, so
// "12x" fails on the end check; empty text and a value too large for the type fail on the error
// code.
template <typename Number>
bool Parse(const std::string& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

TraceEvent ParseLine(const std::string& line) {
  const std::vector<std::string> fields = Fields(line);
  TraceEvent event;
  // Called on the spot, so that each failed check ends in the one throw below, which shows the
  // line.
  const bool sound = [&] {
    if (fields.size() != 4 && fields.size() != 5) return false;
    // The kind is taken as it stands; an unknown one is rejected later, by the replay in
    // power_cut_plan.cpp.
    event.kind = fields[0];
    const size_t colon = fields[1].find(':');
    if (colon == std::string::npos || !Parse(fields[1].substr(0, colon), event.device) ||
        !Parse(fields[1].substr(colon + 1), event.inode)) {
      return false;
    }
    if (fields[2] != "-" && !Parse(fields[2], event.size)) return false;
    event.name = fields[3];
    if (fields.size() == 5) event.second = fields[4];
    return true;
  }();
  if (!sound) throw std::runtime_error("not a power cut trace line: " + line);
  return event;
}

}  // namespace

bool TraceEvent::Counted() const { return kind != "open" && kind != "kept" && kind != "kill"; }

std::vector<TraceEvent> ReadTrace(const std::string& path) {
  std::vector<TraceEvent> events;
  std::ifstream in(path, std::ios::binary);
  // On a file that could not be opened the first getline fails, which leaves the result empty.
  for (std::string line; std::getline(in, line);) events.push_back(ParseLine(line));
  return events;
}

int64_t CountedEvents(const std::vector<TraceEvent>& events) {
  return std::count_if(events.begin(), events.end(),
                       [](const TraceEvent& event) { return event.Counted(); });
}

}  // namespace udcsplit::testing
