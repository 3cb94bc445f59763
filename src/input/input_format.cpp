// Detection over the first bytes, which are then given back to the reader before the rest.
#include "input/input_format.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/run_error.h"
#include "base/translatable.h"
#include "input/text_line_reader.h"
#include "marc/byte_order_mark.h"
#include "marc/leader.h"
#include "marc/marc_input.h"
#include "platform/standard_streams.h"
#include "platform/translation.h"

namespace udcsplit {
namespace {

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

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The error of a text input in another Unicode form than UTF-8, named: its lines would be read
// as bytes that no notation holds.
constexpr const char* kWideText = N_("udcsplit: the input is %s text; text input must be UTF-8");

// The first bytes of a byte-order mark, maybe (nothing yet among them): more are needed to tell
// which.
bool MayBeginAMark(std::string_view head) {
  if (head.size() >= 4) return false;
  return head.empty() || head[0] == '\xEF' || head[0] == '\xFE' || head[0] == '\xFF' ||
         head[0] == '\0';
}

// What follows the filler that may stand before an ISO 2709 file's first record, as before any
// other: the framer reads it as bytes between records.
std::string_view AfterFiller(std::string_view head) {
  const auto first = std::find_if_not(head.begin(), head.end(), marc::IsFillerByte);
  return head.substr(static_cast<size_t>(first - head.begin()));
}

// Whether the input begins with a leader whose directory's end is not where its base address
// says, followed at its stated length by a whole record: the framer reads the first as a damaged
// record and the rest as they are, so the input is ISO 2709 all the same.
bool DamagedBeforeARecord(std::string_view leader) {
  if (leader.size() <= marc::kLeaderLength ||
      marc::MatchLeader(leader.substr(0, marc::kLeaderLength), marc::LeaderStrictness::kDetect) ==
          marc::LeaderMatch::kNo) {
    return false;
  }
  const auto stated = static_cast<size_t>(marc::DecimalNumber(leader.substr(0, 5)));
  if (stated <= marc::kLeaderLength || stated >= leader.size()) return false;
  return marc::MatchLeader(AfterFiller(leader.substr(stated)), marc::LeaderStrictness::kDetect) ==
         marc::LeaderMatch::kYes;
}

// Whether `head` may still turn out to be MARC, so that more bytes are worth waiting for: the
// start of a leader that is not yet whole, or markup, or the first bytes of a byte-order mark. A
// text line says so at its first bytes, and a pipe that brings lines one at a time is never
// waited on.
bool WorthMore(std::string_view head) {
  if (MayBeginAMark(head)) return true;
  const marc::UnicodeForm form = marc::XmlUnicodeForm(head);
  // The markup of a document in UTF-16 or UTF-32 takes two or four bytes a character.
  if (marc::CodeUnitWidth(form) > 1) return head.size() < 4096 * marc::CodeUnitWidth(form);
  if (head.starts_with(kUtf8Mark)) head.remove_prefix(kUtf8Mark.size());
  const size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return true;
  if (head[first] == '<') return head.size() < 4096;
  const std::string_view leader = AfterFiller(head);
  if (leader.empty()) return true;
  return leader.size() <= marc::kLeaderLength &&
         marc::MatchLeader(leader, marc::LeaderStrictness::kDetect) != marc::LeaderMatch::kNo;
}

// The first bytes of `source`, read while `more` says they are worth waiting for.
template <typename More>
std::string ReadHead(ByteSource& source, More more) {
  std::string head(kDetectionLength, '\0');
  size_t used = 0;
  while (more(std::string_view(head.data(), used))) {
    const size_t got = source.Read(head.data() + used, head.size() - used);
    if (got == 0) break;
    used += got;
  }
  head.resize(used);
  return head;
}

// A text input starts after a UTF-8 mark, and is never read in UTF-16 or UTF-32.
void TextHead(std::string& head, bool batch) {
  if (head.starts_with(kUtf8Mark)) {
    head.erase(0, kUtf8Mark.size());
    return;
  }
  const marc::UnicodeForm form = marc::FindByteOrderMark(head).form;
  if (marc::CodeUnitWidth(form) == 1) return;
  // The dialog shows the error report alone.
  if (batch) {
    WriteToStandardError(TranslateWith(kWideText, {marc::UnicodeFormName(form)}) + "\n");
  }
  throw RunError(kErrorIo);
}

}  // namespace

InputFormat DetectFormat(std::string_view head) {
  const std::string_view leader = AfterFiller(head);
  const marc::LeaderMatch match = marc::MatchLeader(leader, marc::LeaderStrictness::kDetect);
  if (match == marc::LeaderMatch::kYes ||
      (match == marc::LeaderMatch::kCut && leader.size() > marc::kLeaderLength) ||
      DamagedBeforeARecord(leader)) {
    return InputFormat::kIso2709;
  }
  if (marc::IsWideMarcXml(head)) return InputFormat::kMarcXml;
  if (head.starts_with(kUtf8Mark)) head.remove_prefix(kUtf8Mark.size());
  return marc::BeginsWithMarcXmlMarkup(head) ? InputFormat::kMarcXml : InputFormat::kText;
}

OpenedLines OpenLines(std::unique_ptr<ByteSource> source, const Options& options) {
  OpenedLines opened;
  InputFormat format = options.inputFormat;
  std::string head;
  if (format == InputFormat::kDetect) {
    head = ReadHead(*source, WorthMore);
    format = DetectFormat(head);
  } else if (format == InputFormat::kText) {
    head = ReadHead(*source, MayBeginAMark);
  }
  opened.format = format;
  if (format == InputFormat::kText) {
    TextHead(head, options.batch);
    source = std::make_unique<PeekedSource>(std::move(head), std::move(source));
    opened.lines = std::make_unique<TextLineReader>(std::move(source));
    return opened;
  }
  if (!head.empty()) source = std::make_unique<PeekedSource>(std::move(head), std::move(source));
  auto marc = std::make_unique<marc::MarcLineSource>(
      std::move(source), format, marc::MarcSettings{options.udcField, options.marcCharset});
  opened.marc = marc.get();
  opened.lines = std::move(marc);
  return opened;
}

}  // namespace udcsplit
