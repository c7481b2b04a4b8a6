/*
 * Runs the export command on recordings made by the replay command and checks what comes out: EDF+
 * files read back through EDFlib and byte by byte, CSV text, BIDS folders, exit codes and
 * messages. ExportTool gives each test a scratch folder; Make_Recording fills it, Run starts the
 * program there, and Entries lists the folder so that a test can compare it before and after a
 * failed export. Two tests at the start call the name, path and field functions directly. Status 0
 * is success, 1 an export made without its unreadable notes, and 2 an export not made.
 */
#include <edflib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include <filesystem>
#include <string>
#include <vector>

#include "core/session_record.h"
#include "doubles/tool_run.h"
#include "recorder/export_csv.h"
#include "recorder/recording_export.h"
#include "recorder/session_notes.h"

namespace {

namespace fs = std::filesystem;
using doubles::ToolRun;
using Outcome = doubles::ToolOutcome;

// The name has to match as a whole: one character more at either end, as in "105-Oct-10" or
// "14.07.09 b", and it gives no time. The month's letters may be in either case, and the day has
// to exist in its year, so 29 February is taken for 2084 and refused for 2023.
TEST(ExportNames, ADateTimeNameGivesTheStartAndAnyOtherNameNothing) {
  const struct {
    const char* name;
    bool parsed;
    core::WallClockTime time;
  } cases[] = {
      {"5-Oct-10 14.07.09", true, {2010, 10, 5, 14, 7, 9}},
      {"31-DEC-99 23.59.59", true, {1999, 12, 31, 23, 59, 59}},  // 85..99: the 1900s
      {"29-Feb-84 00.00.00", true, {2084, 2, 29, 0, 0, 0}},
      {"29-Feb-23 10.00.00", false, {}},  // no such day
      {"5-Okt-10 14.07.09", false, {}},   // the month in another language
      {"5-Oct-10 24.00.00", false, {}},
      {"5-Oct-10 14.07.09 b", false, {}},
      {"5-Oct-2010 14.07.09", false, {}},
      {"105-Oct-10 14.07.09", false, {}},
      {"tmp", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = recorder::Start_Time_From_Name(c.name);
    ASSERT_EQ(t.has_value(), c.parsed);
    if (!t) continue;
    EXPECT_EQ((std::vector<int>{t->year, t->month, t->day, t->hour, t->minute, t->second}),
              (std::vector<int>{c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute,
                                c.time.second}));
  }
  using recorder::ExportFormat;
  // Only the last extension counts, in either case; a bare "csv" has no dot and so no extension.
  EXPECT_EQ(recorder::Export_Format_For_Path("/a/b.EDF"), ExportFormat::Edf);
  EXPECT_EQ(recorder::Export_Format_For_Path("b.csv"), ExportFormat::Csv);
  EXPECT_EQ(recorder::Export_Format_For_Path("b.edf.txt"), std::nullopt);
  EXPECT_EQ(recorder::Export_Format_For_Path("csv"), std::nullopt);
}

TEST(ExportCsv, FieldsAreQuotedOnlyWhenTheyMustBeAndSecondsKeepThreeDecimals) {
  const std::pair<const char*, const char*> fields[] = {
      {"Tag 3", "Tag 3"},
      {"", ""},
      {"Gap, Tag 3", "\"Gap, Tag 3\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"Tag 3: #2", "\"Tag 3: #2\""},
  };
  for (const auto& [text, field] : fields) EXPECT_EQ(recorder::Csv_Field(text), field) << text;
  // A time less than one second before the start needs its sign written apart: -20 / 1000 is 0 in
  // whole numbers and would lose it.
  const std::pair<std::int64_t, const char*> times[] = {
      {0, "0.000"}, {20, "0.020"}, {1000, "1.000"}, {754321, "754.321"}, {-20, "-0.020"}};
  for (const auto& [ms, text] : times) EXPECT_EQ(recorder::Seconds_Text(ms), text) << ms;
}

// A header field without the blanks that fill it out.
std::string Trimmed(std::string text) {
  // For a text of blanks only, or an empty one, find_last_not_of gives npos, and npos + 1 wraps to
  // 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A recording made by the replay tool: `seconds` of frames with a tag in the second one.
class ExportTool : public ToolRun {
 protected:
  // Sends 50 frames for each second, one every 20 ms. The decimal digits are read as hex, so the
  // first frame is 0x8000. The tag frame is i = 60, the 61st, at 1220 ms; a recording of one
  // second has only 50 frames and so no tag. The quotes keep a name with blanks one argument.
  void Make_Recording(const std::string& name, int seconds) {
    std::string stream;
    for (int i = 0; i < seconds * 50; ++i)
      stream += (i == 60 ? 'T' : 'P') + std::to_string(8000 + i % 1000) + '\r';
    Write("stream.bin", stream);
    const Outcome o = Run("replay --switch 2 stream.bin '" + name + "'");
    ASSERT_EQ(o.exitCode, 0) << o.err;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ExportTool, TheEdfHeaderNamesTheStartTheProgramAndTheMeter) {
  Make_Recording("5-Oct-10 14.07.09.hvd", 3);
  const Outcome o = Run("export --model 3A --serial 004711 '5-Oct-10 14.07.09.hvd' --edf out.edf");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");

  edf_hdr_struct h{};
  ASSERT_EQ(edfopen_file_readonly(Path("out.edf").c_str(), &h, EDFLIB_READ_ANNOTATIONS), 0);
  EXPECT_EQ(h.filetype, EDFLIB_FILETYPE_EDFPLUS);  // continuous: the reader refuses EDF+D
  EXPECT_EQ((std::vector<int>{h.startdate_year, h.startdate_month, h.startdate_day,
                              h.starttime_hour, h.starttime_minute, h.starttime_second}),
            (std::vector<int>{2010, 10, 5, 14, 7, 9}));
  EXPECT_EQ(std::string(h.equipment), "hv3 Zovoziv 1.0.3");
  EXPECT_EQ(Trimmed(h.recording_additional), "hv3-3A SN 004711");
  EXPECT_EQ(Trimmed(h.patient_name), "X");  // no notes: no client
  // EDFlib counts time in units of 100 ns, so this is one second for each data record.
  EXPECT_EQ(h.datarecord_duration, EDFLIB_TIME_DIMENSION);
  EXPECT_EQ(h.datarecords_in_file, 4);  // 150 records from 20 ms: 151 samples
  ASSERT_EQ(h.edfsignals, 4);
  // Each label is its kind and its name; every signal has its dimension and transducer.
  const struct {
    const char* label;
    const char* dimension;
    const char* transducer;
    double physMin, physMax;
    // The two ranges give each signal its step: the needle's 360 degrees over 65536 values end one
    // step, 0.0055, below 180; the base goes from 0.4 to 6.75 in 127 steps of 0.05, and BD to 51.1
    // in 511 steps of 0.1.
    int digMin, digMax;
  } signals[] = {
      {"BIO Raw", "a.u.", "Hand-held electrodes, skin resistance meter", 0, 65535, -32768, 32767},
      {"MISC Needle", "deg", "Meter needle, computed from the reading", -180, 179.9945, -32768,
       32767},
      {"BIO Base", "a.u.", "Meter base scale, computed from the reading", 0.4, 6.75, 0, 127},
      {"MISC BD", "a.u.", "BD counter, the sum of the base's falls", 0, 51.1, 0, 511}};
  for (int s = 0; s < 4; ++s) {
    const edf_param_struct& p = h.signalparam[s];
    SCOPED_TRACE(signals[s].label);
    EXPECT_EQ(Trimmed(p.label), signals[s].label);
    EXPECT_EQ(Trimmed(p.physdimension), signals[s].dimension);
    EXPECT_EQ(Trimmed(p.transducer), signals[s].transducer);
    EXPECT_EQ(p.smp_in_datarecord, 50);
    EXPECT_DOUBLE_EQ(p.phys_min, signals[s].physMin);
    EXPECT_DOUBLE_EQ(p.phys_max, signals[s].physMax);
    EXPECT_EQ(p.dig_min, signals[s].digMin);
    EXPECT_EQ(p.dig_max, signals[s].digMax);
  }
  // The raw reading comes back digit for digit: P8000 is 0x8000.
  int first[2] = {};
  ASSERT_EQ(edfread_digital_samples(h.handle, 0, 2, first), 2);
  // EDF samples are signed 16-bit numbers, so the unsigned reading is stored less 32768, and
  // 0x8000 is stored as 0. Sample 1 is the one at 20 ms, where the first frame lies.
  EXPECT_EQ(first[1] + 32768, 0x8000);
  edf_annotation_struct tag{};
  ASSERT_EQ(edf_get_annotation(h.handle, 0, &tag), 0);
  EXPECT_EQ(std::string(tag.annotation), "Tag 1");
  EXPECT_EQ(tag.onset, 1220 * EDFLIB_TIME_DIMENSION / 1000);  // the 61st frame
  edfclose_file(h.handle);
}

TEST_F(ExportTool, WithoutADateTimeNameTheStartIsTheFilesTimeLessTheDuration) {
  Make_Recording("tmp.hvd", 2);  // 100 records, the last at 2.000 s
  struct stat info {};
  ASSERT_EQ(::stat(Path("tmp.hvd").c_str(), &info), 0);
  const Outcome o = Run("export tmp.hvd --edf out.edf");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  edf_hdr_struct h{};
  ASSERT_EQ(edfopen_file_readonly(Path("out.edf").c_str(), &h, EDFLIB_READ_ANNOTATIONS), 0);
  edf_annotation_struct said{};
  // The guess is told as the first annotation, at time 0, so that a reader who has the file alone
  // can see it.
  ASSERT_EQ(edf_get_annotation(h.handle, 0, &said), 0);
  EXPECT_EQ(std::string(said.annotation), "Start time guessed from the file's time");
  EXPECT_EQ(said.onset, 0);
  edfclose_file(h.handle);
  // The last record's time is the length, 2.000 s, so the start is the modification time less two
  // seconds.
  const std::time_t start = info.st_mtime - 2;
  std::tm local{};
  localtime_r(&start, &local);
  EXPECT_EQ((std::vector<int>{h.startdate_year, h.startdate_month, h.startdate_day,
                              h.starttime_hour, h.starttime_minute, h.starttime_second}),
            (std::vector<int>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec}));
  EXPECT_EQ(Trimmed(h.recording_additional), "");
}

// The notes go with the recording: the client and title into the header, each tag's note into
// its annotation, cut visibly where it is too long, and then every note in full beside the file.
TEST_F(ExportTool, TheNotesGoIntoTheEdfHeaderAndAnnotationsAndInFullBesideIt) {
  Make_Recording("r.hvd", 3);
  recorder::SessionNotes notes;
  notes.Client = "Zo\xc3\xab M\xc3\xbcller";
  notes.Title = "Second session";
  // The name r.hvd gives no start and the file was written just now, so the 2010 in the header can
  // come only from here.
  notes.StartedAt = "2010-10-05T14:07:09+02:00";
  notes.Set_Tag_Text(1, "breathing slowly, deeply, through the nose; calm after");
  ASSERT_TRUE(recorder::Write_Notes_For(Path("r.hvd"), notes));
  const Outcome o = Run("export r.hvd --edf out.edf");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err,
            "hv3-tool export: a note too long for an EDF+ annotation is cut there and is in full "
            "in out.notes.csv\n");
  const std::string edf = Read(dir_ / "out.edf");
  // The EDF header has its patient field at byte 8 and its recording field at byte 88, 80 bytes
  // each. Blanks part the subfields, so a blank inside a name becomes an underscore, and accented
  // letters become plain ones: "Zoë Müller" is written Zoe_Muller.
  EXPECT_EQ(Trimmed(edf.substr(8, 80)), "X X X Zoe_Muller");
  EXPECT_EQ(Trimmed(edf.substr(88, 80)),
            "Startdate 05-OCT-2010 X X hv3_Zovoziv_1.0.3 Second_session");
  EXPECT_EQ(edf.substr(168, 16), "05.10.1014.07.09");  // the start the notes keep

  edf_hdr_struct h{};
  ASSERT_EQ(edfopen_file_readonly(Path("out.edf").c_str(), &h, EDFLIB_READ_ANNOTATIONS), 0);
  EXPECT_EQ(Trimmed(h.patient_name), "Zoe Muller");
  edf_annotation_struct tag{};
  ASSERT_EQ(edf_get_annotation(h.handle, 0, &tag), 0);
  edfclose_file(h.handle);
  // "Tag 1: " is 7 bytes, the words kept are 24 and the mark is 9, which makes the 40 an
  // annotation holds.
  EXPECT_EQ(std::string(tag.annotation), "Tag 1: breathing slowly, deeply\u2026 [cut]");
  EXPECT_EQ(Read(dir_ / "out.notes.csv"),
            "time_s,event,note\r\n"
            "1.220,Tag 1,\"breathing slowly, deeply, through the nose; calm after\"\r\n");

  // A note that fits needs nothing beside the file.
  notes.Set_Tag_Text(1, "calm");
  ASSERT_TRUE(recorder::Write_Notes_For(Path("r.hvd"), notes));
  const Outcome fits = Run("export r.hvd --edf short.edf");
  ASSERT_EQ(fits.exitCode, 0) << fits.err;
  EXPECT_EQ(fits.err, "");
  EXPECT_FALSE(fs::exists(dir_ / "short.notes.csv"));
}

// The CSV says when it started, in which time zone and from what; each row has its local time.
TEST_F(ExportTool, TheCsvSaysTheStartItsTimeZoneAndWhereItCameFrom) {
  Make_Recording("5-Oct-10 14.07.09.hvd", 1);
  // Goes before the command as a variable for that one run; the test's own time zone stays as it
  // is.
  const std::string zone = "TZ=CET-1CEST,M3.5.0,M10.5.0/3 ";
  ASSERT_EQ(Run("export '5-Oct-10 14.07.09.hvd' --csv named.csv", "/dev/null", zone).exitCode, 0);
  const std::string named = Read(dir_ / "named.csv");
  // Takes the first two lines: the inner find gives the end of the first, and the search for the
  // second starts past its two bytes.
  EXPECT_EQ(named.substr(0, named.find("\r\n", named.find("\r\n") + 2) + 2),
            "# start 2010-10-05T14:07:09+02:00, time zone UTC+02:00, from the recording's "
            "date-time name\r\n"
            "time_s,local_time,record,time_ms,raw,needle,base_word,base,bd,gain,flags,lamp,frozen,"
            "bd_counting,dial,tag,frame_code,events\r\n");
  EXPECT_NE(named.find("\r\n0.020,2010-10-05T14:07:09.020+02:00,1,20,"), std::string::npos);

  // A rename keeps the modification time and takes away only the date-time name, so the file's
  // time is what is left to go by.
  ASSERT_EQ(::rename(Path("5-Oct-10 14.07.09.hvd").c_str(), Path("tmp.hvd").c_str()), 0);
  ASSERT_EQ(Run("export tmp.hvd --csv guessed.csv", "/dev/null", zone).exitCode, 0);
  const std::string guessed = Read(dir_ / "guessed.csv");
  const std::string comment = guessed.substr(0, guessed.find("\r\n"));
  EXPECT_TRUE(
      comment.ends_with(", a guess from the file's modification time less the "
                        "recording's length"))
      << comment;
}

// A BIDS export takes the subject's next session unless told; labels are letters and digits; a
// recording already there and a folder that is no data set are refused, and nothing changes.
TEST_F(ExportTool, BidsTakesTheNextSessionAndRefusesWhatIsNotItsOwn) {
  Make_Recording("r.hvd", 1);
  // The folder ds does not exist yet: the first export makes the data set, with subject unknown,
  // session 1 and task biofeedback when no labels are given.
  const Outcome first = Run("export r.hvd --bids ds");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out,
            "ds/sub-unknown/ses-1/beh/sub-unknown_ses-1_task-biofeedback_physio.tsv.gz\n");
  const Outcome second = Run("export --model 3A r.hvd --bids ds/");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out,
            "ds/sub-unknown/ses-2/beh/sub-unknown_ses-2_task-biofeedback_physio.tsv.gz\n");
  const Outcome named = Run("export r.hvd --bids ds --subject 7 --session pre --task rest");
  ASSERT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.out, "ds/sub-7/ses-pre/beh/sub-7_ses-pre_task-rest_physio.tsv.gz\n");
  EXPECT_EQ(Read(dir_ / "ds/participants.tsv"), "participant_id\nsub-unknown\nsub-7\n");
  // Only the beginning is compared: the time that follows comes from the file's own time and
  // differs from run to run.
  EXPECT_TRUE(Read(dir_ / "ds/sub-unknown/ses-2/sub-unknown_ses-2_scans.tsv")
                  .starts_with("filename\tacq_time\n"
                               "beh/sub-unknown_ses-2_task-biofeedback_physio.tsv.gz\t"));

  fs::create_directories(dir_ / "photos");
  Write("photos/a.jpg", "");
  // Listed after the first runs and after photos is made, since Run leaves out.txt and err.txt in
  // the folder.
  const std::vector<std::string> before = Entries();
  const struct {
    const char* args;
    const char* err;
  } refused[] = {
      {"export r.hvd --bids ds --subject 7 --session pre --task rest",
       "hv3-tool export: ds/sub-7/ses-pre/beh/sub-7_ses-pre_task-rest_physio.tsv.gz is there "
       "already: a recording takes a session or a task of its own\n"},
      {"export r.hvd --bids photos",
       "hv3-tool export: cannot write into photos: it is not a BIDS data set (it has no "
       "dataset_description.json) and holds other files\n"},
      {"export r.hvd --bids ds --subject sub-7",
       "hv3-tool export: the subject label \"sub-7\" holds more than letters and digits\n"},
  };
  for (const auto& c : refused) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.exitCode, 2) << c.args;
    EXPECT_EQ(o.err, c.err) << c.args;
    EXPECT_EQ(Entries(), before) << c.args;
  }
}

// A sidecar that cannot be read is told, by its reason only; the export goes on without notes.
TEST_F(ExportTool, NotesThatCannotBeReadAreToldAndTheExportGoesOn) {
  Make_Recording("r.hvd", 1);
  Write("r.notes.json", "{\"client\": \"private\"");
  for (const char* format : {"--edf out.edf", "--csv out.csv", "--bids ds"}) {
    const Outcome o = Run(std::string("export r.hvd ") + format);
    // Status 1 lies between the other two: an export was made, but without the notes; 2 would say
    // that there is none.
    EXPECT_EQ(o.exitCode, 1) << format;
    EXPECT_EQ(o.err,
              "hv3-tool export: the notes beside r.hvd could not be read (it is not a notes file "
              "(no valid JSON)); the export has none\n")
        << format;
  }
  EXPECT_TRUE(fs::exists(dir_ / "out.edf"));
  EXPECT_TRUE(fs::exists(dir_ / "ds/sub-unknown/ses-1"));
}

TEST_F(ExportTool, AFailureIsOneLineExitTwoAndLeavesNoFileBehind) {
  Make_Recording("r.hvd", 1);
  Write("empty.hvd", "");
  core::SessionRecord late;
  // 2,000,000,000 ms still fits a signed 32-bit time, whose top is 2,147,483,647. The file is one
  // whole, well-formed record, and only its stamp is far off.
  late.TimeMs = 2'000'000'000;  // 23 days
  const auto bytes = core::Encode_Record(late);
  Write("late.hvd", std::string(bytes.begin(), bytes.end()));
  fs::create_directories(dir_ / "folder");
  const std::vector<std::string> before = Entries();
  const char* cases[] = {
      "export r.hvd",
      "export r.hvd --edf",
      "export r.hvd --edf a.edf --csv a.csv",
      "export r.hvd --pdf a.pdf",
      "export --edf a.edf",
      "export missing.hvd --edf a.edf",
      "export folder --csv a.csv",
      "export r.hvd --edf no/such/folder/a.edf",
      "export r.hvd --csv folder",
      "export r.hvd --csv r.hvd",  // would replace the recording
      "export r.hvd --bids r.hvd",
      "export r.hvd --bids no/such/ds",  // a data set's own folder is made, not those above
      "export r.hvd --bids ds --task a_b",
      "export r.hvd --csv a.csv --subject A",
      "export empty.hvd --edf a.edf",
      "export late.hvd --csv a.csv",
  };
  for (const char* args : cases) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 2) << args;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
    EXPECT_EQ(Entries(), before) << args;
  }
  // One second is 50 records of 16 bytes; the case that names r.hvd as its own output has left
  // them there.
  EXPECT_EQ(Read(dir_ / "r.hvd").size(), 50u * 16);
}

// A file of more records than a recording of 31 days holds is refused before anything is read
// or reserved for it: the export keeps every record in memory. Sparse files: they take no disk.
TEST_F(ExportTool, AFileLongerThanAnyRecordingIsRefusedInOneLine) {
  // 31 days × 86,400 s × 50 records a second = 133,920,000; the second case holds one record more.
  constexpr std::int64_t kMost = std::int64_t{31} * 24 * 3600 * 50;
  const struct {
    std::int64_t records;
    const char* err;
  } cases[] = {
      {std::int64_t{1} << 31,
       "hv3-tool export: cannot export big.hvd: it holds 2147483648 records, more than a "
       "recording of 31 days can\n"},
      {kMost + 1,
       "hv3-tool export: cannot export big.hvd: it holds 133920001 records, more than a "
       "recording of 31 days can\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    Write("big.hvd", "");
    // truncate extends the empty file to its full size, 16 bytes for each record, without writing
    // them: 2^31 records come to 32 GiB.
    ASSERT_EQ(::truncate(Path("big.hvd").c_str(), static_cast<off_t>(c.records * 16)), 0);
    for (const char* format : {"--edf big.edf", "--csv big.csv"}) {
      const Outcome o = Run(std::string("export big.hvd ") + format);
      EXPECT_EQ(o.exitCode, 2) << format;
      EXPECT_EQ(o.err, c.err) << format;
      EXPECT_EQ(Entries(), (std::vector<std::string>{"big.hvd", "err.txt", "out.txt"})) << format;
    }
  }
}

// Ignoring SIGXFSZ matters: by default it kills the process, whereas an ignored signal stays
// ignored across exec, and the write then fails with EFBIG. The exec runs the words that follow
// the script, the program as $0 and its arguments as $@.
TEST_F(ExportTool, AFullDiskKeepsTheFileThatWasThere) {
  // 1000 records: as EDF they are 4 signals of 2 bytes a sample, at least 8000 bytes, well over
  // the 4 KiB that bash's ulimit -f 4 allows.
  Make_Recording("r.hvd", 20);
  for (const char* format : {"edf", "csv"}) {
    SCOPED_TRACE(format);
    const std::string out = std::string("out.") + format;
    Write(out, "the last export");
    // The file size limit makes a write fail as a full disk does (EFBIG instead of ENOSPC).
    const Outcome o = Run("export r.hvd --" + std::string(format) + " " + out, "/dev/null",
                          "bash -c 'trap \"\" XFSZ; ulimit -f 4; exec \"$0\" \"$@\"'");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("cannot write " + out + ": File too large"), std::string::npos) << o.err;
    EXPECT_EQ(Read(dir_ / out), "the last export");
    // A name with a dot in front would be a temporary file left behind.
    for (const std::string& name : Entries()) EXPECT_NE(name[0], '.') << name;
  }
}

TEST_F(ExportTool, AFolderThatMayNotBeWrittenLeavesNothing) {
  // Root writes anywhere: the export runs as nobody in a folder only root may change.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the export as another user";
  Make_Recording("r.hvd", 1);
  // Mode 0755: the other user can still enter the folder and read r.hvd, so that the write is the
  // step that fails.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const std::vector<std::string> before = Entries();
  const Outcome o = Run("export r.hvd --edf out.edf", "/dev/null",
                        "setpriv --reuid=65534 --regid=65534 --clear-groups");
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, "hv3-tool export: cannot write out.edf: Permission denied\n");
  EXPECT_EQ(Entries(), before);
}

}  // namespace
