// The line loop on several cores: the same lines, in the same order, give the same bytes in the
// three files, in the outputs beside them, on the console and in the error report as the loop on
// one thread.
//
// The main thread reads the lines, polls the keyboard after each one and hands them on in
// batches; analysis threads analyse the batches, and a writer thread appends their output to the
// files in input order. Inside a line no key is seen: a key stops the run between two lines, after
// every line read so far is analysed and written, and the summary gives the last of them.
#ifndef UDCSPLIT_PARALLEL_PARALLEL_LINE_LOOP_H_
#define UDCSPLIT_PARALLEL_PARALLEL_LINE_LOOP_H_

#include "analysis/line_state.h"
#include "loop/line_loop.h"
#include "marc/marc_input.h"
#include "platform/console.h"

namespace udcsplit {

// The analysis threads a run asks for when it is not told: the cores, up to this many.
inline constexpr int kMaxDefaultJobs = 8;

// How many analysis threads a run uses for `requested` (0: not told). Told nothing, a run on a
// console that sees keys keeps to one thread, since there a key may stop it inside a line; else it
// takes the cores, at most kMaxDefaultJobs.
int AnalysisThreads(int64_t requested, const Console& console);

// The MARC input of a run on several cores, when it is MARC: the reader hands its pieces to the
// batches, and the writer hands them on to `pieces` (the records written back) in input order.
struct MarcPieces {
  marc::MarcLineSource* source = nullptr;
  marc::PieceListener* pieces = nullptr;
};

// REQUIRES: `s` set up for the run as for RunLineLoop; `threads` above 1. Returns as
// RunLineLoop does; an error in a line is thrown as RunError with `s.locationLabel` and
// `s.lineNumber` those that one thread would show. A key never ends the program inside a line
// here.
LoopEnd RunParallelLineLoop(const LoopRun& run, LineState& s, int threads,
                            const MarcPieces& marc = {});

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_PARALLEL_LINE_LOOP_H_
