// The scan of the document's bytes for record elements, through a buffer that holds at least the
// record being read.
#include "marc/xml_record_reader.h"

#include <algorithm>
#include <cstring>

#include "base/run_error.h"

namespace udcsplit::marc {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr size_t kInitialBuffer = size_t{256} << 10;
// A whole record of the largest size, with room to look past it.
constexpr size_t kBufferLimit = kMaxXmlRecordBytes + (size_t{256} << 10);
constexpr size_t kGapPiece = size_t{64} << 10;
// How far past a record's start tag its first child is looked for.
constexpr size_t kFirstChildLookahead = size_t{64} << 10;
// The XML and document type declarations given again before every record, and the namespace
// declarations kept: real documents need a few hundred bytes of each.
constexpr size_t kMaxKeptMarkup = size_t{64} << 10;

static_assert(kMaxXmlRecordBytes % 4 == 0, "a record skipped as too long ends on a code unit");

std::string_view Bytes(const UnitView& view, size_t begin, size_t end) {
  return view.bytes().substr(begin, end - begin);
}

bool IsMarcChild(const UnitView& view, const Markup& tag) {
  const QualifiedName name = SplitName(view, tag.nameBegin, tag.nameEnd);
  for (const std::string_view local : {"leader", "controlfield", "datafield"}) {
    if (UnitsEqual(view, name.localBegin, name.localEnd, local)) return true;
  }
  return false;
}

// The encoding that an XML declaration (as ASCII) names, or "" when it names none.
std::string DeclaredEncoding(std::string_view declaration) {
  const size_t name = declaration.find("encoding");
  if (name == kNone) return {};
  size_t at = declaration.find_first_of("\"'", name);
  if (at == kNone) return {};
  const size_t close = declaration.find(declaration[at], at + 1);
  if (close == kNone) return {};
  return std::string(declaration.substr(at + 1, close - at - 1));
}

// The next markup of a gap at or after `at`, found at `open`. False when the view holds none
// whole within the gap's piece, with `at` where the scan of the view stops: text may be cut
// anywhere, so a long run of it comes in pieces of kGapPiece bytes.
bool NextGapMarkup(const UnitView& view, size_t& at, size_t& open, Markup& markup) {
  open = view.Find(at, '<');
  if ((open == kNone ? view.size() : open) > kGapPiece) {
    at = std::max(at, kGapPiece);
    return false;
  }
  if (open == kNone) {
    at = view.size();
    return false;
  }
  if (!ReadMarkup(view, open, markup)) {
    at = open;
    return false;
  }
  return true;
}

}  // namespace

XmlRecordReader::XmlRecordReader(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)), buffer_(kInitialBuffer) {}

XmlRecordReader::~XmlRecordReader() = default;

void XmlRecordReader::Start() {
  started_ = true;
  while (fill_ < 4 && More()) {
  }
  ByteOrderMark mark;
  form_ = XmlUnicodeForm(std::string_view(buffer_.data(), fill_), &mark);
  markLength_ = mark.length;
  if (form_ != UnicodeForm::kUnknown) encoding_ = UnicodeFormName(form_);
  scan_ = markLength_;
}

bool XmlRecordReader::More() {
  if (eof_) return false;
  const size_t done = static_cast<size_t>(begin_ - base_);
  if (done > 0 && buffer_.size() - fill_ < kGapPiece) {
    std::memmove(buffer_.data(), buffer_.data() + done, fill_ - done);
    base_ += done;
    fill_ -= done;
  }
  if (fill_ == buffer_.size()) {
    if (buffer_.size() >= kBufferLimit) return false;
    buffer_.resize(std::min(buffer_.size() * 2, kBufferLimit));
  }
  const size_t got = source_->Read(buffer_.data() + fill_, buffer_.size() - fill_);
  if (got == 0) {
    eof_ = true;
    // A file cut while it was read ends early, maybe inside a record: that is no end of the
    // records.
    if (source_->Shrunk()) throw RunError(kErrorIo);
    return false;
  }
  fill_ += got;
  return true;
}

UnitView XmlRecordReader::View() const {
  const size_t from = static_cast<size_t>(begin_ - base_);
  return UnitView(std::string_view(buffer_.data() + from, fill_ - from), form_);
}

void XmlRecordReader::Emit(Chunk& chunk, Chunk::Kind kind, size_t length, RecordFault fault) {
  chunk.kind = kind;
  chunk.bytes = std::string_view(buffer_.data() + (begin_ - base_), length);
  chunk.offset = begin_;
  chunk.fault = fault;
  chunk.filler = Chunk::Filler::kNone;
  chunk.fillerLength = 0;
  begin_ += length;
  scan_ = std::max(scan_, begin_);
}

bool XmlRecordReader::Next(Chunk& chunk) {
  if (!started_) Start();
  bool recordAtBegin = false;
  if (ScanGap(chunk, recordAtBegin)) return true;
  return recordAtBegin && ReadRecord(chunk);
}

bool XmlRecordReader::ScanGap(Chunk& chunk, bool& recordAtBegin) {
  for (;;) {
    const UnitView view = View();
    size_t at = static_cast<size_t>(scan_ - begin_);
    for (;;) {
      size_t open = 0;
      Markup markup;
      if (!NextGapMarkup(view, at, open, markup)) break;
      const bool inTail = !tailName_.empty();
      const GapStep step = inTail ? AtTailMarkup(view, markup) : AtGapMarkup(view, markup);
      if (step == GapStep::kWait) {
        at = open;
        break;
      }
      if (step == GapStep::kEndAfter) {
        Emit(chunk, Chunk::Kind::kGap, markup.end, RecordFault::kNone);
        return true;
      }
      if (step == GapStep::kBroken) {
        // Up to the "<" inside it, where the scan goes on: a record it would hide is read.
        if (!EndGapAt(chunk, open)) {
          Emit(chunk, Chunk::Kind::kSkipped, view.Find(view.width(), '<'), RecordFault::kBrokenXml);
        }
        return true;
      }
      if (step == GapStep::kEndBefore) {
        if (EndGapAt(chunk, open)) return true;
        // A tail cut short by the next record of its name: that record is scanned as any other.
        if (inTail) continue;
        recordAtBegin = true;
        return false;
      }
      at = markup.end;
      if (at >= kGapPiece) break;
    }
    const GapEnd end = EndGapView(chunk, view, at);
    if (end == GapEnd::kAgain) continue;
    if (end == GapEnd::kEmitted) return true;
    tailName_.clear();
    // Markup that the end of the file cut off leaves the document incomplete.
    if (at < view.size()) rootClosed_ = false;
    return EmitRest(chunk);
  }
}

bool XmlRecordReader::EndGapAt(Chunk& chunk, size_t open) {
  scan_ = begin_ + open;
  if (open == 0) return false;
  Emit(chunk, Chunk::Kind::kGap, open, RecordFault::kNone);
  return true;
}

XmlRecordReader::GapStep XmlRecordReader::AtGapMarkup(const UnitView& view, const Markup& markup) {
  const bool tag = markup.kind == MarkupKind::kStartTag || markup.kind == MarkupKind::kEmptyTag ||
                   markup.kind == MarkupKind::kEndTag;
  // A tag that runs into the next one ("<a <record>") was never closed.
  if (tag && view.Find(markup.begin + view.width(), '<') < markup.end) return GapStep::kBroken;
  switch (markup.kind) {
    case MarkupKind::kStartTag:
      switch (IsRecordStart(view, markup)) {
        case Found::kMore:
          return GapStep::kWait;
        case Found::kYes:
          return GapStep::kEndBefore;
        case Found::kNo:
          break;
      }
      seenElement_ = true;
      scopes_.Enter(view, markup);
      return GapStep::kOn;
    case MarkupKind::kEndTag:
      if (scopes_.Leave(view, markup) && scopes_.Empty()) rootClosed_ = true;
      return GapStep::kOn;
    case MarkupKind::kEmptyTag:
      seenElement_ = true;
      return GapStep::kOn;
    case MarkupKind::kProcessing:
    case MarkupKind::kDeclaration:
      Keep(view, markup);
      return GapStep::kOn;
    default:
      return GapStep::kOn;
  }
}

XmlRecordReader::GapStep XmlRecordReader::AtTailMarkup(const UnitView& view, const Markup& markup) {
  if (Bytes(view, markup.nameBegin, markup.nameEnd) != tailName_) return GapStep::kOn;
  if (markup.kind == MarkupKind::kEndTag) {
    tailName_.clear();
    if (scopes_.Empty()) rootClosed_ = true;
    return GapStep::kEndAfter;
  }
  if (markup.kind == MarkupKind::kStartTag || markup.kind == MarkupKind::kEmptyTag) {
    tailName_.clear();
    return GapStep::kEndBefore;
  }
  return GapStep::kOn;
}

bool XmlRecordReader::ReadRecord(Chunk& chunk) {
  for (;;) {
    const UnitView view = View();
    Markup start;
    ReadMarkup(view, 0, start);
    const std::string_view name = Bytes(view, start.nameBegin, start.nameEnd);
    size_t at = start.end;
    for (;;) {
      const size_t open = view.Find(at, '<');
      Markup markup;
      if (open == kNone || !ReadMarkup(view, open, markup)) break;
      const bool same = Bytes(view, markup.nameBegin, markup.nameEnd) == name;
      if (same && markup.kind == MarkupKind::kEndTag) {
        const RecordFault fault = Parse(view.bytes().substr(0, markup.end));
        Emit(chunk, fault == RecordFault::kNone ? Chunk::Kind::kRecord : Chunk::Kind::kSkipped,
             markup.end, fault);
        // A record that is the document's root closes it.
        if (scopes_.Empty()) rootClosed_ = true;
        return true;
      }
      if (same && (markup.kind == MarkupKind::kStartTag || markup.kind == MarkupKind::kEmptyTag)) {
        // The next record begins before this one ended.
        Emit(chunk, Chunk::Kind::kSkipped, open, RecordFault::kBrokenXml);
        return true;
      }
      at = markup.end;
    }
    if (view.size() < kMaxXmlRecordBytes && More()) continue;
    if (view.size() < kMaxXmlRecordBytes && eof_) {
      Emit(chunk, Chunk::Kind::kSkipped, fill_ - static_cast<size_t>(begin_ - base_),
           RecordFault::kTruncated);
      recordCut_ = true;
      return true;
    }
    tailName_.assign(name);
    Emit(chunk, Chunk::Kind::kSkipped, std::min(view.size(), kMaxXmlRecordBytes),
         RecordFault::kElementTooLong);
    return true;
  }
}

XmlRecordReader::GapEnd XmlRecordReader::EndGapView(Chunk& chunk, const UnitView& view, size_t at) {
  scan_ = begin_ + at;
  if (at >= kGapPiece) {
    Emit(chunk, Chunk::Kind::kGap, at, RecordFault::kNone);
    return GapEnd::kEmitted;
  }
  const bool endKnown = eof_;
  if (More()) return GapEnd::kAgain;
  if (!eof_) {
    // A construct longer than the buffer holds: its "<" is taken as text.
    scan_ += view.width();
    return GapEnd::kAgain;
  }
  // What waited for more bytes is looked at again, now that none will come.
  return endKnown ? GapEnd::kInputEnd : GapEnd::kAgain;
}

bool XmlRecordReader::EmitRest(Chunk& chunk) {
  const size_t rest = fill_ - static_cast<size_t>(begin_ - base_);
  // A document that ends before its root element is closed may have lost records past its
  // end; one whose last record was cut says so already.
  if (!endTold_ && begin_ + rest > 0 && !rootClosed_ && !recordCut_) {
    endTold_ = true;
    Emit(chunk, Chunk::Kind::kSkipped, rest, RecordFault::kUnclosedDocument);
    return true;
  }
  if (rest == 0) return false;
  Emit(chunk, Chunk::Kind::kGap, rest, RecordFault::kNone);
  return true;
}

XmlRecordReader::Found XmlRecordReader::IsRecordStart(const UnitView& view, const Markup& tag) {
  const QualifiedName name = SplitName(view, tag.nameBegin, tag.nameEnd);
  if (!UnitsEqual(view, name.localBegin, name.localEnd, "record")) return Found::kNo;
  if (!IsRecordNamespace(scopes_.NamespaceOf(view, tag))) return Found::kNo;
  return FirstChildIsMarc(view, tag.end);
}

XmlRecordReader::Found XmlRecordReader::FirstChildIsMarc(const UnitView& view, size_t from) {
  for (size_t at = from;;) {
    const size_t open = view.Find(at, '<');
    Markup markup;
    if (open == kNone || !ReadMarkup(view, open, markup)) {
      // A record that the file cut before its first child is a record cut short, not bytes
      // between records.
      if (eof_) return Found::kYes;
      if (view.size() - from > kFirstChildLookahead) return Found::kNo;
      return Found::kMore;
    }
    switch (markup.kind) {
      case MarkupKind::kStartTag:
      case MarkupKind::kEmptyTag:
        return IsMarcChild(view, markup) ? Found::kYes : Found::kNo;
      case MarkupKind::kEndTag:
        return Found::kNo;
      default:
        at = markup.end;
    }
  }
}

void XmlRecordReader::Keep(const UnitView& view, const Markup& markup) {
  if (seenElement_ || markup.end - markup.begin > kMaxKeptMarkup) return;
  const std::string_view raw = Bytes(view, markup.begin, markup.end);
  if (markup.kind == MarkupKind::kProcessing && begin_ + markup.begin == markLength_ &&
      view.Matches(markup.begin, "<?xml") && markup.end - markup.begin > 6 * view.width() &&
      IsXmlBlank(view.At(markup.begin + 5 * view.width()))) {
    declaration_.assign(raw);
    const std::string named = DeclaredEncoding(NarrowText(view, markup.begin, markup.end));
    if (form_ == UnicodeForm::kUnknown && !named.empty()) encoding_ = named;
    wrapperStale_ = true;
  } else if (markup.kind == MarkupKind::kDeclaration && view.Matches(markup.begin, "<!DOCTYPE")) {
    doctype_.assign(raw);
    wrapperStale_ = true;
  }
}

void XmlRecordReader::BuildWrapper() {
  wrapperStale_ = false;
  prefix_.clear();
  // libxml2 tells UTF-16 by its mark, which a document may lack; UTF-32 it tells by the first
  // "<" alone, and would take a UTF-32 mark for UTF-16.
  if (form_ == UnicodeForm::kUtf16Le) prefix_ += "\xFF\xFE";
  if (form_ == UnicodeForm::kUtf16Be) prefix_ += "\xFE\xFF";
  if (form_ == UnicodeForm::kUtf8) prefix_ += "\xEF\xBB\xBF";
  prefix_ += declaration_;
  prefix_ += doctype_;
  AppendAscii(prefix_, "<w", form_);
  scopes_.AppendDeclarations(prefix_, form_);
  AppendAscii(prefix_, ">", form_);
  suffix_.clear();
  AppendAscii(suffix_, "</w>", form_);
}

RecordFault XmlRecordReader::Parse(std::string_view record) {
  const bool scopesChanged = scopes_.TakeChanged();
  if (scopesChanged || wrapperStale_) BuildWrapper();
  return parser_.Parse(prefix_, record, suffix_, form_, fields_);
}

}  // namespace udcsplit::marc
