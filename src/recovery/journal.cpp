// Writing and reading the notes of the journal.
#include "recovery/journal.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "base/run_error.h"

namespace udcsplit {
namespace {

constexpr std::string_view kFirstLine = "udcsplit journal 1\r\n";
constexpr std::string_view kSuffix = ".journal";

uint32_t Check(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Reads one unsigned decimal number and the space after it off the front of `text`.
template <typename Number>
bool TakeNumber(std::string_view& text, Number& value, char after) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() ||
      *end != after) {
    return false;
  }
  text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
  return true;
}

bool ParseNote(std::string_view line, LineEnd& end) {
  const size_t lastSpace = line.rfind(' ');
  if (lastSpace == std::string_view::npos) return false;
  const std::string_view body = line.substr(0, lastSpace);
  std::string_view check = line.substr(lastSpace + 1);
  uint32_t expected = 0;
  const auto [at, error] = std::from_chars(check.data(), check.data() + check.size(), expected, 16);
  if (error != std::errc() || at != check.data() + check.size() || check.size() != 8 ||
      expected != Check(body)) {
    return false;
  }
  std::string_view text = line.substr(0, lastSpace + 1);
  return TakeNumber(text, end.line, ' ') && TakeNumber(text, end.ok, ' ') &&
         TakeNumber(text, end.problems, ' ') && TakeNumber(text, end.log, ' ') && text.empty();
}

}  // namespace

std::string Journal::NameFor(std::string_view logName) {
  return std::string(logName) + std::string(kSuffix);
}

Journal::Journal(std::unique_ptr<ByteSink> sink, const LineEnd& start) : sink_(std::move(sink)) {
  sink_->Write(std::string(kFirstLine) + FormatNote(start));
}

Journal::~Journal() {
  if (closed_) return;
  try {
    sink_->Close();
  } catch (const RunError&) {
    // The notes already written are all the journal can offer.
  }
}

std::string Journal::FormatNote(const LineEnd& end) {
  char note[128];
  int length = std::snprintf(note, sizeof note, "%" PRId64 " %" PRIu64 " %" PRIu64 " %" PRIu64,
                             end.line, end.ok, end.problems, end.log);
  const uint32_t check = Check(std::string_view(note, static_cast<size_t>(length)));
  length += std::snprintf(note + length, sizeof note - static_cast<size_t>(length),
                          " %08" PRIx32 "\r\n", check);
  return std::string(note, static_cast<size_t>(length));
}

void Journal::Note(const LineEnd& end) { sink_->Write(FormatNote(end)); }

void Journal::Close() {
  if (closed_) return;
  closed_ = true;
  sink_->Close();
}

std::vector<LineEnd> Journal::ReadNotes(std::string_view bytes) {
  std::vector<LineEnd> notes;
  if (bytes.substr(0, kFirstLine.size()) != kFirstLine) return notes;
  bytes.remove_prefix(kFirstLine.size());
  for (size_t lineEnd; (lineEnd = bytes.find("\r\n")) != std::string_view::npos;) {
    LineEnd end;
    if (ParseNote(bytes.substr(0, lineEnd), end)) notes.push_back(end);
    bytes.remove_prefix(lineEnd + 2);
  }
  return notes;
}

}  // namespace udcsplit
