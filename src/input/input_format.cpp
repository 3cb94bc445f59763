// Detection over the first bytes, which are then given back to the reader before the rest.
#include "input/input_format.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "marc/iso2709.h"
#include "marc/marc_input.h"
#include "platform/text_file_reader.h"

namespace udcsplit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes read for the detection, then the rest of the source.
class PeekedSource : public ByteSource {
 public:
  PeekedSource(std::string head, std::unique_ptr<ByteSource> rest)
      : head_(std::move(head)), rest_(std::move(rest)) {}
  size_t Read(char* buffer, size_t capacity) override {
    if (at_ < head_.size()) {
      const size_t n = std::min(capacity, head_.size() - at_);
      std::memcpy(buffer, head_.data() + at_, n);
      at_ += n;
      return n;
    }
    return rest_->Read(buffer, capacity);
  }
  bool Shrunk() override { return rest_->Shrunk(); }

 private:
  std::string head_;
  size_t at_ = 0;
  std::unique_ptr<ByteSource> rest_;
};

// Whether `head` may still turn out to be MARC, so that more bytes are worth waiting for: the
// start of a leader that is not yet whole, or markup. A text line says so at its first bytes,
// and a pipe that brings lines one at a time is never waited on.
bool WorthMore(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  const size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return true;
  if (head[first] == '<') return head.size() < 4096;
  if (head.size() > marc::kLeaderLength) return false;
  for (size_t k = 0; k < head.size(); ++k) {
    const bool digit = IsDigit(head[k]);
    if ((k < 5 || (k >= 12 && k < 17)) && !digit) return false;
    if ((k == 10 || k == 11) && head[k] != '2') return false;
  }
  return true;
}

std::string ReadHead(ByteSource& source) {
  std::string head(kDetectionLength, '\0');
  size_t used = 0;
  while (used == 0 || WorthMore(std::string_view(head.data(), used))) {
    const size_t got = source.Read(head.data() + used, head.size() - used);
    if (got == 0) break;
    used += got;
  }
  head.resize(used);
  return head;
}

}  // namespace

InputFormat DetectFormat(std::string_view head) {
  if (head.size() > marc::kLeaderLength && std::all_of(head.begin(), head.begin() + 5, IsDigit) &&
      head[10] == '2' && head[11] == '2' &&
      std::all_of(head.begin() + 12, head.begin() + 17, IsDigit) && head[20] == '4' &&
      head[21] == '5') {
    const size_t base = static_cast<size_t>(std::stoi(std::string(head.substr(12, 5))));
    if (head.size() < base || (base > 0 && head[base - 1] == marc::kFieldEnd)) {
      return InputFormat::kIso2709;
    }
  }
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  const size_t first = head.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && head[first] == '<' &&
      (head.substr(first).starts_with("<?xml") || head.find("record") != std::string_view::npos)) {
    return InputFormat::kMarcXml;
  }
  return InputFormat::kText;
}

OpenedLines OpenLines(std::unique_ptr<ByteSource> source, const Options& options) {
  OpenedLines opened;
  InputFormat format = options.inputFormat;
  if (format == InputFormat::kDetect) {
    std::string head = ReadHead(*source);
    format = DetectFormat(head);
    source = std::make_unique<PeekedSource>(std::move(head), std::move(source));
  }
  opened.format = format;
  if (format == InputFormat::kText) {
    opened.lines = std::make_unique<TextFileReader>(std::move(source));
    return opened;
  }
  auto marc = std::make_unique<marc::MarcLineSource>(
      std::move(source), format, marc::MarcSettings{options.udcField, options.marcCharset});
  opened.marc = marc.get();
  opened.lines = std::move(marc);
  return opened;
}

}  // namespace udcsplit
