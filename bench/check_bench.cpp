// What the syntax check costs a line: every notation of a file, checked as a run would check
// it, one after the other into one reused result, and its rows for the check file written into
// memory.
//
//   udcsplit_check_bench FILE [PASSES]
//
// FILE holds one notation a line, after a tab (the corpus: source, tab, notation) or after the
// item id and its blank (a run's input). Prints nanoseconds per notation (the best of PASSES
// passes over the file, default 7) for all of them, for those the fast path passes and for the
// rest, how many lines have findings, and the bytes of their check rows. Under callgrind, one
// pass (PASSES 1) counts the check's instructions per notation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "notation/plain_notation.h"
#include "notation/syntax_check.h"
#include "output/check_csv.h"

namespace {

using udcsplit::CheckNotation;
using udcsplit::CheckResult;

// The notations of `path`, without their line ends.
std::vector<std::string> ReadNotations(const char* path) {
  std::vector<std::string> notations;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t cut = line.find('\t');
    if (cut == std::string::npos) cut = line.find(' ');
    notations.push_back(cut == std::string::npos ? line : line.substr(cut + 1));
  }
  return notations;
}

// The best time of `passes` passes of CheckNotation over `notations`, in ns per notation.
double BestNanoseconds(const std::vector<const std::string*>& notations, int passes,
                       size_t& findings) {
  CheckResult result;
  double best = 1e300;
  for (int pass = 0; pass < passes; ++pass) {
    findings = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string* notation : notations) {
      CheckNotation(*notation, result);
      findings += result.findings.size();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best =
        std::min(best, took.count() / static_cast<double>(std::max<size_t>(notations.size(), 1)));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: udcsplit_check_bench FILE [PASSES]\n";
    return 2;
  }
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const std::vector<std::string> notations = ReadNotations(argv[1]);
  std::vector<const std::string*> all, plain, rest;
  for (const std::string& notation : notations) {
    all.push_back(&notation);
    (udcsplit::IsPlainValidNotation(notation) ? plain : rest).push_back(&notation);
  }
  size_t findings = 0;
  const double allNs = BestNanoseconds(all, passes, findings);
  if (passes == 1) {
    std::printf("%zu notations checked, %zu findings\n", all.size(), findings);
    return 0;
  }
  size_t ignored = 0;
  const double plainNs = BestNanoseconds(plain, passes, ignored);
  const double restNs = BestNanoseconds(rest, passes, ignored);

  CheckResult result;
  std::string rows;
  size_t linesWithFindings = 0;
  for (size_t k = 0; k < notations.size(); ++k) {
    CheckNotation(notations[k], result);
    if (!result.findings.empty()) ++linesWithFindings;
    udcsplit::AppendCheckRows(rows, static_cast<int64_t>(k + 1), "000000001", notations[k], result);
  }
  std::printf("%zu notations, %zu with findings (%zu findings), check rows %zu bytes\n",
              notations.size(), linesWithFindings, findings, rows.size());
  std::printf("syntax check, best of %d passes: %.1f ns per notation\n", passes, allNs);
  std::printf("  %zu passed by the fast path: %.1f ns each; %zu left to the rest: %.1f ns each\n",
              plain.size(), plainNs, rest.size(), restNs);
  return 0;
}
