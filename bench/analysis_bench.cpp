// Micro-benchmarks of the analysis: the time AnalyseRest takes for one notation of each kind.
//
// The log and both record files are real OutputStreams, so every formatting and buffer copy of a
// run is paid, but their sink throws the bytes away; the console never raises its attention
// flag. One iteration is one notation, so the time per iteration is nanoseconds per notation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "analysis/analyse_rest.h"
#include "base/run_state.h"
#include "output/output_stream.h"
#include "platform/byte_streams.h"
#include "platform/console.h"
#include "support/quiet_console.h"

namespace udcsplit {
namespace {

using udcsplit::testing::QuietConsole;

class DiscardingSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
  void Close() override {}
};

// The run state of a line loop, wired to the discarding streams.
class BenchRun {
 public:
  BenchRun()
      : log_(std::make_unique<DiscardingSink>()),
        ok_(std::make_unique<DiscardingSink>()),
        problems_(std::make_unique<DiscardingSink>()) {
    state_.console = &console_;
    state_.logFile = &log_;
    state_.okFile = &ok_;
    state_.problemsFile = &problems_;
    state_.prefixMark = "%";
    state_.itemId = "000000001 ";
    state_.idWidth = static_cast<int64_t>(state_.itemId.size());
  }

  RunState& state() { return state_; }

 private:
  QuietConsole console_;
  OutputStream log_;
  OutputStream ok_;
  OutputStream problems_;
  RunState state_;
};

void BM_Analyse(benchmark::State& bench, std::string_view notation) {
  BenchRun run;
  RunState& s = run.state();
  for (auto _ : bench) {
    s.rest = notation;
    AnalyseRest(s);
  }
  bench.SetItemsProcessed(bench.iterations());
  bench.SetLabel(std::string(notation));
}

BENCHMARK_CAPTURE(BM_Analyse, main_number, "621.396.6");
BENCHMARK_CAPTURE(BM_Analyse, main_restricted, "616-006.6");
BENCHMARK_CAPTURE(BM_Analyse, place_plus, "(430+436)");
BENCHMARK_CAPTURE(BM_Analyse, form_reader_category, "(02.053.2)");
BENCHMARK_CAPTURE(BM_Analyse, form_colon, "(0:82)");
BENCHMARK_CAPTURE(BM_Analyse, language, "=945.11");
BENCHMARK_CAPTURE(BM_Analyse, ethnic, "(=945.11)");
BENCHMARK_CAPTURE(BM_Analyse, characteristic, "-053.2");
BENCHMARK_CAPTURE(BM_Analyse, point_of_view, ".004");
BENCHMARK_CAPTURE(BM_Analyse, point_of_view_analogy, ".000.5");
BENCHMARK_CAPTURE(BM_Analyse, name, "Kossuth Lajos");
BENCHMARK_CAPTURE(BM_Analyse, time, "\"1945/1956\"");
BENCHMARK_CAPTURE(BM_Analyse, long_mixed,
                  "316.346.32-053.6:811.511.141'36(430+436)(=945.11)\"1945/1956\"(02.053.2)"
                  "(0:82)=945.11 Kossuth Lajos");

}  // namespace
}  // namespace udcsplit

BENCHMARK_MAIN();
