// MARC input through the built binary: named in the dialog or in batch mode, the options of
// MARC input, the records written back and the table beside the three files, and the status of
// a run that skipped a record.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/analysis_harness.h"
#include "support/binary_runner.h"
#include "support/marc_run.h"
#include "support/marc_xml.h"
#include "support/pty_session.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FileExists;
using udcsplit::testing::IsoRecord;
using udcsplit::testing::MaskRunStamps;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunUdcsplit;
using udcsplit::testing::RunUdcsplitWith;
using udcsplit::testing::SharedMarcFile;
using udcsplit::testing::SplitLines;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

std::string Records() {
  std::string damaged = IsoRecord({{"001", "r2"}, {"080", "  $a52"}});
  damaged[13] = '?';
  return IsoRecord({{"001", "r1"}, {"080", "  $a621.3(075)$2MRF"}}) + damaged +
         IsoRecord({{"001", "r3"}, {"080", "  $a(075)"}});
}

using namespace std::chrono_literals;

int ExitStatus(const std::optional<int>& wait) {
  if (!wait) return -1;
  return WIFEXITED(*wait) ? WEXITSTATUS(*wait) : 128 + WTERMSIG(*wait);
}

// The bytes that process `pid` has read so far (rchar of /proc/PID/io), or -1.
int64_t BytesRead(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  int64_t value = -1;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return -1;
}

// Waits until the child has read `bytes` of its input.
void WaitUntilRead(const ChildSession& session, int64_t bytes) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (BytesRead(session.pid()) < bytes) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run did not read on";
    std::this_thread::sleep_for(2ms);
  }
}

// A MARC file named at "Bemeneti fajl:" is read as records, whatever its name.
TEST(MarcInput, TheDialogReadsAMarcFileByItsContent) {
  TempDir dir;
  WriteFile(dir.File("records.txt"), IsoRecord({{"001", "r1"}, {"080", "  $a621.3(075)"}}));
  const auto result = RunUdcsplit(dir.path(), "\nrecords.txt\n\n\n\n\n\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile(dir.File("OK.TXT")), "r1 %621.3\r\nr1 %(075)\r\n");
  EXPECT_NE(result.console.find("Unreadable records skipped:  0 \n"), std::string::npos);
}

// A field split cleanly but left as it was: the summary counts it under its reason, and the
// table marks its rows.
TEST(MarcOut, TheSummarySaysWhyFieldsSplitCleanlyWereLeft) {
  TempDir dir;
  WriteFile(dir.File("in.mrc"), IsoRecord({{"001", "j1"}, {"080", "  $a894.541$x-1"}}) +
                                    IsoRecord({{"001", "r1"}, {"080", "  $a621.3(075)"}}));
  const auto result =
      RunUdcsplitWith(dir.path(), {"--marc-out=out.mrc", "--table=t.csv", "in.mrc"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("UDC fields written back split:  1 \n"
                            "UDC fields left as they were:  1 \n"
                            "  of them, a split would join what $a and $x keep apart:  1 \n"),
            std::string::npos)
      << result.err;
  // The table marks the rows of the field left, and why.
  EXPECT_EQ(ReadFile(dir.File("t.csv")),
            "line,id,notation,component,kind,file,written back,check,sort key,edition\r\n"
            "1,j1,894.541-1,894.541-1,main,OK.TXT,as it was: a split would join $a and $x,,"
            "894541!P1!C,\r\n"
            "2,r1,621.3(075),621.3,main,OK.TXT,split,,6213!H075!C!C,\r\n"
            "2,r1,621.3(075),(075),form,OK.TXT,split,,6213!H075!C!C,\r\n");
}

TEST(MarcInput, ASkippedRecordEndsTheRunWithStatus3AndTheSummarySaysSo) {
  TempDir plain, with;
  WriteFile(plain.File("in.mrc"), Records());
  WriteFile(with.File("in.mrc"), Records());
  const auto first = RunUdcsplitWith(plain.path(), {"in.mrc"});
  const auto second =
      RunUdcsplitWith(with.path(), {"--marc-out=out.mrc", "--table=t.csv", "in.mrc"});
  EXPECT_EQ(first.status, 3);
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(first.err.find("Unreadable records skipped:  1 \n"), std::string::npos) << first.err;
  EXPECT_NE(second.err.find("UDC fields written back split:  1 \n"
                            "UDC fields left as they were:  1 \n"),
            std::string::npos)
      << second.err;
  // The three files are the same with the two options as without them.
  for (const char* name : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT"}) {
    EXPECT_EQ(MaskRunStamps(ReadFile(plain.File(name))), MaskRunStamps(ReadFile(with.File(name))))
        << name;
  }
  std::string expected = Records();
  const std::string before = IsoRecord({{"001", "r1"}, {"080", "  $a621.3(075)$2MRF"}});
  expected.replace(0, before.size(), IsoRecord({{"001", "r1"}, {"080", "  $a621.3$x(075)$2MRF"}}));
  EXPECT_EQ(ReadFile(with.File("out.mrc")), expected);
  // Beside the records written back, the table says what became of each row's field there.
  EXPECT_EQ(ReadFile(with.File("t.csv")),
            "line,id,notation,component,kind,file,written back,check,sort key,edition\r\n"
            "1,r1,621.3(075),621.3,main,OK.TXT,split,,6213!H075!C!C,$2=MRF\r\n"
            "1,r1,621.3(075),(075),form,OK.TXT,split,,6213!H075!C!C,$2=MRF\r\n"
            "2,r3,(075),(075),form,OK.TXT,as it was,,!H075!C!C,\r\n");
}

// Real records as exports break them, through the binary: one that lost its terminator before a
// line end is skipped and told in the summary and the status, and the next one is read; junk
// between two records is logged and costs no record and no status.
TEST(MarcInput, ABrokenRecordOrJunkThroughTheBinary) {
  const std::string file = SharedMarcFile("marc4j--pride-and-prejudice-fixed.mrc");
  if (file.empty()) GTEST_SKIP() << "the shared MARC files are missing";
  const std::string first = file.substr(14860, 482), second = file.substr(16054, 570);
  TempDir cut, junk;
  WriteFile(cut.File("in.mrc"), first.substr(0, first.size() - 1) + "\r\n" + second);
  WriteFile(junk.File("in.mrc"), first + std::string(60, 'j') + second);
  const auto lost = RunUdcsplitWith(cut.path(), {"--marc-out=out.mrc", "in.mrc"});
  EXPECT_EQ(lost.status, 3);
  EXPECT_NE(lost.err.find("Unreadable records skipped:  1 \n"), std::string::npos) << lost.err;
  EXPECT_EQ(udcsplit::testing::LoggedLines(SplitLines(ReadFile(cut.File("NAPLO.TXT")))).size(), 2u);
  EXPECT_EQ(ReadFile(cut.File("out.mrc")).substr(0, first.size() + 1),
            first.substr(0, first.size() - 1) + "\r\n");
  const auto kept = RunUdcsplitWith(junk.path(), {"in.mrc"});
  EXPECT_EQ(kept.status, 0) << kept.err;
  const std::string log = ReadFile(junk.File("NAPLO.TXT"));
  EXPECT_EQ(udcsplit::testing::LoggedLines(SplitLines(log)).size(), 4u);
  EXPECT_NE(log.find("Olvashatatlan bajtok rekordok kozott, kihagyva. Helye (bajt):  482 "
                     "Hossza (bajt):  60 \r\n"),
            std::string::npos);
}

TEST(MarcInput, TheOptionsChooseFormatFieldAndCharset) {
  const std::string bytes = SharedMarcFile("pythonirbis--test1.iso");
  if (bytes.empty()) return;
  TempDir dir;
  WriteFile(dir.File("ru.iso"), bytes);
  EXPECT_EQ(RunUdcsplitWith(dir.path(), {"-q", "ru.iso"}).status, 3);  // cp1251 read as UTF-8
  const auto cp1251 =
      RunUdcsplitWith(dir.path(), {"--marc-charset=cp1251", "-o", "ok2", "-P", "p2", "ru.iso"});
  EXPECT_EQ(cp1251.status, 0) << cp1251.err;
  EXPECT_NE(ReadFile(dir.File("p2")).find("RU\\NLR\\bibl\\341048 %929\xd0\xa7"), std::string::npos);
  // RUSMARC records hold no 080: forced to it, they give no line.
  EXPECT_EQ(RunUdcsplitWith(dir.path(),
                            {"--udc-field=080", "--input-format=iso2709", "-o", "ok3", "ru.iso"})
                .status,
            0);
  EXPECT_TRUE(FileExists(dir.File("ok3")));
  EXPECT_EQ(ReadFile(dir.File("ok3")), "");
}

// The summary's new lines are translated; the log's line for a skipped record never is.
TEST(MarcInput, TheSummaryLinesAreTranslated) {
  TempDir dir;
  WriteFile(dir.File("in.mrc"), Records());
  const udcsplit::testing::Environment hungarian = {
      {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "hu"}, {"TEXTDOMAINDIR", UDCSPLIT_LOCALE_DIR}};
  const auto result = RunUdcsplitWith(dir.path(), {"--marc-out=out.mrc", "in.mrc"}, "", hungarian);
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("Kihagyott olvashatatlan rekordok:  1 \n"
                            "Bontva visszaírt ETO-mezők:  1 \n"
                            "Változatlanul hagyott ETO-mezők:  1 \n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(ReadFile(dir.File("NAPLO.TXT")).find("Olvashatatlan rekord, kihagyva. Sorszama:  2 "),
            std::string::npos);
}

TEST(MarcInput, TheTableWorksWithTextInputToo) {
  TempDir dir;
  WriteFile(dir.File("in.txt"), "A1 621.3(075)\r\n");
  const auto result = RunUdcsplitWith(dir.path(), {"-q", "--table=-", "in.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "line,id,notation,component,kind,file,check,sort key,edition\r\n"
            "1,A1,621.3(075),621.3,main,OK.TXT,,6213!H075!C!C,\r\n"
            "1,A1,621.3(075),(075),form,OK.TXT,,6213!H075!C!C,\r\n");
}

// 300 KiB of NULs between two records through the built binary, on one thread and on four: the
// same status, log and records written back, the run of filler logged and copied where it was.
TEST(MarcInput, ALongRunOfNulsBetweenRecords) {
  const std::string nuls(300 << 10, '\0');
  const std::string in = IsoRecord({{"001", "r1"}, {"080", "  $a621.3(075)"}}) + nuls +
                         IsoRecord({{"001", "r2"}, {"080", "  $a37(075)"}});
  const std::string split = IsoRecord({{"001", "r1"}, {"080", "  $a621.3$x(075)"}}) + nuls +
                            IsoRecord({{"001", "r2"}, {"080", "  $a37$x(075)"}});
  std::string logs[2];
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    TempDir dir;
    WriteFile(dir.File("in.mrc"), in);
    const auto result = RunUdcsplitWith(
        dir.path(), {"-q", "--jobs=" + std::to_string(jobs), "--marc-out=out.mrc", "in.mrc"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(ReadFile(dir.File("out.mrc")) == split);
    logs[jobs == 1 ? 0 : 1] = MaskRunStamps(ReadFile(dir.File("NAPLO.TXT")));
  }
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_NE(logs[0].find("Rekordok kozotti kitoltes vege. Hossza (bajt):  307200 \r\n"),
            std::string::npos);
}

// /dev/zero read as ISO 2709 is filler without end: SIGTERM ends the run with its status, and a
// key in a terminal ends it at once with status 2; the records written back stop in that filler
// instead of copying it for ever.
TEST(MarcInput, EndlessFillerStopsAtASignalOrAKey) {
  const std::vector<std::string> command = {UDCSPLIT_BINARY, "--input-format=iso2709",
                                            "--marc-out=out.mrc", "/dev/zero"};
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "a key" : "SIGTERM");
    TempDir dir;
    const ChildCommand child{command, dir.path(), {}};
    std::unique_ptr<ChildSession> session;
    if (key) {
      session = std::make_unique<PtySession>(child);
    } else {
      session = std::make_unique<PipeSession>(child);
    }
    ASSERT_TRUE(session->started()) << session->error();
    WaitUntilRead(*session, int64_t{64} << 20);
    if (key) {
      ASSERT_TRUE(session->Write("x"));
    } else {
      ASSERT_TRUE(session->Signal(SIGTERM));
    }
    EXPECT_EQ(ExitStatus(session->Wait(60000ms)), key ? 2 : 128 + SIGTERM);
    const std::string out = ReadFile(dir.File("out.mrc"));
    EXPECT_EQ(out.find_first_not_of('\0'), std::string::npos);
  }
}

// Byte-order marks through the built binary: text after a UTF-8 mark is read as text; text in
// UTF-16 is refused with error 57 and, in batch mode, a line that names its form (translated);
// the dialog shows the error report alone; MARCXML in UTF-16 is read.
TEST(MarcInput, ByteOrderMarksThroughTheBinary) {
  const std::string line = "000001 621.3(075)\r\n";
  const std::string report =
      "Hiba! Szama: 57 \nHelye: Start\nA legutoljara beolvasott sor szama:  0 \n";
  TempDir dir;
  WriteFile(dir.File("utf8.txt"), "\xEF\xBB\xBF" + line);
  WriteFile(dir.File("utf16.txt"), udcsplit::testing::Utf16(line));
  WriteFile(dir.File("utf16.xml"),
            udcsplit::testing::Utf16(
                "<?xml version=\"1.0\"?>\n<collection xmlns=\"http://www.loc.gov/MARC21/slim\">"
                "<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">x1"
                "</controlfield><datafield tag=\"080\" ind1=\" \" ind2=\" \"><subfield code=\"a\">"
                "621.3(075)</subfield></datafield></record></collection>\n"));
  EXPECT_EQ(RunUdcsplitWith(dir.path(), {"-q", "-o", "ok1", "utf8.txt"}).status, 0);
  EXPECT_EQ(ReadFile(dir.File("ok1")), "000001 %621.3\r\n000001 %(075)\r\n");
  EXPECT_EQ(RunUdcsplitWith(dir.path(), {"-q", "-o", "ok2", "utf16.xml"}).status, 0);
  EXPECT_EQ(ReadFile(dir.File("ok2")), "x1 %621.3\r\nx1 %(075)\r\n");

  const auto batch = RunUdcsplitWith(dir.path(), {"-o", "ok3", "utf16.txt"});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.err, "udcsplit: the input is UTF-16LE text; text input must be UTF-8\n" + report);
  EXPECT_FALSE(FileExists(dir.File("ok3")));
  const udcsplit::testing::Environment hungarian = {
      {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "hu"}, {"TEXTDOMAINDIR", UDCSPLIT_LOCALE_DIR}};
  const auto translated = RunUdcsplitWith(dir.path(), {"-o", "ok3", "utf16.txt"}, "", hungarian);
  EXPECT_TRUE(
      translated.err.starts_with("udcsplit: a bemenet UTF-16LE k\xc3\xb3"
                                 "dol\xc3\xa1s\xc3\xba sz\xc3\xb6veg;"))
      << translated.err;
  const auto dialog = RunUdcsplit(dir.path(), "\nutf16.txt\nok4\n\n\n\n\n");
  EXPECT_EQ(dialog.status, 1);
  EXPECT_NE(dialog.console.find(report), std::string::npos) << dialog.console;
  EXPECT_EQ(dialog.console.find("UTF-16LE"), std::string::npos) << dialog.console;
}

// Every MARCXML reading case through the built binary: the lines its log shows and the status,
// 3 when it skipped a record.
TEST(MarcInput, EveryShapeOfMarcXmlThroughTheBinary) {
  for (const udcsplit::testing::XmlCase& c : udcsplit::testing::XmlCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    bool skipped = false;
    for (const std::string& record : c.records) {
      if (record.starts_with("skipped: ")) {
        skipped = true;
      } else {
        lines.push_back(record);
      }
    }
    TempDir dir;
    WriteFile(dir.File("in.xml"), c.document);
    const auto result = RunUdcsplitWith(dir.path(), {"-q", "in.xml"});
    EXPECT_EQ(result.status, skipped ? 3 : 0) << result.err;
    EXPECT_EQ(udcsplit::testing::LoggedLines(SplitLines(ReadFile(dir.File("NAPLO.TXT")))), lines);
  }
}

}  // namespace
}  // namespace udcsplit
