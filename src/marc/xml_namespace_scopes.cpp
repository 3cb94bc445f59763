// Scopes as a stack of open elements over a stack of declarations.
#include "marc/xml_namespace_scopes.h"

#include <algorithm>
#include <iterator>

namespace udcsplit::marc {
namespace {

// Real documents declare a few hundred bytes of namespaces in a few levels of elements.
constexpr size_t kMaxBindingBytes = size_t{64} << 10;
constexpr size_t kMaxScopes = 1024;

std::string_view Bytes(const UnitView& view, size_t begin, size_t end) {
  return view.bytes().substr(begin, end - begin);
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

}  // namespace

std::string NamespaceScopes::NamespaceOf(const UnitView& view, const Markup& tag) const {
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
  return prefix.empty() ? std::string() : std::string(kUnboundNamespace);
}

void NamespaceScopes::Enter(const UnitView& view, const Markup& tag) {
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
    changed_ = true;
  });
}

bool NamespaceScopes::Leave(const UnitView& view, const Markup& tag) {
  if (hiddenDepth_ > 0) {
    --hiddenDepth_;
    return true;
  }
  const std::string_view name = Bytes(view, tag.nameBegin, tag.nameEnd);
  auto scope = std::find_if(scopes_.rbegin(), scopes_.rend(),
                            [&](const Scope& s) { return s.name == name; });
  if (scope == scopes_.rend()) return false;
  const size_t keep = scope->bindings;
  scopes_.erase(std::next(scope).base(), scopes_.end());
  if (keep == bindings_.size()) return true;
  for (size_t k = keep; k < bindings_.size(); ++k) bindingBytes_ -= bindings_[k].raw.size();
  bindings_.resize(keep);
  changed_ = true;
  return true;
}

void NamespaceScopes::AppendDeclarations(std::string& out, UnicodeForm form) const {
  std::vector<std::string_view> seen;
  for (auto b = bindings_.rbegin(); b != bindings_.rend(); ++b) {
    if (std::find(seen.begin(), seen.end(), b->prefix) != seen.end()) continue;
    seen.push_back(b->prefix);
    AppendAscii(out, " ", form);
    out += b->raw;
  }
}

}  // namespace udcsplit::marc
