// The scan of the document's bytes for record elements, and the parse of each record by
// libxml2's streaming reader inside an element that declares the namespaces in scope.
#include "marc/xml_record_reader.h"

#include <algorithm>
#include <cstring>

#include "base/run_error.h"
#include "marc/xml_record_iso.h"
#include "marc/yaz_library.h"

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
constexpr size_t kMaxBindingBytes = size_t{64} << 10;
constexpr size_t kMaxScopes = 1024;

static_assert(kMaxXmlRecordBytes % 4 == 0, "a record skipped as too long ends on a code unit");

constexpr std::string_view kRecordNamespaces[] = {
    "",
    "http://www.loc.gov/MARC21/slim",
    "info:lc/xmlns/marcxchange-v1",
    "info:lc/xmlns/marcxchange-v2",
};

// A prefix bound to nothing: no namespace of a record equals it.
constexpr std::string_view kUnbound = "\x80";

// Never the network, never an external entity or DTD; CDATA as text, which yaz reads; libxml2's
// own limits on entities and depth stay in force.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

bool IsRecordNamespace(std::string_view uri) {
  return std::find(std::begin(kRecordNamespaces), std::end(kRecordNamespaces), uri) !=
         std::end(kRecordNamespaces);
}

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

// The prefix of an xmlns attribute ("" for xmlns itself), or false when it declares none.
bool DeclaredPrefix(const UnitView& view, const Attribute& a, std::string_view& prefix) {
  const size_t w = view.width();
  if (UnitsEqual(view, a.begin, a.nameEnd, "xmlns")) {
    prefix = {};
    return true;
  }
  if (a.nameEnd - a.begin > 6 * w && view.Matches(a.begin, "xmlns:")) {
    prefix = Bytes(view, a.begin + 6 * w, a.nameEnd);
    return true;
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

// True when an entity other than the predefined ones stands in the element's content: libxml2
// does not expand it (no external one is ever loaded), and yaz would read the text without it.
bool HoldsEntityReference(const xmlNode* element) {
  const xmlNode* node = element->children;
  while (node != nullptr) {
    if (node->type == XML_ENTITY_REF_NODE) return true;
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    while (node != element && node->next == nullptr) node = node->parent;
    if (node == element) return false;
    node = node->next;
  }
  return false;
}

void IgnoreError(void* /*context*/, xmlError* /*error*/) {}
void IgnoreMessage(void* /*context*/, const char* /*format*/, ...) {}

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

XmlRecordReader::~XmlRecordReader() {
  if (reader_ != nullptr) LoadedYaz().xmlFreeTextReader(static_cast<xmlTextReaderPtr>(reader_));
  if (yaz_ != nullptr) LoadedYaz().yaz_marc_destroy(static_cast<yaz_marc_t>(yaz_));
}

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
  if (!tailName_.empty() && SkipTail(chunk)) return true;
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
      if (markup.kind == MarkupKind::kStartTag) {
        const Found found = IsRecordStart(view, markup);
        if (found == Found::kMore) {
          at = open;
          break;
        }
        if (found == Found::kYes) {
          scan_ = begin_ + open;
          if (open > 0) {
            Emit(chunk, Chunk::Kind::kGap, open, RecordFault::kNone);
            return true;
          }
          recordAtBegin = true;
          return false;
        }
        Enter(view, markup);
      } else if (markup.kind == MarkupKind::kEndTag) {
        Leave(view, markup);
      } else if (markup.kind == MarkupKind::kEmptyTag) {
        seenElement_ = true;
      } else if (markup.kind == MarkupKind::kProcessing ||
                 markup.kind == MarkupKind::kDeclaration) {
        Keep(view, markup);
      }
      at = markup.end;
      if (at >= kGapPiece) break;
    }
    const GapEnd end = EndGapView(chunk, view, at);
    if (end == GapEnd::kAgain) continue;
    return end == GapEnd::kEmitted || EmitRest(chunk);
  }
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
      return true;
    }
    tailName_.assign(name);
    Emit(chunk, Chunk::Kind::kSkipped, std::min(view.size(), kMaxXmlRecordBytes),
         RecordFault::kTooLong);
    return true;
  }
}

bool XmlRecordReader::SkipTail(Chunk& chunk) {
  for (;;) {
    const UnitView view = View();
    size_t at = static_cast<size_t>(scan_ - begin_);
    for (;;) {
      size_t open = 0;
      Markup markup;
      if (!NextGapMarkup(view, at, open, markup)) break;
      const bool same = Bytes(view, markup.nameBegin, markup.nameEnd) == tailName_;
      if (same && markup.kind == MarkupKind::kEndTag) {
        tailName_.clear();
        Emit(chunk, Chunk::Kind::kGap, markup.end, RecordFault::kNone);
        return true;
      }
      if (same && (markup.kind == MarkupKind::kStartTag || markup.kind == MarkupKind::kEmptyTag)) {
        tailName_.clear();
        scan_ = begin_ + open;
        if (open == 0) return false;
        Emit(chunk, Chunk::Kind::kGap, open, RecordFault::kNone);
        return true;
      }
      at = markup.end;
      if (at >= kGapPiece) break;
    }
    const GapEnd end = EndGapView(chunk, view, at);
    if (end == GapEnd::kAgain) continue;
    if (end == GapEnd::kEmitted) return true;
    tailName_.clear();
    return EmitRest(chunk);
  }
}

XmlRecordReader::GapEnd XmlRecordReader::EndGapView(Chunk& chunk, const UnitView& view, size_t at) {
  scan_ = begin_ + at;
  if (at >= kGapPiece) {
    Emit(chunk, Chunk::Kind::kGap, at, RecordFault::kNone);
    return GapEnd::kEmitted;
  }
  if (More()) return GapEnd::kAgain;
  if (!eof_) {
    // A construct longer than the buffer holds: its "<" is taken as text.
    scan_ += view.width();
    return GapEnd::kAgain;
  }
  return GapEnd::kInputEnd;
}

bool XmlRecordReader::EmitRest(Chunk& chunk) {
  const size_t rest = fill_ - static_cast<size_t>(begin_ - base_);
  if (rest == 0) return false;
  Emit(chunk, Chunk::Kind::kGap, rest, RecordFault::kNone);
  return true;
}

XmlRecordReader::Found XmlRecordReader::IsRecordStart(const UnitView& view, const Markup& tag) {
  const QualifiedName name = SplitName(view, tag.nameBegin, tag.nameEnd);
  if (!UnitsEqual(view, name.localBegin, name.localEnd, "record")) return Found::kNo;
  if (!IsRecordNamespace(NamespaceOf(view, tag))) return Found::kNo;
  return FirstChildIsMarc(view, tag.end);
}

XmlRecordReader::Found XmlRecordReader::FirstChildIsMarc(const UnitView& view, size_t from) {
  for (size_t at = from;;) {
    const size_t open = view.Find(at, '<');
    Markup markup;
    if (open == kNone || !ReadMarkup(view, open, markup)) {
      if (eof_ || view.size() - from > kFirstChildLookahead) return Found::kNo;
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

std::string XmlRecordReader::NamespaceOf(const UnitView& view, const Markup& tag) const {
  const QualifiedName name = SplitName(view, tag.nameBegin, tag.nameEnd);
  const std::string_view prefix = Bytes(view, name.prefixBegin, name.prefixEnd);
  std::string uri;
  bool found = false;
  ForEachAttribute(view, tag, [&](const Attribute& a) {
    std::string_view declared;
    if (!found && DeclaredPrefix(view, a, declared) && declared == prefix) {
      uri = NarrowText(view, a.valueBegin, a.valueEnd);
      found = true;
    }
  });
  if (found) return uri;
  for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b) {
    if (b->prefix == prefix) return b->uri;
  }
  return prefix.empty() ? std::string() : std::string(kUnbound);
}

void XmlRecordReader::Enter(const UnitView& view, const Markup& tag) {
  seenElement_ = true;
  if (scopes_.size() >= kMaxScopes) {
    ++hiddenDepth_;
    return;
  }
  scopes_.push_back({std::string(Bytes(view, tag.nameBegin, tag.nameEnd)), bindings_.size()});
  ForEachAttribute(view, tag, [&](const Attribute& a) {
    std::string_view prefix;
    if (!DeclaredPrefix(view, a, prefix)) return;
    if (bindingBytes_ + (a.end - a.begin) > kMaxBindingBytes) return;
    bindings_.push_back({std::string(prefix), std::string(Bytes(view, a.begin, a.end)),
                         NarrowText(view, a.valueBegin, a.valueEnd)});
    bindingBytes_ += a.end - a.begin;
    wrapperStale_ = true;
  });
}

void XmlRecordReader::Leave(const UnitView& view, const Markup& tag) {
  if (hiddenDepth_ > 0) {
    --hiddenDepth_;
    return;
  }
  const std::string_view name = Bytes(view, tag.nameBegin, tag.nameEnd);
  // A stray end tag closes nothing; one that skips open elements closes them too.
  auto scope = std::find_if(scopes_.rbegin(), scopes_.rend(),
                            [&](const Scope& s) { return s.name == name; });
  if (scope == scopes_.rend()) return;
  const size_t keep = scope->bindings;
  scopes_.erase(std::next(scope).base(), scopes_.end());
  if (keep == bindings_.size()) return;
  for (size_t k = keep; k < bindings_.size(); ++k) bindingBytes_ -= bindings_[k].raw.size();
  bindings_.resize(keep);
  wrapperStale_ = true;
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
  // Each prefix once, bound as the innermost declaration binds it.
  std::vector<std::string_view> seen;
  for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b) {
    if (std::find(seen.begin(), seen.end(), b->prefix) != seen.end()) continue;
    seen.push_back(b->prefix);
    AppendAscii(prefix_, " ", form_);
    prefix_ += b->raw;
  }
  AppendAscii(prefix_, ">", form_);
  suffix_.clear();
  AppendAscii(suffix_, "</w>", form_);
}

int XmlRecordReader::FeedRead(void* context, char* buffer, int length) {
  auto* feed = static_cast<Feed*>(context);
  size_t given = 0;
  while (given < static_cast<size_t>(length) && feed->part < std::size(feed->parts)) {
    const std::string_view part = feed->parts[feed->part];
    const size_t n = std::min(part.size() - feed->at, static_cast<size_t>(length) - given);
    std::memcpy(buffer + given, part.data() + feed->at, n);
    given += n;
    feed->at += n;
    if (feed->at == part.size()) {
      ++feed->part;
      feed->at = 0;
    }
  }
  return static_cast<int>(given);
}

RecordFault XmlRecordReader::Parse(std::string_view record) {
  // libxml2 2.9 reads no UTF-32 document, with a mark or without.
  if (CodeUnitWidth(form_) == 4) return RecordFault::kBrokenXml;
  const YazLibrary& x = LoadedYaz();
  if (yaz_ == nullptr) yaz_ = x.yaz_marc_create();
  if (wrapperStale_) BuildWrapper();
  feed_ = Feed{{prefix_, record, suffix_}};
  // A reader set up again after a UTF-16 document no longer decodes the next one
  // (libxml2 2.9): there every record has a reader of its own.
  if (reader_ != nullptr && CodeUnitWidth(form_) > 1) {
    x.xmlFreeTextReader(static_cast<xmlTextReaderPtr>(reader_));
    reader_ = nullptr;
  }
  if (reader_ == nullptr) {
    // A byte that the document's encoding does not convert is told to no parser, but written to
    // standard error unless this is set; the record is skipped all the same.
    x.xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    reader_ = x.xmlReaderForIO(FeedRead, nullptr, &feed_, nullptr, nullptr, kParseOptions);
    if (reader_ == nullptr) throw RunError(kErrorOutOfMemory);
  } else if (x.xmlReaderNewIO(static_cast<xmlTextReaderPtr>(reader_), FeedRead, nullptr, &feed_,
                              nullptr, nullptr, kParseOptions) != 0) {
    return RecordFault::kBrokenXml;
  }
  auto* reader = static_cast<xmlTextReaderPtr>(reader_);
  x.xmlTextReaderSetStructuredErrorHandler(reader, IgnoreError, nullptr);
  int read;
  while ((read = x.xmlTextReaderRead(reader)) == 1) {
    if (x.xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
        x.xmlTextReaderDepth(reader) == 1) {
      break;
    }
  }
  if (read != 1) return RecordFault::kBrokenXml;
  const auto* local = reinterpret_cast<const char*>(x.xmlTextReaderConstLocalName(reader));
  const auto* uri = reinterpret_cast<const char*>(x.xmlTextReaderConstNamespaceUri(reader));
  if (local == nullptr || std::string_view(local) != "record" ||
      !IsRecordNamespace(uri == nullptr ? "" : uri)) {
    return RecordFault::kBrokenXml;
  }
  xmlNode* element = x.xmlTextReaderExpand(reader);
  if (element == nullptr || HoldsEntityReference(element)) return RecordFault::kBrokenXml;
  const RecordFault fault = RecordElementToIso(element, static_cast<yaz_marc_t>(yaz_), iso_);
  while ((read = x.xmlTextReaderNext(reader)) == 1) {
  }
  return read == 0 ? fault : RecordFault::kBrokenXml;
}

}  // namespace udcsplit::marc
