// The three standard descriptors, made sure of before anything else opens a file.
#ifndef UDCSPLIT_PLATFORM_STANDARD_DESCRIPTORS_H_
#define UDCSPLIT_PLATFORM_STANDARD_DESCRIPTORS_H_

namespace udcsplit {

// The standard streams by the numbers the console and the files take them by, on every platform.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Which of the standard descriptors were closed when the program started.
struct ClosedStandardDescriptors {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that a program started
// with `<&-` reads an empty input as with `</dev/null`, and no file or pipe the program opens
// later takes a standard descriptor's number (the signal wake pipe on 0 would have the console
// wait on the program's own pipe). On Windows a standard handle that is missing is set to the
// NUL device, for the same reason. Says which were closed: records meant for a closed standard
// output must not vanish into the null device.
ClosedStandardDescriptors OpenClosedStandardDescriptors();

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_STANDARD_DESCRIPTORS_H_
