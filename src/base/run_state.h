// RunState: every variable of a run, in one record that every step reads and writes.
//
// There is one instance per run. Fields start empty, 0 or closed and are never reset between
// lines or between passes of the analysis unless a step says so: a working field that a step
// does not set still holds what an earlier line left in it. Counters are exact integers (a
// single-precision counter would stop counting at 16,777,216 lines); only `startLine` may be
// fractional, since "2.5" as the first line to analyse is meaningful (it starts at line 3).
#ifndef UDCSPLIT_BASE_RUN_STATE_H_
#define UDCSPLIT_BASE_RUN_STATE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/line_end.h"
#include "base/record_tap.h"
#include "base/text.h"

namespace udcsplit {

class Console;
struct Options;
class Journal;
class OutputStream;
class LineSource;

struct RunState {
  // The command line (options/options.h); set for every run. In batch mode the answers below
  // are taken from it instead of the dialog.
  const Options* options = nullptr;

  // Answers of the start-up dialog.
  std::string prefixMark;
  std::string inputFileName;
  std::string okFileName;
  std::string problemsFileName;
  std::string logFileName;
  std::string startLineText;
  double startLine = 0;
  std::string runStamp;

  // The console and the four files. The three outputs may be one stream when two names are
  // the same file.
  Console* console = nullptr;
  LineSource* inputFile = nullptr;
  OutputStream* okFile = nullptr;
  OutputStream* problemsFile = nullptr;
  OutputStream* logFile = nullptr;
  // Where the files stood at the end of the last line finished, and the journal that keeps it
  // (none when the log is not a plain file).
  Journal* journal = nullptr;
  LineEnd lineEnd;
  int64_t lineBeforeStart = 0;    // the line before the first one analysed
  uint64_t handedOverAtNote = 0;  // the three writers' HandedOver() added up, at the last note

  // The line being read.
  int64_t lineNumber = 0;
  int eofValue = 0;  // -1 right after the last line was read, else 0
  int64_t idWidth = 0;
  Text itemId;
  Text rest;

  // Fixed name of the running step; only the error report reads it.
  std::string_view locationLabel;
  bool interrupted = false;

  // Analysis.
  bool problemFlag = false;
  int64_t restLength = 0;
  bool wholeRestIsMain = false;
  int64_t pos = 0;
  Text mainNumber;
  Text analogySubject;
  Text outRecord;
  // The kind of component the pass's handler cuts, for the record tap.
  ComponentKind componentKind = ComponentKind::kNone;
  // Told of every analysed line and every record, when the run makes a table or MARC records.
  RecordTap* recordTap = nullptr;

  // Working fields of the handlers.
  Text placeAux;
  Text firstPlace;
  Text secondPlace;
  Text placeBase;
  Text withinPlace;
  Text languageAux;
  Text ethnicAux;
  Text formAux;
  Text formMainPart;
  Text personalAux;
  Text nameAux;
  Text timeAux;
  Text characteristicAux;
  Text pointOfViewAux;
  Text analogyNumber;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_RUN_STATE_H_
