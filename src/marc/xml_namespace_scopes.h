// The namespace declarations in scope where the scanner of a MARCXML document stands, kept from
// the start tags and end tags of the elements around the records: which namespace a record's
// prefix names, and the declarations that the element around a record parsed alone must make
// again. Bounded: past kMaxScopes open elements, or kMaxBindingBytes of declarations, the rest
// is counted or left out.
#ifndef UDCSPLIT_MARC_XML_NAMESPACE_SCOPES_H_
#define UDCSPLIT_MARC_XML_NAMESPACE_SCOPES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "marc/byte_order_mark.h"
#include "marc/xml_markup.h"

namespace udcsplit::marc {

// A prefix bound to nothing: no namespace of a record equals it.
inline constexpr std::string_view kUnboundNamespace = "\x80";

class NamespaceScopes {
 public:
  // An element's start tag opens its scope, with the namespaces it declares.
  void Enter(const UnitView& view, const Markup& tag);
  // An end tag closes the scope of its element, and of every element opened inside it and not
  // closed; a stray one closes nothing (false).
  bool Leave(const UnitView& view, const Markup& tag);
  // True when no element is open.
  bool Empty() const { return scopes_.empty() && hiddenDepth_ == 0; }
  // The namespace of the start tag `tag` by its prefix: declared on the tag itself, else in
  // scope; "" for none, kUnboundNamespace for a prefix that nothing binds.
  std::string NamespaceOf(const UnitView& view, const Markup& tag) const;
  // Appends, in `form`, " " and each declaration in scope, every prefix once, as the innermost
  // declaration binds it.
  void AppendDeclarations(std::string& out, UnicodeForm form) const;
  // True once when the declarations in scope changed since the last call.
  bool TakeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
  }

 private:
  struct Binding {
    std::string prefix;  // the raw bytes after "xmlns" (":p", or empty for the default)
    std::string raw;     // the whole raw attribute, xmlns:p="..."
    std::string uri;     // NarrowText of its value
  };
  struct Scope {
    std::string name;  // the element's raw qualified name
    size_t bindings;   // how many bindings stood before its own
  };

  std::vector<Scope> scopes_;
  size_t hiddenDepth_ = 0;  // elements nested past the scopes kept
  std::vector<Binding> bindings_;
  size_t bindingBytes_ = 0;
  bool changed_ = true;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_NAMESPACE_SCOPES_H_
