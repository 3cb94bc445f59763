// The fields given to yaz as one record, written, and read back to check them.
#include "marc/iso_rewriter.h"

#include <algorithm>

#include "marc/yaz_library.h"

namespace udcsplit::marc {
namespace {

yaz_marc_t Yaz(void* handle) { return static_cast<yaz_marc_t>(handle); }

// Gives `fields` to yaz as one record under `leader`.
void LoadRecord(yaz_marc_t mt, std::string_view leader, const std::vector<Field>& fields,
                const std::vector<std::string>& data) {
  LoadedYaz().yaz_marc_reset(mt);
  int indicatorLength, identifierLength, baseAddress, entryLength, startLength, implLength;
  const std::string leaderText(leader);
  LoadedYaz().yaz_marc_set_leader(mt, leaderText.c_str(), &indicatorLength, &identifierLength,
                                  &baseAddress, &entryLength, &startLength, &implLength);
  for (size_t k = 0; k < fields.size(); ++k) {
    const std::string tag(fields[k].tag);
    const std::string_view value = data[k];
    if (IsControlTag(tag)) {
      LoadedYaz().yaz_marc_add_controlfield(mt, tag.c_str(), value.data(), value.size());
      continue;
    }
    LoadedYaz().yaz_marc_add_datafield(mt, tag.c_str(), value.data(),
                                       std::min<size_t>(2, value.size()));
    ForEachSubfield(value.size() > 2 ? value.substr(2) : std::string_view(),
                    [&](char code, std::string_view sub) {
                      std::string codeData(1, code);
                      codeData += sub;
                      LoadedYaz().yaz_marc_add_subfield(mt, codeData.data(), codeData.size());
                    });
  }
}

}  // namespace

IsoRewriter::IsoRewriter() : yaz_(LoadedYaz().yaz_marc_create()) {}

IsoRewriter::~IsoRewriter() { LoadedYaz().yaz_marc_destroy(Yaz(yaz_)); }

bool IsoRewriter::Rewrite(const RecordToRewrite& record, std::vector<FieldPlan>& plans,
                          std::string& out) {
  if (!FitsTheLimits(record.parsed, plans, kMaxWrittenRecordLength)) return false;
  const std::vector<Field>& layout = record.parsed.fields;
  std::vector<std::string> data;
  data.reserve(layout.size());
  for (const Field& field : layout) data.emplace_back(field.data);
  for (const FieldPlan& plan : plans) {
    if (!plan.data.empty()) data[plan.field] = plan.data;
  }
  yaz_marc_t mt = Yaz(yaz_);
  LoadRecord(mt, std::string_view(record.parsed.bytes).substr(0, kLeaderLength), layout, data);
  WRBUF written = LoadedYaz().wrbuf_alloc();
  const bool ok = LoadedYaz().yaz_marc_write_iso2709(mt, written) == 0;
  std::string iso(wrbuf_buf(written), wrbuf_len(written));
  LoadedYaz().wrbuf_destroy(written);
  // The new record must hold every other field as it was.
  std::vector<Field> check;
  bool same = ok && ReadLayout(iso, check) == RecordFault::kNone && check.size() == layout.size();
  for (size_t k = 0; same && k < check.size(); ++k) {
    same = check[k].tag == layout[k].tag && check[k].data == data[k];
  }
  if (!same) {
    KeepAll(plans, KeptReason::kNotRebuilt);
    return false;
  }
  out = std::move(iso);
  return true;
}

}  // namespace udcsplit::marc
