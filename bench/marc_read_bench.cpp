// Records per second of the ISO 2709 read path, on one core: the run's line source over a file
// (framing, yaz's acceptance, the directory reader, the UDC fields as lines), beside yaz's own
// read of the same records and the directory reader alone.
//
//   udcsplit_marc_bench FILE [REPEAT]
#include <yaz/marcdisp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "marc/iso2709.h"
#include "marc/marc_input.h"
#include "platform/files.h"

namespace {

using Clock = std::chrono::steady_clock;

// The best of `repeat` timings of `body`, in seconds.
double Best(int repeat, const std::function<void()>& body) {
  double best = 1e300;
  for (int k = 0; k < repeat; ++k) {
    const auto start = Clock::now();
    body();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void Report(const char* what, int64_t records, int64_t bytes, double seconds) {
  std::printf("%-44s %9.0f records/s  %7.1f MB/s  (%.3f s)\n", what,
              static_cast<double>(records) / seconds, static_cast<double>(bytes) / seconds / 1e6,
              seconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [REPEAT]\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 3;
  std::ifstream file(name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  const std::string bytes = content.str();
  const auto size = static_cast<int64_t>(bytes.size());

  // Where the records are, for the two reads over memory.
  std::vector<std::string_view> records;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find(udcsplit::marc::kRecordEnd, at);
    if (end == std::string::npos) break;
    records.push_back(std::string_view(bytes).substr(at, end + 1 - at));
    at = end + 1;
  }
  const auto count = static_cast<int64_t>(records.size());
  std::printf("%s: %lld records, %.0f bytes each\n", name.c_str(), static_cast<long long>(count),
              static_cast<double>(size) / static_cast<double>(std::max<int64_t>(count, 1)));

  int64_t lines = 0;
  const double run = Best(repeat, [&] {
    udcsplit::SystemFileSystem fileSystem;
    udcsplit::marc::MarcLineSource source(fileSystem.OpenForReading(name).source,
                                          udcsplit::InputFormat::kIso2709, {});
    udcsplit::Text line;
    lines = 0;
    while (!source.AtEnd()) {
      source.ReadLine(line);
      ++lines;
    }
  });
  Report("line source (the run's read path, from file)", count, size, run);
  std::printf("%44s %9lld UDC fields read as lines\n", "", static_cast<long long>(lines));

  yaz_marc_t mt = yaz_marc_create();
  const double yaz = Best(repeat, [&] {
    for (const std::string_view record : records) {
      yaz_marc_read_iso2709(mt, record.data(), static_cast<int>(record.size()));
    }
  });
  yaz_marc_destroy(mt);
  Report("yaz_marc_read_iso2709 alone (memory)", count, size, yaz);

  std::vector<udcsplit::marc::Field> fields;
  const double layout = Best(repeat, [&] {
    for (const std::string_view record : records) udcsplit::marc::ReadLayout(record, fields);
  });
  Report("directory reader alone (memory)", count, size, layout);
  return 0;
}
