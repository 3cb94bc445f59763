// Every text that the HTML report shows of its own: English here, marked for the catalogue and
// translated where the page is written. The JSON report has no texts of this kind: its names
// are fixed for scripts. The notations, ids and file names in a report are the files' own.
#ifndef UDCSPLIT_REPORT_REPORT_TEXT_H_
#define UDCSPLIT_REPORT_REPORT_TEXT_H_

#include <array>
#include <cstddef>

#include "base/input_format.h"
#include "base/record_event.h"
#include "base/translatable.h"
#include "marc/record_fault.h"

namespace udcsplit::report_text {

// The page's language (its lang attribute) and the mark between the whole and the decimal part
// of a share, as the translation gives them.
inline constexpr const char* kLanguageCode = N_("en");
inline constexpr const char* kDecimalMark = N_(".");

inline constexpr const char* kTitle = N_("UDC notations split: report");
inline constexpr const char* kWrittenBy = N_("Written by udcsplit %s.");

// How the run ended, the headline of the page.
inline constexpr const char* kFinished = N_("The run reached the end of the input.");
inline constexpr const char* kFinishedSkipping =
    N_("The run reached the end of the input, but skipped %s unreadable MARC records.");
inline constexpr const char* kStopped =
    N_("The operator stopped the run after line %s. To go on, start the next run with the same "
       "files at line %s.");
inline constexpr const char* kStoppedInLine =
    N_("The operator stopped the run while it analysed line %s; the records of that line so far "
       "stay in the files.");
inline constexpr const char* kFailed = N_("The run ended with error %s at line %s (step: %s).");
inline constexpr const char* kSignalled = N_("The run was ended by signal %s (%s).");
inline constexpr const char* kEndedByCtrlBreak = N_("The run was ended by Ctrl-Break.");
inline constexpr const char* kEndedByClosing =
    N_("The run was ended as its console window was closed, or as Windows logged off or shut "
       "down.");
inline constexpr const char* kRecoverFirst =
    N_("Run udcsplit --recover with the same files before the next run, and start that run at "
       "the line it prints.");
inline constexpr const char* kExitStatus = N_("exit status %s");

// The key figures.
inline constexpr const char* kLinesAnalysed = N_("lines analysed");
inline constexpr const char* kToProcessed = N_("records to the processed-items file");
inline constexpr const char* kToProblems = N_("records to the problem-items file");
inline constexpr const char* kProblemItems = N_("lines with problems");
inline constexpr const char* kDistinctNotations = N_("distinct notations with problems");
inline constexpr const char* kUnreadableRecords = N_("unreadable MARC records");

// The notations that cause the most problems.
inline constexpr const char* kFixFirst = N_("Fix these first");
inline constexpr const char* kFixFirstNote =
    N_("The notations that caused the most problems. One correction in the catalogue clears "
       "every problem of a notation.");
inline constexpr const char* kOtherNotations =
    N_("%s more notations caused %s problems between them.");
inline constexpr const char* kNotation = N_("Notation");
inline constexpr const char* kProblemsColumn = N_("Problems");
inline constexpr const char* kShare = N_("Share");
inline constexpr const char* kReasons = N_("Reasons");
inline constexpr const char* kNoProblems = N_("No component needed a person's attention.");

// The charts.
inline constexpr const char* kByReason = N_("Problems by reason");
inline constexpr const char* kByKind = N_("Records by kind of component");
inline constexpr const char* kProcessedItems = N_("processed items");
inline constexpr const char* kProblemItemsLegend = N_("problem items");
inline constexpr const char* kByClass = N_("Main-table classes");
inline constexpr const char* kByClassNote =
    N_("The main-table numbers by their first digit, and in the table by their first two.");
inline constexpr const char* kClass = N_("Class");
inline constexpr const char* kUndivided = N_("one digit");
inline constexpr const char* kUnclassed = N_("Main-table numbers that begin with no digit: %s.");
inline constexpr const char* kOtherReason = N_("no reason given");

// The list of problems.
inline constexpr const char* kProblemList = N_("Problems in input order");
inline constexpr const char* kProblemListNote = N_("The first %s problems of the run.");
inline constexpr const char* kMoreProblems =
    N_("%s more problems are not listed here; the problem-items file holds every one.");
inline constexpr const char* kLine = N_("Line");
inline constexpr const char* kItemId = N_("Item id");
inline constexpr const char* kComponent = N_("Component");
inline constexpr const char* kReason = N_("Reason");

// The unreadable MARC records.
inline constexpr const char* kSkippedList = N_("Unreadable MARC records");
inline constexpr const char* kRecordNumber = N_("Record");
inline constexpr const char* kOffset = N_("Offset (bytes)");
inline constexpr const char* kMoreSkipped =
    N_("%s more unreadable records are not listed here; the log names every one.");

// The run's details.
inline constexpr const char* kTheRun = N_("The run");
inline constexpr const char* kInputFile = N_("Input file");
inline constexpr const char* kInputFormat = N_("Input format");
inline constexpr const char* kOkFile = N_("Processed-items file");
inline constexpr const char* kProblemsFile = N_("Problem-items file");
inline constexpr const char* kLogFile = N_("Log");
inline constexpr const char* kStarted = N_("Started");
inline constexpr const char* kDuration = N_("Duration");
inline constexpr const char* kThreads = N_("Analysis threads");
inline constexpr const char* kStartLine = N_("Start line");
inline constexpr const char* kResumed = N_("%s (a resumed run)");
inline constexpr const char* kLinesRead = N_("Lines read");
inline constexpr const char* kLinesCovered = N_("Lines analysed");
inline constexpr const char* kLineRange = N_("%s (lines %s to %s)");
inline constexpr const char* kRecordsWritten = N_("Records written");
inline constexpr const char* kRecordsSplit = N_("%s processed, %s problem");
inline constexpr const char* kFieldsWrittenBack = N_("UDC fields written back split");
inline constexpr const char* kFieldsLeft = N_("UDC fields left as they were");
inline constexpr const char* kExitStatusRow = N_("Exit status");
inline constexpr const char* kSeconds = N_("%s s");
inline constexpr const char* kMinutes = N_("%s min %s s");
inline constexpr const char* kHours = N_("%s h %s min");

// A name for scripts (the JSON report's, as --input-format names them) and a text for people.
struct NamedText {
  const char* name;
  const char* text;
};

// The input formats for people, in the order of base/input_format.h's kInputFormatWords, which
// names them for scripts.
inline constexpr std::array<const char*, 3> kFormatNames = {N_("text"), N_("ISO 2709 (MARC)"),
                                                            N_("MARCXML")};
static_assert(kFormatNames.size() == kInputFormatWords.size(), "a text for every input format");

// The ten main classes, as the UDC summary names them; class 4 is vacant.
inline constexpr std::array<const char*, 10> kClassNames = {
    N_("Science and knowledge. Information. Computer science"),
    N_("Philosophy. Psychology"),
    N_("Religion. Theology"),
    N_("Social sciences"),
    N_("vacant"),
    N_("Mathematics. Natural sciences"),
    N_("Applied sciences. Medicine. Technology"),
    N_("The arts. Entertainment. Sport"),
    N_("Linguistics. Literature"),
    N_("Geography. Biography. History")};

// Why a MARC record could not be read, in the order of marc::RecordFault; the log has its own
// texts (marc/record_fault.h).
inline constexpr std::array<NamedText, 10> kFaults = {{
    {"none", N_("no fault")},
    {"truncated", N_("the file ends inside the record")},
    {"bad-leader", N_("a bad leader")},
    {"bad-directory", N_("a bad directory")},
    {"no-terminator", N_("no record terminator")},
    {"too-long", N_("more than 99,999 bytes without a record terminator")},
    {"broken-xml", N_("broken XML")},
    {"not-convertible", N_("text that does not convert to UTF-8")},
    {"unclosed-document", N_("a document that ends before its root element is closed")},
    {"too-long-element", N_("a MARCXML record element longer than 4 MiB")},
}};
static_assert(kFaults.size() == marc::kFaultTexts.size(), "a name for every record fault");

}  // namespace udcsplit::report_text

#endif  // UDCSPLIT_REPORT_REPORT_TEXT_H_
