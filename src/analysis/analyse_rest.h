// AnalyseRest: takes the notation in `rest` apart, one component per pass.
//
// Each pass cleans up to four separators off the front of `rest`, logs what is left and hands it
// to the handler that its first one to three characters choose. A handler cuts one component off
// the front of `rest`, writes it, and says what happens next: another pass on the shortened
// `rest`, or the end of the line. The line always ends with the log line "Elfogyott a sor.".
#ifndef UDCSPLIT_ANALYSIS_ANALYSE_REST_H_
#define UDCSPLIT_ANALYSIS_ANALYSE_REST_H_

#include <string_view>

#include "analysis/line_state.h"

namespace udcsplit {

enum class Next { kAnalyseAgain, kEndOfLine };

using Handler = Next (*)(LineState&);

// What the dispatch chooses: the handler, and the kind of component it cuts.
struct Choice {
  Handler handler = nullptr;
  ComponentKind kind = ComponentKind::kNone;
};

// Analyses `rest` until the line ends, then logs the end of the line.
void AnalyseRest(LineState& s);

// One pass: clean-up, log, dispatch. Exposed for tests.
Next AnalysisPass(LineState& s);

// The handler the dispatch chooses for a cleaned `rest`; a null handler when no row holds.
Choice Dispatch(std::string_view rest);

// The handlers. Each REQUIRES a non-empty `rest` that its dispatch row holds for.
Next ScanMainNumber(LineState& s);
Next AnalyseName(LineState& s);
Next AnalyseForm(LineState& s);
Next AnalyseEthnic(LineState& s);
Next AnalysePlace(LineState& s);
Next AnalyseCharacteristic(LineState& s);
Next AnalyseLanguage(LineState& s);
Next AnalysePointOfView(LineState& s);
Next AnalyseTime(LineState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_ANALYSE_REST_H_
