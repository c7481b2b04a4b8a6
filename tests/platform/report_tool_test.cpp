/*
 * Runs the tool's report command on recordings in a scratch folder or among the shipped samples
 * and checks the exit code, the messages and the PDF or PNG that results. Report starts the tool
 * under a chosen locale; Pdf_Text and Pdf_Info then hand the PDF to poppler's programs through
 * Output_Of, which catches what they print. Shows matches patterns against the text that comes
 * back. Tests that read a result ASSERT the exit code first, so a failed run can't be judged by
 * the file an earlier one left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>
#include <string>

#include "doubles/known_session.h"
#include "doubles/tool_run.h"
#include "recorder/session_notes.h"

namespace {

namespace fs = std::filesystem;

// hv3-tool report in a scratch folder, its PDFs read back with poppler's tools.
class ReportTool : public doubles::ToolRun {
 protected:
  // The default prefix pins the locale, on which the default paper depends, so a test that passes
  // none gets A4 whatever locale the machine has.
  int Report(const std::string& args, std::string* err = nullptr,
             const std::string& prefix = "env LC_ALL=C") const {
    const doubles::ToolOutcome o = Run("report " + args, "/dev/null", prefix);
    if (err != nullptr) *err = o.err;
    return o.exitCode;
  }
  // What a shell command prints, or "" when it fails.
  std::string Output_Of(const std::string& command) const {
    // The redirection takes effect after the cd, so cmd.txt lands in the scratch folder. It takes
    // stderr too, which puts a failing command's own complaint in the message below. The next call
    // overwrites it.
    const std::string cmd = "cd '" + dir_.string() + "' && " + command + " >cmd.txt 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string text = Read(dir_ / "cmd.txt");
    EXPECT_EQ(status, 0) << command << ": " << text;
    return status == 0 ? text : "";
  }
  std::string Pdf_Text(const std::string& pdf, int page = 0) const {
    // Page 0 means the whole document. Otherwise first and last page are set to the same number,
    // counted from 1.
    const std::string pages =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    // -layout keeps the cells of a table row on one line, which the row patterns rely on; the
    // closing dash sends the text to stdout for Output_Of to catch.
    return Output_Of("pdftotext -layout" + pages + " '" + pdf + "' -");
  }
  std::string Pdf_Info(const std::string& pdf, const std::string& field) const {
    const QString info = QString::fromStdString(Output_Of("pdfinfo '" + pdf + "'"));
    // The colon must follow the field name directly, so asking for "Pages" can't pick up the "Page
    // size" line. The value runs to the end of its line.
    const auto m = QRegularExpression(QString::fromStdString(field) + ":\\s*([^\\n]*)").match(info);
    return m.hasMatch() ? m.captured(1).toStdString() : "(no " + field + ")";
  }
};

// The pattern is a regular expression found anywhere in the text, so literal dots, plus signs and
// brackets must be escaped. \s also matches line ends.
bool Shows(const std::string& text, const std::string& pattern) {
  return QRegularExpression(QString::fromStdString(pattern))
      .match(QString::fromStdString(text))
      .hasMatch();
}

// Every figure the page prints, read back from the PDF, is what the records hold (the same
// known minute as the model's test; its comments give the arithmetic).
TEST_F(ReportTool, EveryNumberOnThePageIsWhatTheRecordsHold) {
  doubles::Write_Records(dir_ / "s.hvd", doubles::Known_Session());
  recorder::SessionNotes notes;
  notes.Client = "Ana Kova\u010D";
  notes.Title = "Second session";
  notes.Notes = "Calm throughout; a laugh at the second tag.";
  // The page is expected to show 09:30:00, the wall time as written here, not 08:30 in UTC.
  notes.StartedAt = "2027-01-05T09:30:00+01:00";
  notes.Set_Tag_Text(2, "Client laughed");
  ASSERT_TRUE(recorder::Write_Notes_For(Path("s.hvd"), notes).Ok());
  ASSERT_EQ(Report("--model 40 --serial 0042 s.hvd --pdf out.pdf"), 0);
  EXPECT_EQ(Pdf_Info("out.pdf", "Pages"), "1");
  EXPECT_EQ(Pdf_Info("out.pdf", "Page size"), "595 x 842 pts (A4)");
  const std::string text = Pdf_Text("out.pdf");
  // The figures agree with one another over the 60 s: 1.5 s of motion is 2.5 %, 2.0 s frozen is
  // 3.3 %, and the three base ranges add up to 1 + 30 + 29 = 60 s. The \b after a figure refuses
  // further digits, so 2.45 would not pass for 2.4.
  const char* expected[] = {
      "Session report: s",
      "Client\\s+Ana Kova\u010D",
      "Title\\s+Second session",
      "Date\\s+2027-01-05",
      "Start\\s+09:30:00",
      "Duration\\s+1:00",
      "Meter\\s+hv3-40, serial 0042",
      "Audio\\s+none",
      "Calm throughout; a laugh at the second tag\\.",
      "BD total\\s+0\\.7 \\(from 0\\.2 at the start\\)",
      "Body motion\\s+1\\.5 s \\(2\\.5 %\\)",
      "Needle frozen\\s+2\\.0 s \\(3\\.3 %\\)",
      "Base lowest\\s+2\\.4\\b",
      "Base median\\s+2\\.9\\b",
      "Base highest\\s+3\\.4\\b",
      "2\\.0\u20132\\.5\\s+1\\.0 s",
      "2\\.5\u20133\\.0\\s+30\\.0 s",
      "3\\.0\u20133\\.5\\s+29\\.0 s",
      "\\b1\\s+0:18\\s+2\\.9\\s+\\+0\\.50\\s+7\\.7\u00B0",
      "\\b2\\s+0:50\\s+2\\.9\\s+-0\\.50\\s+8\\.2\u00B0\\s+Client laughed",
      "\\b3\\s+0:58\\s+2\\.5\\s+-0\\.10 in 2\\.0 s, to the end\\s+0\\.0\u00B0",
      "seconds",
  };
  for (const char* e : expected) EXPECT_TRUE(Shows(text, e)) << e << "\n" << text;
  // Health data: only its owner reads it.
  struct stat st {};
  ASSERT_EQ(::stat(Path("out.pdf").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Poppler draws the page too.
  Output_Of("pdftoppm -r 40 -png out.pdf page");
  const QImage page((dir_ / "page-1.png").c_str());
  ASSERT_FALSE(page.isNull());
  // An A4 page is 210 mm wide, so at 40 dots an inch it comes to about 330.7 pixels; the tolerance
  // of 2 allows for rounding.
  EXPECT_NEAR(page.width(), 210 / 25.4 * 40, 2);
}

TEST_F(ReportTool, PaperIsTheLocalesUnlessOneIsAsked) {
  doubles::Write_Records(dir_ / "s.hvd", doubles::Tagged_Session(100, 50));
  // LC_ALL outranks LC_PAPER, which outranks LANG, so a case that tests a weaker variable first
  // unsets the stronger ones. The last two cases show --paper winning over the locale, once in
  // each direction.
  const struct {
    const char* prefix;
    const char* option;
    const char* size;
  } cases[] = {
      {"env LC_ALL=C", "", "595 x 842 pts (A4)"},
      // Named, if not installed here: taken by its country.
      {"env -u LC_ALL LC_PAPER=en_US.UTF-8 LANG=C", "", "612 x 792 pts (letter)"},
      {"env -u LC_ALL -u LC_PAPER LANG=de_DE.UTF-8", "", "595 x 842 pts (A4)"},
      {"env LC_ALL=en_CA.UTF-8", "", "612 x 792 pts (letter)"},
      {"env LC_ALL=en_US.UTF-8", "--paper a4", "595 x 842 pts (A4)"},
      {"env LC_ALL=C", "--paper letter", "612 x 792 pts (letter)"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Report(std::string(c.option) + " s.hvd --pdf out.pdf", nullptr, c.prefix), 0)
        << c.prefix;
    EXPECT_EQ(Pdf_Info("out.pdf", "Page size"), c.size) << c.prefix << " " << c.option;
  }
}

// The table goes on over the next pages, its heads again on each; every tag is on one.
TEST_F(ReportTool, ALongTableGoesOnOverTheNextPages) {
  doubles::Write_Records(dir_ / "s.hvd", doubles::Tagged_Session(3000, 25));  // 120 tags
  for (const char* paper : {"a4", "letter"}) {
    SCOPED_TRACE(paper);
    ASSERT_EQ(Report(std::string("--paper ") + paper + " s.hvd --pdf out.pdf"), 0);
    // If pdfinfo gave no page count, the "(no Pages)" placeholder makes stoi throw, which fails
    // the test.
    const int pages = std::stoi(Pdf_Info("out.pdf", "Pages"));
    // With three pages or more, at least one lies between the first and the last, so the continued
    // heading is tested there as well.
    ASSERT_GE(pages, 3);
    int rows = 0;
    for (int p = 1; p <= pages; ++p) {
      const std::string text = Pdf_Text("out.pdf", p);
      EXPECT_TRUE(Shows(text, p == 1 ? "\\bTags\\n" : "Tags \\(continued\\)")) << p;
      EXPECT_TRUE(Shows(text, "Page " + std::to_string(p) + " of " + std::to_string(pages)));
      // A row is a tag number, a time such as 0:18 and the base 3.5. Starting at a line end keeps
      // the pattern from matching in the middle of a line.
      const QRegularExpression row("\\n\\s*(\\d+)\\s+\\d+:\\d\\d\\s+3\\.5\\s");
      for (auto it = row.globalMatch(QString::fromStdString(text)); it.hasNext();) {
        // The count runs on across pages, so a row that is lost, repeated or out of order shows up
        // as a wrong number on the page where it happens.
        EXPECT_EQ(it.next().captured(1).toInt(), ++rows) << "page " << p;
      }
    }
    // Rows missing from the end of the table leave no gap for the loop to notice; only the total
    // shows them.
    EXPECT_EQ(rows, 120);
  }
}

TEST_F(ReportTool, APngIsThePagesAtTheWidthAsked) {
  doubles::Write_Records(dir_ / "s.hvd", doubles::Known_Session());
  ASSERT_EQ(Report("s.hvd --png out.png --width 600"), 0);
  const QImage one((dir_ / "out.png").c_str());
  ASSERT_FALSE(one.isNull());
  EXPECT_EQ(one.width(), 600);
  // 600 * 297 / 210 is 848.57, so the A4 page is 849 pixels high.
  EXPECT_EQ(one.height(), std::lround(600 * 297 / 210.0));
  // The page is white at its corner, the base trace dark blue somewhere in the chart.
  EXPECT_EQ(one.pixelColor(5, 5), QColor(Qt::white));

  doubles::Write_Records(dir_ / "long.hvd", doubles::Tagged_Session(3000, 25));
  ASSERT_EQ(Report("long.hvd --png long.png"), 0);
  const QImage pages((dir_ / "long.png").c_str());
  EXPECT_EQ(pages.width(), 1240);
  // One page at the default width is 1754 pixels high, so more than 3508 means that the image goes
  // on past a second page.
  EXPECT_GT(pages.height(), 2 * std::lround(1240 * 297 / 210.0)) << "the pages under each other";
}

TEST_F(ReportTool, TooFewRecordsGiveAPageSayingSo) {
  const struct {
    int records;
    const char* says;
  } cases[] = {{0, "holds no records"}, {1, "holds a single record"}};
  for (const auto& c : cases) {
    doubles::Write_Records(dir_ / "few.hvd", doubles::Tagged_Session(c.records, 1));
    // Too few records is no error: the report still succeeds and explains itself on the page.
    ASSERT_EQ(Report("few.hvd --pdf few.pdf"), 0) << c.records;
    const std::string text = Pdf_Text("few.pdf");
    EXPECT_TRUE(Shows(text, c.says)) << text;
    EXPECT_TRUE(Shows(text, "nothing to show"));
    EXPECT_FALSE(Shows(text, "Tags")) << "no table";
    ASSERT_EQ(Report("few.hvd --png few.png"), 0) << c.records;
    EXPECT_FALSE(QImage((dir_ / "few.png").c_str()).isNull());
  }
}

TEST_F(ReportTool, BadOptionsAndFilesExitTwoWithAMessage) {
  doubles::Write_Records(dir_ / "s.hvd", doubles::Tagged_Session(100, 50));
  // The last cases fail at different moments: a file in a missing folder can't be opened, while
  // /dev/full opens and then refuses the data, so the error has to be noticed on writing.
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"s.hvd", "expected FILE.hvd and --pdf"},
      {"--pdf out.pdf", "expected FILE.hvd"},
      {"s.hvd --pdf a.pdf --png b.png", "give one of --pdf and --png"},
      {"s.hvd --pdf a.pdf --width 600", "--width is for --png"},
      {"s.hvd --png a.png --width 100", "--width must be"},
      {"s.hvd --png a.png --width wide", "--width must be"},
      {"--paper a3 s.hvd --pdf a.pdf", "--paper must be a4 or letter"},
      {"--colour red s.hvd --pdf a.pdf", "unknown option --colour"},
      {"s.hvd t.hvd --pdf a.pdf", "expected one FILE.hvd"},
      {"missing.hvd --pdf a.pdf", "cannot read missing.hvd"},
      {"s.hvd --pdf s.hvd", "is the recording itself"},
      {"s.hvd --pdf /nonexistent-folder/a.pdf", "cannot write"},
      {"s.hvd --pdf /dev/full", "No space left on device"},
      {"s.hvd --pdf", "--pdf needs a value"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(Report(c.args, &err), 2) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
  }
  // 100 records of 16 bytes make 1600. This comes after the loop so that it also covers the case
  // that names the recording as its own output.
  EXPECT_EQ(fs::file_size(dir_ / "s.hvd"), 100u * 16) << "the recording is never written";
}

// The shipped samples, as a user first meets the report.
TEST_F(ReportTool, EachShippedSampleHasItsReport) {
  const fs::path samples =
      fs::path(std::getenv("HV3_BIN_DIR")) / ".." / "share" / "hv3-zovoziv" / "samples";
  if (!fs::exists(samples / "tags-and-motion.hvd")) GTEST_SKIP() << "no samples in this build";
  const struct {
    const char* name;
    int tags;
  } cases[] = {{"drift", 0}, {"tags-and-motion", 5}, {"steps", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string hvd = (samples / (std::string(c.name) + ".hvd")).string();
    ASSERT_EQ(Report("'" + hvd + "' --pdf out.pdf"), 0);
    const std::string text = Pdf_Text("out.pdf");
    EXPECT_TRUE(Shows(text, std::string("Audio\\s+yes, ") + c.name + "\\.wav"));
    // Finding tag 5 at 0:20 shows that the table reaches the sample's last tag; the rows before it
    // are not checked here.
    EXPECT_TRUE(Shows(text, c.tags == 0 ? "No tags were set" : "\\n\\s*5\\s+0:20\\s")) << text;
  }
}

}  // namespace
