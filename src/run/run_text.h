// Every text that run control writes to the console or the log, byte for byte.
#ifndef UDCSPLIT_RUN_RUN_TEXT_H_
#define UDCSPLIT_RUN_RUN_TEXT_H_

#include <array>
#include <string_view>

#include "base/options.h"

namespace udcsplit::run_text {

// Holds the fixed Hungarian wording as compile-time string views, spelled without accents so that
// each character is one ASCII byte. The questions carry their default answers with them; the other
// texts are whole lines or labels for a value.
inline constexpr std::string_view kTitle = "                Kadrimo - vuradav";
inline constexpr std::string_view kOpening = "Rendben van. Most megnyitjuk a 3 fajlt.";
// Names the 0 key as the way to stop, so the text must change along with that key.
inline constexpr std::string_view kReading =
    "Megkezdodik a sorok beolvasasa. Ezt a 0 gomb lenyomasaval lehet megszakitani.";

// The prompt spells its default out by hand while defaultAnswer takes a constant, so a changed
// default needs both edited.
struct Question {
  std::string_view prompt;
  std::string_view defaultAnswer;
};

// The six questions, in the order asked.
inline constexpr std::array<Question, 6> kQuestions = {{
    {"Prefixum? (Javasolt karakter: %)  ", kDefaultPrefix},
    {"Bemeneti fajl:  (INPUT.TXT) ", kDefaultInput},
    {"A feldolgozott tetelek allomanya?  (OK.TXT)  ", kDefaultOk},
    {"A tovabbi feldolgozast igenylo tetelek allomanya?  (PROBLEMS.TXT)  ", kDefaultProblems},
    {"A naplo fajl? (NAPLO.TXT)  ", kDefaultLog},
    {"Kovetkezo sor: (Alapertelmezes: 1) ", kDefaultStartLine},
}};

// The summary.
inline constexpr std::string_view kInterrupted =
    "A program futasat megszakitottad. Az utolso feldolgozott sor szama: ";
inline constexpr std::string_view kWriteItDown =
    "Ird fel ezt a szamot! Legkozelebb a kovetkezo sorral kezdjuk a feldolgozast.";
inline constexpr std::string_view kSuccess = "A program sikeresen lefutott.";
inline constexpr std::string_view kOkFile = "Feldolgozott tetelek allomanya: ";
inline constexpr std::string_view kProblemsFile = "A problematikus tetelek allomanya: ";
inline constexpr std::string_view kLogFile = "A naplofajl: ";

// The error report and the exit prompt.
inline constexpr std::string_view kErrorNumber = "Hiba! Szama:";
inline constexpr std::string_view kErrorPlace = "Helye: ";
// Speaks of the last line read, whereas kInterrupted speaks of the last one processed.
inline constexpr std::string_view kErrorLine = "A legutoljara beolvasott sor szama: ";
inline constexpr std::string_view kExitPrompt = "Nyomj meg egy billentyut a kilepeshez!";

}  // namespace udcsplit::run_text

#endif  // UDCSPLIT_RUN_RUN_TEXT_H_
