// One record of the facets file: a JSON object on a line (JSON Lines) that a discovery system
// takes as it is, Solr through its JSON update handler, VuFind's hierarchical facets through the
// path fields.
//
// The members, in this order: "id" and "udc" (the record's notations as written) always; then,
// each only where it holds something, "udc_class" (the facet paths of every main-table number,
// notation/facet_paths.h), "udc_place" and "udc_place_path", "udc_language" and
// "udc_language_path", "udc_ethnic" and "udc_ethnic_path", "udc_form" and "udc_form_path",
// "udc_time", "udc_name", "udc_characteristic", "udc_point_of_view" (the components of each kind
// as the run wrote them, each once, and the paths cut from the notations themselves, so that a
// place the run writes in two pieces, (4-11) as (4) and (1-11), is still one place under (4)),
// "udc_sort" (the filing-order key of the first notation, notation/filing_key.h), "udc_edition"
// (an object of what the record says of the UDC edition) and "udc_check" (the names of the
// rules that its notations break). A member that would be an empty list or object is left out,
// as Solr would store nothing for it anyway, and so is "udc_sort" of a record without a
// notation. Texts are JSON strings as report/text_forms.h writes them: valid UTF-8 as it is,
// any other byte as the \u00XX of its value, so that every line is valid JSON. The line ends
// with CR LF, as every line of every output file does; JSON Lines readers take it as the
// blank it is.
#ifndef UDCSPLIT_REPORT_FACET_RECORD_H_
#define UDCSPLIT_REPORT_FACET_RECORD_H_

#include <string>
#include <string_view>

#include "base/record_event.h"
#include "notation/facet_paths.h"
#include "notation/text_list.h"
#include "output/output_stream.h"

namespace udcsplit {

// Gathers one record at a time and writes it; keeps its storage from one record to the next, so
// that once a run is under way a record allocates nothing.
class FacetRecord {
 public:
  // Starts the record `id` (a MARC record's 001, a text line's item id), forgetting the last.
  void Start(std::string_view id);
  // One of its notations, as written.
  void AddNotation(std::string_view notation);
  // A component written for it. The main-table numbers are not kept: "udc_class" has them, cut
  // from the notations.
  void AddComponent(ComponentKind kind, std::string_view component);
  // A member of "udc_edition", in the record's terms: MARC 21 080 ("ind1", "0") and ("2",
  // "MRF2011"), UNIMARC 675 ("v", "4") and ("z", "eng"). A member with an empty value is left
  // out.
  void AddEdition(std::string_view name, std::string_view value);
  // The name of a rule of the syntax check that one of its notations breaks.
  void AddCheck(std::string_view rule);
  // Writes the record as one line.
  void WriteLine(OutputStream& out);

 private:
  void WriteList(OutputStream& out, std::string_view name, const TextList& list) const;

  std::string id_;
  TextList notations_;
  TextList components_[kKindCount];
  TextList editionNames_;
  TextList editionValues_;
  TextList checks_;
  FacetPaths paths_;
  std::string key_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_FACET_RECORD_H_
