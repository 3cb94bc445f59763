// The files of a test's folder as a power cut leaves them: the plan of support/power_cut_plan.h
// (whose header states the crash model) made into bytes, and written over the folder, so that a
// test can run recovery and the resumed run on it.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_IMAGE_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "support/power_cut_plan.h"
#include "support/power_cut_trace.h"

namespace udcsplit::testing {

struct ImageFile {
  std::string name;  // relative to the folder
  PlannedFile plan;
  std::string bytes;  // when plan.present: the first plan.kept bytes of its source, then NULs
};

struct PowerCutImage {
  std::vector<ImageFile> files;  // those the trace names inside the folder, sorted by name

  // One line a file: what the power cut left of it, for a failed test to show.
  std::string Describe() const;
};

// The image of the files inside `folder` for `seed`, read from the files as the traced run left
// them (and the copies the shim kept). Changes nothing. Throws std::runtime_error when a file's
// size is not the one the trace last gave it: something changed it that the trace did not see.
PowerCutImage ImagePowerCut(const std::vector<TraceEvent>& events, const std::string& folder,
                            uint64_t seed);

// Replaces the files that `image` names in `folder` by the image: those not present are
// removed, the others written anew. Files the trace does not name are left as they are.
void WriteImage(const PowerCutImage& image, const std::string& folder);

// The power cut at the end of the run traced in `trace`, applied to `folder`; what it did.
PowerCutImage CutThePower(const std::string& folder, const std::string& trace, uint64_t seed);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_IMAGE_H_
