/*
 * Runs the built programs as a user would and checks their exit codes, their one-line messages and
 * the files they leave. ToolRun gives each test a scratch folder; a test writes its input there,
 * makes recordings with replay, and reads them back with dump, notes, export or recover. A whole
 * frame is a letter, four hex digits and a carriage return, and a record is 16 bytes, which the
 * size checks count on. From hv3-tool, status 2 is a bad command line or a failure, and 1 goes
 * with damaged input shown as far as it can be read, or with a folder in use.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "doubles/tool_run.h"
#include "recorder/recovery_marker.h"
#include "recorder/session_notes.h"
#include "recorder/wav_tail.h"

namespace {

namespace fs = std::filesystem;

using doubles::ToolRun;
using Outcome = doubles::ToolOutcome;

// Splits at commas alone, which is enough for dump's plain cells; quoted fields are not
// understood. getline gives no last field after a comma that ends the line, so an empty one is
// added: "1,2," has three fields.
std::vector<std::vector<std::string>> Csv_Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream cells(line);
    while (std::getline(cells, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

// Counts line feeds, so a last line without one does not count.
int Line_Count(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST_F(ToolRun, ReplayThenDumpGivesOneRowPerDrawnSample) {
  // P, a tagging switch frame, a bare CR, an unknown letter, O, and a frame cut at the end.
  Write("stream.bin", "P8000\rT8100\r\rZ0001\rO8200\rP83");
  const Outcome replay = Run("replay --switch 2 --gain 12 --dial=2 stream.bin out.hvd");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.err, "");
  const Outcome dump = Run("dump out.hvd");
  ASSERT_EQ(dump.exitCode, 0) << dump.err;

  const auto rows = Csv_Rows(dump.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(dump.out.substr(0, dump.out.find('\n')),
            "record,time_ms,raw,needle,base_word,base,bd,gain,flags,lamp,frozen,bd_counting,dial,"
            "tag,frame_code");
  // Each piece of the stream takes 20 ms, drawn or not: the bare CR at 60 ms and the Z frame at 80
  // ms give no row, so O comes at 100 ms. The cut frame P83 is read as 0x83, 131. The code is the
  // frame's letter in ASCII, P 80 and O 79, except that the T frame also shows 80.
  const struct {
    const char* record;
    const char* time;
    const char* raw;
    const char* tag;
    const char* frameCode;
  } expected[] = {{"1", "20", "32768", "", "80"},
                  {"2", "40", "33024", "1", "80"},
                  {"3", "100", "33280", "", "79"},
                  {"4", "120", "131", "", "80"}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& row = rows[i + 1];
    ASSERT_EQ(row.size(), 15u) << i;
    EXPECT_EQ(row[0], expected[i].record);
    EXPECT_EQ(row[1], expected[i].time);
    EXPECT_EQ(row[2], expected[i].raw);
    EXPECT_EQ(row[7], "12");
    EXPECT_EQ(row[12], "2");
    EXPECT_EQ(row[13], expected[i].tag);
    EXPECT_EQ(row[14], expected[i].frameCode);
    // The flags word packs the four columns: lamp in bits 0 and 1, frozen in bit 2, BD counting in
    // bit 3 and the dial from bit 5. With lamp 0, not frozen, counting and dial 2 it is 8 + 64 =
    // 72.
    EXPECT_EQ(std::stoi(row[8]),
              std::stoi(row[9]) | std::stoi(row[10]) << 2 | std::stoi(row[11]) << 3 | 2 << 5);
  }

  // The same bytes on standard input give the same file.
  const Outcome piped = Run("replay --switch 2 --gain 12 --dial=2 - piped.hvd", "stream.bin");
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(Read(dir_ / "piped.hvd"), Read(dir_ / "out.hvd"));
}

TEST_F(ToolRun, FramesSplitAnywhereReplayToTheSameRecording) {
  // Each frame's first bytes, then its rest 15 ms later: the same file as whole frames.
  std::string stream;
  for (int i = 0; i < 400; ++i) {
    const char* letters = "PPPTOP";
    char frame[8];
    // Unsigned wrap-around gives spread-out readings that are the same in each run: i = 1 gives
    // 0x79B1, the frame "P79B1".
    std::snprintf(frame, sizeof frame, "%c%04X\r", letters[i % 6], (i * 2654435761u) & 0xFFFF);
    stream += frame;
  }
  Write("stream.bin", stream);
  ASSERT_EQ(Run("replay --switch 2 --lag 1 stream.bin whole.hvd").exitCode, 0);
  const std::string whole = Read(Path("whole.hvd"));
  ASSERT_EQ(whole.size(), 400u * 16);
  // A frame is six bytes, so 1 to 5 are the places inside it where it can be cut; the rest, 15 ms
  // late, still comes within the frame's 20 ms.
  for (int split = 1; split <= 5; ++split) {
    SCOPED_TRACE(split);
    const std::string args = "replay --switch 2 --lag 1 --split " + std::to_string(split) +
                             " --split-gap 15 stream.bin split.hvd";
    ASSERT_EQ(Run(args).exitCode, 0);
    EXPECT_EQ(Read(Path("split.hvd")), whole);
  }
}

TEST_F(ToolRun, DumpOfADamagedFileShowsItsWholeRecordsAndFails) {
  Write("stream.bin", "P0001\rP0002\rP0003\r");
  ASSERT_EQ(Run("replay stream.bin out.hvd").exitCode, 0);
  // 40 bytes are two whole records and half a third.
  Write("damaged.hvd", Read(dir_ / "out.hvd").substr(0, 40));
  const Outcome dump = Run("dump damaged.hvd");
  EXPECT_EQ(dump.exitCode, 1);
  EXPECT_EQ(Line_Count(dump.out), 3);  // header and two records
  EXPECT_EQ(Line_Count(dump.err), 1);
  EXPECT_NE(dump.err.find("damaged.hvd"), std::string::npos);
}

TEST_F(ToolRun, BadOptionsAndFilesGiveOneLineAndExitTwo) {
  Write("stream.bin", "P0001\r");
  fs::create_directories(dir_ / "folder");
  // Some cases sit at an edge: a burst of 0 and of 51, a number with a letter after it, an option
  // without its value, and - as the output, which replay does not take.
  const char* cases[] = {
      "replay --model 50 stream.bin out.hvd",
      "replay --burst 0 stream.bin out.hvd",
      "replay --burst 51 stream.bin out.hvd",
      "replay --gain 8x stream.bin out.hvd",
      "replay --freeze yes stream.bin out.hvd",
      "replay --colour 3 stream.bin out.hvd",
      "replay stream.bin out.hvd --lag",
      "replay stream.bin",
      "replay missing.bin out.hvd",
      "replay folder out.hvd",
      "replay stream.bin no/such/folder/out.hvd",
      "replay stream.bin folder",
      "replay stream.bin -",
      "dump",
      "dump missing.hvd",
      "dump folder",
  };
  for (const char* args : cases) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 2) << args;
    EXPECT_EQ(Line_Count(o.err), 1) << args << ": " << o.err;
  }
}

// Inputs larger than memory allows (sparse files under a small address-space limit): every
// command says so in one line with its failure status instead of aborting. The sanitizers'
// shadow memory does not fit under such a limit.
TEST_F(ToolRun, RunningOutOfMemoryIsOneLineAndTheFailureStatus) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit leaves the sanitizers no room";
#endif
  // The limit below is 300,000 KiB, 307,200,000 bytes. Both inputs exceed it: 400 MiB is
  // 419,430,400 bytes and 20,000,000 records are 320,000,000. The records are still fewer than 31
  // days hold, so export gets as far as asking for memory instead of refusing the length.
  for (const auto& [name, bytes] : {std::pair{"stream.bin", std::int64_t{400} << 20},
                                    std::pair{"long.hvd", std::int64_t{20'000'000} * 16}}) {
    Write(name, "");
    ASSERT_EQ(::truncate(Path(name).c_str(), static_cast<off_t>(bytes)), 0);
  }
  const fs::path sim = tool_.parent_path() / "hv3-meter-sim";
  const struct {
    fs::path program;
    std::string args;
    int code;
    const char* err;
  } cases[] = {
      {tool_, "replay stream.bin out.hvd", 2, "hv3-tool replay: not enough memory\n"},
      {tool_, "render stream.bin out.png", 2, "hv3-tool render: not enough memory\n"},
      {tool_, "export long.hvd --csv out.csv", 2,
       "hv3-tool export: cannot export long.hvd: there is not enough memory for its 20000000 "
       "records\n"},
      {sim, "--stream stream.bin --write 1", 1, "hv3-meter-sim: not enough memory\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run_Program(c.program, c.args, "/dev/null", "ulimit -v 300000;");
    EXPECT_EQ(o.exitCode, c.code) << c.args;
    EXPECT_EQ(o.err, c.err) << c.args;
  }
  for (const char* out : {"out.hvd", "out.png", "out.csv"}) EXPECT_FALSE(fs::exists(Path(out)));
}

// OUT is written through a temporary name when it is a regular file, and straight into a
// device or pipe, which is never deleted or replaced by a plain file.
TEST_F(ToolRun, ReplayWritesDevicesAndPipesWithoutReplacingThem) {
  std::string stream;
  for (int i = 0; i < 50; ++i) stream += "P0101\r";
  Write("stream.bin", stream);
  ASSERT_EQ(Run("replay stream.bin file.hvd").exitCode, 0);
  const std::string records = Read(dir_ / "file.hvd");
  ASSERT_EQ(records.size(), 50u * 16);

  const Outcome null = Run("replay stream.bin /dev/null");
  EXPECT_EQ(null.exitCode, 0) << null.err;
  const Outcome full = Run("replay stream.bin /dev/full");
  EXPECT_EQ(full.exitCode, 2);
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  // A device replaced through a rename would now be a regular file. /dev/full refuses each write
  // with ENOSPC, so the failing path is covered too.
  for (const char* device : {"/dev/null", "/dev/full"}) {
    EXPECT_TRUE(fs::is_character_file(device)) << device;
  }

  ASSERT_EQ(::mkfifo(Path("pipe.hvd").c_str(), 0666), 0);
  // Opening a pipe for writing waits for a reader, so cat is started first and in the background;
  // without the & the call to system would wait for cat, and cat for a writer.
  const std::string reader = "cat '" + Path("pipe.hvd") + "' >'" + Path("got.hvd") + "' &";
  ASSERT_EQ(std::system(reader.c_str()), 0);
  const Outcome piped = Run("replay stream.bin pipe.hvd");
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_TRUE(fs::is_fifo(Path("pipe.hvd")));
  // cat may still be writing when replay ends, so the test waits up to 200 × 10 ms, two seconds,
  // for the full size.
  for (int wait = 0; wait < 200 && Read(dir_ / "got.hvd").size() < records.size(); ++wait)
    ::usleep(10000);
  EXPECT_EQ(Read(dir_ / "got.hvd"), records);
  // stream.bin, file.hvd, pipe.hvd, got.hvd and the two output files
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 6) << "no temporary left";
}

TEST_F(ToolRun, DumpStopsAtTheFirstRowsTheOutputRefuses) {
  std::string stream;
  for (int i = 0; i < 5000; ++i) stream += "P0101\r";
  Write("stream.bin", stream);
  ASSERT_EQ(Run("replay stream.bin many.hvd").exitCode, 0);
  // Run is not used here because it keeps standard output in a file, and the output has to go to
  // /dev/full.
  const std::string cmd =
      "cd '" + dir_.string() + "' && '" + tool_.string() + "' dump many.hvd >/dev/full 2>err.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string err = Read(dir_ / "err.txt");
  EXPECT_EQ(err, "hv3-tool dump: cannot write the output: No space left on device\n");
}

// Every file a command makes is new as every file of the program is: 0666 less the umask of
// the process that runs it. One it replaces keeps its mode.
TEST_F(ToolRun, NewFilesTakeTheUmaskAndReplacedOnesKeepTheirMode) {
  Write("stream.bin", "P0001\rP0002\rP0003\r");
  ASSERT_EQ(Run("replay stream.bin r.hvd").exitCode, 0);
  // A file that is missing gives 01000, a bit that no expected mode has, so it fails the
  // comparison instead of passing for some mode.
  auto mode = [this](const std::string& name) {
    struct stat st {};
    return ::stat(Path(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 01000u;
  };
  for (const mode_t mask : {0000, 0002, 0027, 0077}) {
    char umask[32];
    std::snprintf(umask, sizeof umask, "umask %03o;", mask);
    SCOPED_TRACE(umask);
    // What the round before made must go first: a replaced file would keep the mode it got under
    // the earlier mask.
    fs::remove_all(dir_ / "app");
    fs::remove_all(dir_ / "ds");
    fs::create_directories(dir_ / "app");
    for (const char* out : {"new.hvd", "new.edf", "new.csv"}) fs::remove(Path(out));
    recorder::WavLayout mono{1, 22050, 16, 2, 0, 0};
    Write("app/capture-wavfile.wav", recorder::Wav_Header(mono, 88200) + std::string(88200, '\0'));
    Write("app/tmp.hvd", Read(dir_ / "r.hvd"));
    // The marker beside tmp.hvd is what makes recover take the recording as interrupted. It gives
    // the name A for the files under recovered, and the path of the sound that is to become
    // tmp.wav.
    ASSERT_TRUE(recorder::Write_Marker(Path("app/tmp.hvd.recording"),
                                       {"A", "", 1, true, Path("app/capture-wavfile.wav")}));
    for (const std::string args :
         {"replay stream.bin new.hvd", "export r.hvd --edf new.edf", "export r.hvd --csv new.csv",
          "export r.hvd --bids ds", "recover app"}) {
      const Outcome o = Run(args, "/dev/null", umask);
      EXPECT_EQ(o.exitCode, 0) << args << ": " << o.err;
    }
    const std::string beh = "ds/sub-unknown/ses-1/beh/sub-unknown_ses-1_task-biofeedback_";
    for (const std::string& made : std::vector<std::string>{
             "new.hvd", "new.edf", "new.csv", "app/tmp.wav", "app/recovered/A.hvd",
             "app/recovered/A.wav", "ds/participants.tsv", "ds/dataset_description.json",
             "ds/README", beh + "physio.tsv.gz", beh + "physio.json", beh + "events.tsv",
             "ds/sub-unknown/ses-1/sub-unknown_ses-1_scans.tsv"}) {
      EXPECT_EQ(mode(made), 0666 & ~mask) << made;
    }
  }
  // The last round, with mask 0077, left these at 0600. They are set to 0640 and replaced under
  // mask 000, which would give a new file 0666, so 0640 at the end can only be the kept mode.
  for (const char* replaced : {"new.hvd", "new.edf", "new.csv"}) {
    ASSERT_EQ(::chmod(Path(replaced).c_str(), 0640), 0);
  }
  for (const std::string args :
       {"replay stream.bin new.hvd", "export r.hvd --edf new.edf", "export r.hvd --csv new.csv"}) {
    EXPECT_EQ(Run(args, "/dev/null", "umask 000;").exitCode, 0) << args;
  }
  for (const char* replaced : {"new.hvd", "new.edf", "new.csv"}) {
    EXPECT_EQ(mode(replaced), 0640u) << replaced;
  }
}

// recover never touches a folder a running program holds (its recording may be running now), and
// says when there is nothing to do.
TEST_F(ToolRun, RecoverLeavesAHeldFolderAloneAndSaysWhenNothingWasInterrupted) {
  fs::create_directories(dir_ / "app");
  // Three whole records and 5 bytes of a fourth, as an interrupted write can leave them: 53 bytes.
  Write("app/tmp.hvd", std::string(16 * 3 + 5, '\0'));
  ASSERT_TRUE(recorder::Write_Marker(Path("app/tmp.hvd.recording"), {"A", "", 1, false, ""}));
  // The lock file by which a running program holds its folder. The lock belongs to this open
  // descriptor and lasts until the close below; the tool, opening the file for itself, finds it
  // taken.
  const int lock = ::open(Path("app/hv3_Zovoziv.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  Outcome held = Run("recover app");
  EXPECT_EQ(held.exitCode, 1);
  EXPECT_EQ(held.err,
            "hv3-tool recover: hv3 Zovoziv is already running with the application folder app; "
            "nothing was changed\n");
  EXPECT_EQ(fs::file_size(dir_ / "app/tmp.hvd"), 53u);
  ::close(lock);

  const Outcome done = Run("recover app");
  EXPECT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(done.out,
            "The recording of A was interrupted. It has been recovered: 00:00 of records in "
            "\"app/tmp.hvd\". It is kept as \"app/recovered/A.hvd\".\n");
  // The 5 loose bytes are cut off in place: 3 × 16 = 48.
  EXPECT_EQ(fs::file_size(dir_ / "app/tmp.hvd"), 48u);
  // The first recovery leaves no sign of an interruption, so a second one finds nothing to do. The
  // slash at the end of app/ does not show in the message.
  const Outcome again = Run("recover app/");
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, "Nothing to recover in app: no recording was interrupted.\n");
  EXPECT_EQ(Run("recover").exitCode, 2);
  EXPECT_EQ(Run("recover no-such-folder").exitCode, 2);
}

// The three programs answer --help on standard output with status 0 and --version with the
// release; a bad command line is one line on standard error with status 2. The window program
// does all this before it looks for a display.
TEST_F(ToolRun, EveryProgramsHelpVersionAndUsageErrors) {
  const fs::path bin = tool_.parent_path();
  const struct {
    const char* program;
    const char* version;
    std::vector<const char*> helps;
    std::vector<const char*> errors;
  } programs[] = {
      {"hv3-tool",
       "hv3-tool (hv3 Zovoziv) 1.0.3\n",
       {"--help", "-h", "replay --help", "dump --help", "render --help", "export --help",
        "recover --help", "audio --help", "notes --help", "library --help"},
       {"", "frobnicate", "replay --nope a b", "dump", "render a", "export a.hvd", "recover",
        "audio", "audio --nope x", "audio a b", "audio --app-dir", "notes", "notes a.hvd b.hvd",
        "library", "library --nope"}},
      {"hv3-meter-sim",
       "hv3-meter-sim (hv3 Zovoziv) 1.0.3\n",
       {"--help", "-h"},
       {"--nope", "--model", "--model 123", "--level x"}},
      {"hv3-zovoziv",
       "hv3 Zovoziv 1.0.3\n",
       {"--help", "-h"},
       {"--nope", "--app-dir", "--port 99=/dev/x", "a.hvd b.hvd", "--version=2"}},
  };
  for (const auto& p : programs) {
    // Without DISPLAY the window program could open no window, so an answer shows that the
    // arguments were handled first.
    const Outcome version =
        Run_Program(bin / p.program, "--version", "/dev/null", "env -u DISPLAY");
    EXPECT_EQ(version.exitCode, 0) << p.program;
    EXPECT_EQ(version.out, p.version);
    for (const char* args : p.helps) {
      const Outcome help = Run_Program(bin / p.program, args, "/dev/null", "env -u DISPLAY");
      EXPECT_EQ(help.exitCode, 0) << p.program << " " << args;
      // Without its first letter the word matches both Usage and usage.
      EXPECT_NE(help.out.find("sage: "), std::string::npos) << p.program << " " << args;
      EXPECT_EQ(help.err, "") << p.program << " " << args;
    }
    for (const char* args : p.errors) {
      const Outcome error = Run_Program(bin / p.program, args, "/dev/null", "env -u DISPLAY");
      EXPECT_EQ(error.exitCode, 2) << p.program << " " << args;
      EXPECT_EQ(Line_Count(error.err), 1) << p.program << " " << args << ": " << error.err;
      // rfind from position 0 tests how the text starts. hv3-tool may put a command's name before
      // the colon, as in "hv3-tool dump:", so the colon is asked of the other two only.
      EXPECT_EQ(error.err.rfind(
                    std::string(p.program) + (std::string(p.program) == "hv3-tool" ? "" : ":"), 0),
                0u)
          << error.err;
      EXPECT_EQ(error.out, "") << p.program << " " << args;
    }
  }
}

// notes: the session's fields, then a line per tag with its time and base from the records. A
// line break in a value goes on after a tab, so that a script can tell fields from text;
// control bytes from a file of anywhere reach no terminal.
TEST_F(ToolRun, NotesPrintsTheSessionThenATabbedLinePerTag) {
  Write("stream.bin", "P8000\rT8100\rP8200\rP8300\rT8400\rP8500\r");
  ASSERT_EQ(Run("replay --switch 2 stream.bin r.hvd").exitCode, 0);
  recorder::SessionNotes notes;
  notes.Client = "Ana K.";
  // A tab parts the fields of the output, so one inside a value is to come out as a blank.
  notes.Title = "Second\tsession";
  notes.Notes = "First line\nsecond line";
  notes.StartedAt = "2027-01-05T14:07:09+01:00";
  // The escape byte would start a colour change in a terminal; it is to come out as a question
  // mark.
  notes.Set_Tag_Text(2, "Spoke \x1b[31mabout the move");
  // Tag 7 is in the notes only: it counts in the total of 3, comes last, and has - for its time
  // and base.
  notes.Set_Tag_Text(7, "no record has it");
  ASSERT_TRUE(recorder::Write_Notes_For(Path("r.hvd"), notes));
  const Outcome o = Run("notes r.hvd");
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");
  // The base of each tagged record, as dump gives it.
  std::vector<std::string> bases;
  // Column 13 is the tag and 5 the base; the header row has 15 cells too and is left out by its
  // word tag.
  for (const auto& row : Csv_Rows(Run("dump r.hvd").out)) {
    if (row.size() == 15 && !row[13].empty() && row[13] != "tag") bases.push_back(row[5]);
  }
  ASSERT_EQ(bases.size(), 2u);
  EXPECT_EQ(o.out,
            "Client:\tAna K.\n"
            "Title:\tSecond session\n"
            "Started:\t2027-01-05T14:07:09+01:00\n"
            "Notes:\tFirst line\n\tsecond line\n"
            "Tags:\t3\n"
            "00:00\t1\t" +
                bases[0] +
                "\t\n"
                "00:00\t2\t" +
                bases[1] +
                "\tSpoke ?[31mabout the move\n"
                "-\t7\t-\tno record has it\n");

  // Without a notes file the tags are still listed.
  fs::remove(Path("r.notes.json"));
  const Outcome bare = Run("notes r.hvd");
  EXPECT_EQ(bare.exitCode, 0) << bare.err;
  EXPECT_EQ(bare.out.substr(bare.out.find("Tags:")),
            "Tags:\t2\n00:00\t1\t" + bases[0] + "\t\n00:00\t2\t" + bases[1] + "\t\n");
}

// A notes file that cannot be read is named on standard error with why, never with what it
// holds, and the tags are listed all the same: status 1, as for a damaged recording. A
// recording that cannot be read is status 2.
TEST_F(ToolRun, NotesTellsADamagedNotesFileByNameOnly) {
  Write("stream.bin", "P8000\rT8100\rP8200\r");
  ASSERT_EQ(Run("replay --switch 2 stream.bin r.hvd").exitCode, 0);
  // The text ends inside a string, so it is no valid JSON, and it has words that must show up in
  // neither output.
  Write("r.notes.json", "{\"client\": \"private words");
  const Outcome o = Run("notes r.hvd");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err,
            "hv3-tool notes: the notes in r.notes.json could not be read: it is not a "
            "notes file (no valid JSON)\n");
  EXPECT_EQ(o.out.find("private"), std::string::npos);
  EXPECT_NE(o.out.find("Tags:\t1\n00:00\t1\t"), std::string::npos) << o.out;

  EXPECT_EQ(Run("notes").exitCode, 2);
  EXPECT_EQ(Run("notes r.hvd extra").exitCode, 2);
  const Outcome missing = Run("notes none.hvd");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "hv3-tool notes: cannot read none.hvd: No such file or directory\n");
  EXPECT_EQ(Run("notes --help").exitCode, 0);
}

}  // namespace
