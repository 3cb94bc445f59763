// The environment of a run under the power-cut shim.
#include "support/power_cut_run.h"

#include <string>

#include "support/preload.h"

namespace udcsplit::testing {

Environment PowerCutEnvironment(const std::string& trace, int64_t after) {
  Environment environment{{"LD_PRELOAD", PreloadList(UDCSPLIT_POWER_CUT_SHIM)},
                          {kPowerCutTrace, trace}};
  if (after > 0) environment.emplace_back(kPowerCutAfter, std::to_string(after));
  return environment;
}

}  // namespace udcsplit::testing
