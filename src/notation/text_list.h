// A list of short texts kept in one buffer: the facet values of a record, its notations. Its
// storage only grows, so that once a run is under way, clearing and refilling it allocate
// nothing. Includes only the standard library.
#ifndef UDCSPLIT_NOTATION_TEXT_LIST_H_
#define UDCSPLIT_NOTATION_TEXT_LIST_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace udcsplit {

class TextList {
 public:
  void clear() {
    bytes_.clear();
    ends_.clear();
  }
  bool empty() const { return ends_.empty(); }
  size_t size() const { return ends_.size(); }
  std::string_view operator[](size_t i) const {
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(start, ends_[i] - start);
  }

  void Add(std::string_view text) {
    bytes_.append(text);
    ends_.push_back(bytes_.size());
  }
  // Adds `text` unless the list holds it already; true when it was added. A record's lists are
  // short, so a look at each is cheaper than an index.
  bool AddUnique(std::string_view text) {
    for (size_t i = 0; i < size(); ++i) {
      if ((*this)[i] == text) return false;
    }
    Add(text);
    return true;
  }

 private:
  std::string bytes_;
  std::vector<size_t> ends_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_TEXT_LIST_H_
