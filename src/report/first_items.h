// The first items of a list that may grow without bound (the problems of a run, the MARC
// records it skipped), and the count of all of them: what a report shows of a long list, in
// memory that does not grow with the input.
#ifndef UDCSPLIT_REPORT_FIRST_ITEMS_H_
#define UDCSPLIT_REPORT_FIRST_ITEMS_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace udcsplit {

template <typename T>
class FirstItems {
 public:
  explicit FirstItems(size_t limit) : limit_(limit) {}

  // Counts one more item and keeps `make()` while fewer than the limit are kept, so that an
  // item past the limit costs no copy of its texts.
  template <typename Make>
  void Add(Make&& make) {
    ++total_;
    if (items_.size() < limit_) items_.push_back(std::forward<Make>(make)());
  }

  // The items kept, in the order they were added.
  const std::vector<T>& items() const { return items_; }
  // Every item added, kept or not.
  int64_t total() const { return total_; }
  // The items added after the limit was reached.
  int64_t notKept() const { return total_ - static_cast<int64_t>(items_.size()); }
  size_t limit() const { return limit_; }

 private:
  size_t limit_;
  std::vector<T> items_;
  int64_t total_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_FIRST_ITEMS_H_
