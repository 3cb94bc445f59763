// Making the plan into bytes, and the bytes into files.
#include "support/power_cut_image.h"

#include <filesystem>
#include <stdexcept>

#include "support/binary_runner.h"

namespace udcsplit::testing {

namespace fs = std::filesystem;

// One line per file, for example "log: kept 4 of 10 bytes (4 synced), then 6 NUL bytes".
std::string PowerCutImage::Describe() const {
  std::string text;
  for (const ImageFile& file : files) {
    const PlannedFile& plan = file.plan;
    text += file.name + ": ";
    if (!plan.present) {
      text += "absent\n";
      continue;
    }
    text += "kept " + std::to_string(plan.kept) + " of " + std::to_string(plan.sizeAtKill) +
            " bytes (" + std::to_string(plan.synced) + " synced)";
    if (plan.nulBytes > 0) text += ", then " + std::to_string(plan.nulBytes) + " NUL bytes";
    if (plan.truncationUndone) text += ", its truncation undone";
    text += "\n";
  }
  return text;
}

PowerCutImage ImagePowerCut(const std::vector<TraceEvent>& events, const std::string& folder,
                            uint64_t seed) {
  // The trace holds resolved names, so the folder must be resolved too. The closing slash keeps
  // "/t/a" from matching "/t/ab/f". A folder that does not exist throws.
  const std::string root = fs::canonical(folder).string() + "/";
  PowerCutImage image;
  for (const PlannedFile& plan : PlanPowerCut(events, seed)) {
    if (plan.name.compare(0, root.size(), root) != 0) continue;
    ImageFile file{plan.name.substr(root.size()), plan, ""};
    // A file that is present but has no source stays empty.
    if (plan.present && !plan.source.empty()) {
      file.bytes = ReadFile(plan.source);
      // The plan's counts refer to the size at the kill, so a source of another size cannot be cut
      // by them.
      if (file.bytes.size() != plan.sizeAtKill) {
        throw std::runtime_error(plan.source + " holds " + std::to_string(file.bytes.size()) +
                                 " bytes where the trace says " + std::to_string(plan.sizeAtKill));
      }
      // With 10 bytes, 4 kept and 6 NUL bytes, the first 4 stay and six zeros follow.
      file.bytes.resize(plan.kept);
      file.bytes.append(plan.nulBytes, '\0');
    }
    image.files.push_back(std::move(file));
  }
  return image;
}

void WriteImage(const PowerCutImage& image, const std::string& folder) {
  for (const ImageFile& file : image.files) {
    const std::string path = folder + "/" + file.name;
    std::error_code ignored;
    // Removed in either case: a file planned as absent must not stay behind.
    fs::remove(path, ignored);
    if (file.plan.present) WriteFile(path, file.bytes);
  }
}

PowerCutImage CutThePower(const std::string& folder, const std::string& trace, uint64_t seed) {
  // All sources are read into memory before WriteImage removes anything in the folder.
  PowerCutImage image = ImagePowerCut(ReadTrace(trace), folder, seed);
  WriteImage(image, folder);
  return image;
}

}  // namespace udcsplit::testing
