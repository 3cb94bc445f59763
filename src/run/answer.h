// How an answer is taken from the line the operator typed, and what number a start-line answer
// stands for.
#ifndef UDCSPLIT_RUN_ANSWER_H_
#define UDCSPLIT_RUN_ANSWER_H_

#include <string>
#include <string_view>

namespace udcsplit {

// Leading spaces, tabs and line feeds are skipped; a double quote starts a quoted answer that
// runs to the next double quote (or to the end of the line when none follows); otherwise the
// answer runs to the first comma or the end of the line, its trailing spaces included. Whatever
// follows the answer is ignored.
std::string TakeAnswer(std::string_view line);

// The number at the beginning of `text`: an optional sign, digits, an optional decimal point
// with digits, an optional exponent. 0 when `text` does not begin with a number; text after the
// number is ignored. Only decimal notation is read, whatever the locale.
double StartLineValue(std::string_view text);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_ANSWER_H_
