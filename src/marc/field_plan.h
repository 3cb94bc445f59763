// What becomes of one UDC field of a record written back (--marc-out): the rules of a clean
// split, and why a clean one stays as it was. Pure: the field's bytes and the components that
// the analysis wrote for its line go in, the plan comes out.
#ifndef UDCSPLIT_MARC_FIELD_PLAN_H_
#define UDCSPLIT_MARC_FIELD_PLAN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_event.h"
#include "marc/charset.h"
#include "marc/kept_field.h"

namespace udcsplit::marc {

// The records that the analysis of one line wrote, as the writer keeps them.
struct LineResult {
  struct Component {
    std::string text;
    ComponentKind kind;
    RecordFile file;
  };
  std::string notation;  // the line's, in UTF-8
  std::vector<Component> components;
};

struct FieldPlan {
  size_t field = 0;  // its index among the record's fields
  int64_t line = 0;
  KeptReason kept = KeptReason::kNone;  // why a clean split stays
  std::vector<std::string> parts;       // the components in the record's set
  std::vector<std::string> utf8;        // and as the analysis wrote them
  std::string data;                     // the field's data rewritten; empty when it stays
};

// The plan of the 080 field whose data (indicators and subfields) is `data`, read from a record
// in `charset`, at input line `line`. `result` is that line's records (nullptr when it was not
// analysed); `normalized` says that Unicode NFC changed its notation as it was read.
//
// The split is clean when exactly one main-table number comes first, every component went to
// the processed-items file, and the components, in the record's set again, join to the field's
// notation byte for byte. A clean split is written (`data` set) unless it would join two of the
// field's subfields (kJoinsSubfields), its text was normalized (kNormalized), or the field's
// data and terminator would pass `maxField` bytes (kTooLong); `data` stays empty too when the
// field already holds it.
FieldPlan PlanUdcField(std::string_view data, int64_t line, const LineResult* result,
                       bool normalized, Charset& charset, size_t maxField);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_FIELD_PLAN_H_
