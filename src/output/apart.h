// How far apart the fields that two threads write must stand: a cache line written by two cores
// in turn costs each write a trip between them. 128 bytes, for the processors that fetch cache
// lines in pairs.
#ifndef UDCSPLIT_OUTPUT_APART_H_
#define UDCSPLIT_OUTPUT_APART_H_

#include <cstddef>

namespace udcsplit {

inline constexpr size_t kApartBytes = 128;

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_APART_H_
