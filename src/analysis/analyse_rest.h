// AnalyseRest: takes the notation in `rest` apart, one component per pass.
//
// Each pass cleans up to four separators off the front of `rest`, logs what is left and hands it
// to the handler that its first one to three characters choose. A handler cuts one component off
// the front of `rest`, writes it, and says what happens next: another pass on the shortened
// `rest`, or the end of the line. The line always ends with the log line "Elfogyott a sor.".
#ifndef UDCSPLIT_ANALYSIS_ANALYSE_REST_H_
#define UDCSPLIT_ANALYSIS_ANALYSE_REST_H_

#include <string_view>

#include "base/run_state.h"

namespace udcsplit {

enum class Next { kAnalyseAgain, kEndOfLine };

using Handler = Next (*)(RunState&);

// Analyses `rest` until the line ends, then logs the end of the line.
void AnalyseRest(RunState& s);

// One pass: clean-up, log, dispatch. Exposed for tests.
Next AnalysisPass(RunState& s);

// The handler the dispatch chooses for a cleaned `rest`, or nullptr when no row holds.
Handler Dispatch(std::string_view rest);

// The handlers. Each REQUIRES a non-empty `rest` that its dispatch row holds for.
Next ScanMainNumber(RunState& s);
Next AnalyseName(RunState& s);
Next AnalyseForm(RunState& s);
Next AnalyseEthnic(RunState& s);
Next AnalysePlace(RunState& s);
Next AnalyseCharacteristic(RunState& s);
Next AnalyseLanguage(RunState& s);
Next AnalysePointOfView(RunState& s);
Next AnalyseTime(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_ANALYSE_REST_H_
