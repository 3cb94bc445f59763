// Micro-benchmarks of the facets file's pieces over real catalogue notations: the filing-order
// key alone, the facet paths alone, and a whole record line (paths, key and JSON) written into
// an OutputStream whose sink throws the bytes away. One iteration is one notation, taken in
// turn from the corpus, so the time per iteration is nanoseconds per notation.
//
//   udcsplit_facets_bench [--corpus=FILE] [BENCHMARK FLAGS...]
//
// FILE is a TSV file of source and notation per line (default: the shared corpus beside the
// checkout); without it, a few notations of every kind stand in.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "notation/facet_paths.h"
#include "notation/filing_key.h"
#include "output/output_stream.h"
#include "platform/byte_streams.h"
#include "report/facet_record.h"

namespace udcsplit {
namespace {

class DiscardingSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
  void Close() override {}
};

std::vector<std::string>& Notations() {
  static std::vector<std::string> notations;
  return notations;
}

void LoadNotations(const std::string& corpus) {
  std::ifstream in(corpus, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) Notations().push_back(line.substr(tab + 1));
  }
  if (!Notations().empty()) return;
  Notations() = {
      "621.395",        "94(439)\"1945/1956\"",
      "821.511.141-31", "(075)",
      "=511.141",       "316.346.32-053.6:811.511.141'36(430+436)(=945.11)\"1945/1956\"(02.053.2)",
      "622(410).333",   "971.1/.2",
      "[007+004]:658",  "(437.13 Jičín)"};
}

void BM_FilingKey(benchmark::State& bench) {
  const std::vector<std::string>& notations = Notations();
  std::string key;
  size_t at = 0;
  for (auto _ : bench) {
    FilingKey(notations[at], key);
    benchmark::DoNotOptimize(key.data());
    if (++at == notations.size()) at = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
}

void BM_FacetPaths(benchmark::State& bench) {
  const std::vector<std::string>& notations = Notations();
  FacetPaths paths;
  size_t at = 0;
  for (auto _ : bench) {
    paths.clear();
    paths.Add(notations[at]);
    benchmark::DoNotOptimize(&paths);
    if (++at == notations.size()) at = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
}

// A record of one notation, as a text line gives one: its id, the notation, the paths, the key.
void BM_FacetLine(benchmark::State& bench) {
  const std::vector<std::string>& notations = Notations();
  OutputStream out(std::make_unique<DiscardingSink>());
  FacetRecord record;
  size_t at = 0;
  for (auto _ : bench) {
    record.Start("000123456");
    record.AddNotation(notations[at]);
    record.WriteLine(out);
    if (++at == notations.size()) at = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
  bench.counters["bytes_per_line"] =
      static_cast<double>(out.Position()) / static_cast<double>(bench.iterations());
}

BENCHMARK(BM_FilingKey);
BENCHMARK(BM_FacetPaths);
BENCHMARK(BM_FacetLine);

}  // namespace
}  // namespace udcsplit

int main(int argc, char** argv) {
  std::string corpus = UDCSPLIT_BENCH_CORPUS;
  std::vector<char*> rest;
  for (int k = 0; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if (argument.starts_with("--corpus=")) {
      corpus = argument.substr(9);
    } else {
      rest.push_back(argv[k]);
    }
  }
  udcsplit::LoadNotations(corpus);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
