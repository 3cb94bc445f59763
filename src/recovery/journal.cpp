// Writing and reading the journal.
#include "recovery/journal.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "base/run_error.h"

namespace udcsplit {
namespace {

constexpr std::string_view kFirstLine = "udcsplit journal 2\r\n";
constexpr std::string_view kSuffix = ".journal";
constexpr std::string_view kCrLf = "\r\n";

uint32_t Check(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string CheckText(std::string_view bytes) {
  char text[9];
  std::snprintf(text, sizeof text, "%08" PRIx32, Check(bytes));
  return text;
}

// Names and arguments may hold any byte, a space or a line end among them: they stand in hex.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t k = 0; k < hex.size(); k += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + k, hex.data() + k + 2, value, 16);
    if (error != std::errc() || end != hex.data() + k + 2) return false;
    bytes += static_cast<char>(value);
  }
  return true;
}

// Takes the next word (up to a space or the end) off the front of `text`.
std::string_view TakeWord(std::string_view& text) {
  const size_t space = text.find(' ');
  const std::string_view word = text.substr(0, space);
  text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
  return word;
}

template <typename Number>
bool ReadNumber(std::string_view word, Number& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && !word.empty() && end == word.data() + word.size();
}

// The text of a line before its check, when the check is sound.
bool Checked(std::string_view line, std::string_view& body) {
  const size_t lastSpace = line.rfind(' ');
  if (lastSpace == std::string_view::npos || line.size() - lastSpace - 1 != 8) return false;
  body = line.substr(0, lastSpace);
  return line.substr(lastSpace + 1) == CheckText(body);
}

bool ParseNote(std::string_view line, size_t files, LineEnd& end) {
  std::string_view body;
  if (!Checked(line, body)) return false;
  if (!ReadNumber(TakeWord(body), end.line)) return false;
  for (size_t k = 0; k < files; ++k) {
    if (!ReadNumber(TakeWord(body), end.offsets[k])) return false;
  }
  return body.empty();
}

std::string HeaderText(const JournalHeader& header) {
  std::string text(kFirstLine);
  for (const JournalFile& file : header.files) {
    text += "file " + file.role + " " + std::to_string(file.identity.device) + " " +
            std::to_string(file.identity.inode) + " " + Hex(file.name) + std::string(kCrLf);
  }
  for (const std::string& argument : header.resumeArguments) {
    text += "arg " + Hex(argument) + std::string(kCrLf);
  }
  text += "begun " + CheckText(text) + std::string(kCrLf);
  return text;
}

// Reads the header off the front of `bytes`; false when it is not whole and sound.
bool ReadHeader(std::string_view& bytes, JournalHeader& header) {
  const std::string_view all = bytes;
  if (bytes.substr(0, kFirstLine.size()) != kFirstLine) return false;
  bytes.remove_prefix(kFirstLine.size());
  for (size_t end; (end = bytes.find(kCrLf)) != std::string_view::npos;) {
    std::string_view line = bytes.substr(0, end);
    const std::string_view key = TakeWord(line);
    if (key == "begun") {
      const size_t headerSize = static_cast<size_t>(bytes.data() - all.data());
      if (line != CheckText(all.substr(0, headerSize))) return false;
      bytes.remove_prefix(end + 2);
      return header.files.size() <= LineEnd::kMaxFiles;
    }
    if (key == "file") {
      JournalFile file;
      file.role = TakeWord(line);
      file.identity.known = ReadNumber(TakeWord(line), file.identity.device) &&
                            ReadNumber(TakeWord(line), file.identity.inode);
      if (!file.identity.known || !FromHex(line, file.name)) return false;
      header.files.push_back(std::move(file));
    } else if (key == "arg") {
      std::string argument;
      if (!FromHex(line, argument)) return false;
      header.resumeArguments.push_back(std::move(argument));
    } else {
      return false;
    }
    bytes.remove_prefix(end + 2);
  }
  return false;
}

}  // namespace

std::string Journal::NameFor(std::string_view logName) {
  return std::string(logName) + std::string(kSuffix);
}

std::string Journal::TemporaryFor(std::string_view journalName) {
  return std::string(journalName) + ".new";
}

namespace {

// Whether `bytes` are what the program leaves under a journal's temporary name when it dies
// while making the journal: nothing, the start of a journal, NUL bytes where the disk kept no
// data.
bool LeftByACrash(std::string_view bytes) {
  const size_t data = bytes.find_last_not_of('\0');
  const std::string_view kept =
      data == std::string_view::npos ? std::string_view() : bytes.substr(0, data + 1);
  return kept.size() <= kFirstLine.size() ? kFirstLine.starts_with(kept)
                                          : kept.starts_with(kFirstLine);
}

}  // namespace

std::unique_ptr<ByteSink> Journal::OpenTemporary(FileSystem& fileSystem, const std::string& name) {
  try {
    return fileSystem.OpenFresh(name);
  } catch (const RunError& e) {
    if (e.number() != kErrorSameFile) throw;
  }
  std::string bytes;
  {
    OpenedInput opened = fileSystem.OpenForReading(name);
    constexpr size_t kLooked = size_t{1} << 20;  // a journal's temporary is far smaller
    char chunk[4096];
    while (bytes.size() <= kLooked) {
      const size_t n = opened.source->Read(chunk, sizeof chunk);
      if (n == 0) break;
      bytes.append(chunk, n);
    }
    if (bytes.size() > kLooked || !LeftByACrash(bytes)) throw RunError(kErrorSameFile);
  }
  fileSystem.Remove(name);
  return fileSystem.OpenFresh(name);
}

Journal::Journal(std::unique_ptr<ByteSink> sink, const JournalHeader& header, const LineEnd& start)
    : sink_(std::move(sink)), files_(header.files.size()) {
  sink_->Write(HeaderText(header) + FormatNote(start, files_));
  sink_->Sync();
}

Journal::~Journal() {
  if (closed_) return;
  // The notes already written are all the journal can offer.
  static_cast<void>(ErrorOfStep([&] { sink_->Close(); }));
}

std::string Journal::FormatNote(const LineEnd& end, size_t files) {
  std::string note = std::to_string(end.line);
  for (size_t k = 0; k < files; ++k) note += " " + std::to_string(end.offsets[k]);
  note += " " + CheckText(note) + std::string(kCrLf);
  return note;
}

void Journal::Note(const LineEnd& end, bool sync) {
  sink_->Write(FormatNote(end, files_));
  if (sync) sink_->Sync();
}

void Journal::Close() {
  if (closed_) return;
  closed_ = true;
  sink_->Close();
}

std::string Journal::Recovered(const JournalHeader& header, const LineEnd& end) {
  const std::string mark = "recovered " + std::to_string(end.line);
  return HeaderText(header) + FormatNote(end, header.files.size()) + mark + " " + CheckText(mark) +
         std::string(kCrLf);
}

std::optional<JournalContents> Journal::Read(std::string_view bytes) {
  JournalContents contents;
  if (!ReadHeader(bytes, contents.header)) return std::nullopt;
  for (size_t end; (end = bytes.find(kCrLf)) != std::string_view::npos;) {
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 2);
    LineEnd note;
    std::string_view body;
    if (line.starts_with("recovered ") && Checked(line, body)) {
      body.remove_prefix(std::string_view("recovered ").size());
      int64_t recovered = 0;
      if (ReadNumber(body, recovered)) contents.recovered = recovered;
    } else if (ParseNote(line, contents.header.files.size(), note)) {
      contents.notes.push_back(note);
    }
  }
  return contents;
}

}  // namespace udcsplit
