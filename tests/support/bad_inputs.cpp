// The cases of bad_inputs.h.
#include "support/bad_inputs.h"

#include <string_view>

namespace udcsplit::testing {

namespace {

// Builds the table of odd input files, each with the exit status, error report and output lines
// expected of a run. Report composes the error text for the rows that end with status 1; the other
// rows have status 0 and an empty report. The table is built anew on each call and holds no shared
// state.
std::string Report(int number, std::string_view place, int line) {
  // Report(15, "Start", 1) gives "Hiba! Szama: 15 ", "Helye: Start" and "A legutoljara beolvasott
  // sor szama:  1 ". The spaces before the line ends and the two before the line number belong to
  // the text.
  return "Hiba! Szama: " + std::to_string(number) + " \nHelye: " + std::string(place) +
         "\nA legutoljara beolvasott sor szama:  " + std::to_string(line) + " \n";
}

}  // namespace

std::vector<BadInputCase> BadInputCases() {
  using namespace std::string_literals;
  // Short enough that the id, the signs around the digits and the prefix mark keep a record below
  // 32767 bytes.
  const std::string digits(32000, '7');
  // 3 bytes of id and 32764 digits make 32767. The "%" put before the notation takes the record to
  // 32768, so the line can be read but its record is one byte too long.
  const std::string longLine = "A1 " + std::string(32764, '6');
  // Text with a NUL needs the s suffix or an explicit length, or it would end at the NUL. "\x1a"
  // stands as a literal of its own before "A1" and "B2", because a hex escape takes in every hex
  // digit that follows it.
  return {
      {"NUL and high bytes in ids and notations",
       "A\0 5\r\n\xe1\xe9 (439)\xff\r\n"s,
       0,
       "",
       {std::string("A\0 %5", 5), "\xe1\xe9 %(439)"},
       {}},
      {"Ctrl-Z in the middle of a line ends it and the input",
       "A1 621\x1a.3\r\nB2 5\r\n",
       0,
       "",
       {"A1 %621"},
       {}},
      {"Ctrl-Z at the start of a line",
       "A1 5\r\n\x1a"
       "B2 6\r\n",
       0,
       "",
       {"A1 %5"},
       {}},
      {"Ctrl-Z first",
       "\x1a"
       "A1 5\r\n",
       0,
       "",
       {},
       {}},
      {"CR only", "A1 5\rB2 6\r", 0, "", {"A1 %5", "B2 %6"}, {}},
      {"LF only, no last line end", "A1 5\nB2 6", 0, "", {"A1 %5", "B2 %6"}, {}},
      {"mixed line ends; LF CR is one",
       "A1 5\r\nB2 6\nC3 7\rD4 8\n\rE5 9",
       0,
       "",
       {"A1 %5", "B2 %6", "C3 %7", "D4 %8", "E5 %9"},
       {}},
      {"an empty file", "", 0, "", {}, {}},
      {"a file of empty lines", "\r\n\r\n\n\r", 0, "", {}, {}},
      {"a line of 32767 bytes whose record passes 32767 bytes",
       longLine + "\r\n",
       1,
       Report(15, "fotablazat vege", 1),
       {},
       {}},
      {"a line of 32768 bytes",
       "A1 " + std::string(32765, '6') + "\r\n",
       1,
       Report(15, "Start", 1),
       {},
       {}},
      {"a line after a line of 32768 bytes is not read",
       "A1 5\r\n" + std::string(32768, '6'),
       1,
       Report(15, "megszakit\xf3 szubrutin", 2),
       {"A1 %5"},
       {}},
      {"only separators", "A1  + : +  :\r\n", 0, "", {}, {}},
      // "_", "[" and "]" are name characters once the clean-up has passed them.
      {"separators with brackets", "A1  +_[:] _+:\r\n", 0, "", {"A1 %_[", "A1 %] _+:"}, {}},
      {"only opening parentheses", "A1 ((((((\r\n", 0, "", {}, {}},
      {"only quotation marks", "A1 \"\"\"\"\"\r\n", 0, "", {"A1 %\"\"", "A1 %\"\"", "A1 %\""}, {}},
      {"the longest main-table number", "A1 " + digits + "\r\n", 0, "", {"A1 %" + digits}, {}},
      {"the longest place", "A1 (" + digits + ")\r\n", 0, "", {"A1 %(" + digits + ")"}, {}},
      {"the longest form", "A1 (0" + digits + ")\r\n", 0, "", {"A1 %(0" + digits + ")"}, {}},
      {"the longest ethnic grouping",
       "A1 (=" + digits + ")\r\n",
       0,
       "",
       {"A1 %(=" + digits + ")"},
       {}},
      {"the longest language", "A1 =" + digits + "\r\n", 0, "", {"A1 %=" + digits}, {}},
      {"the longest characteristic", "A1 -0" + digits + "\r\n", 0, "", {"A1 %-0" + digits}, {}},
      {"the longest point of view", "A1 .00" + digits + "\r\n", 0, "", {"A1 %.00" + digits}, {}},
      {"the longest name", "A1 Z" + digits + "\r\n", 0, "", {"A1 %Z" + digits}, {}},
      {"the longest time", "A1 \"" + digits + "\"\r\n", 0, "", {"A1 %\"" + digits + "\""}, {}},
  };
}

}  // namespace udcsplit::testing
