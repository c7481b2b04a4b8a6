#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/session_record.h"
#include "doubles/scratch_folder.h"
#include "recorder/recovery.h"
#include "recorder/recovery_marker.h"
#include "recorder/wav_tail.h"

namespace {

namespace fs = std::filesystem;
using recorder::RecoveryMarker;

constexpr int kRate = 22050;

// Gives an empty string for a file that cannot be opened.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call looks at it.
void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Mono 16-bit samples whose value is their frame number (mod 32768), so a cut shows where it
// fell.
std::string Ramp_Samples(std::int64_t first, std::int64_t frames) {
  // Low byte first, as WAV stores samples: frame 300 becomes 0x2C 0x01. The mask keeps values from
  // 0 to 32767, so the ramp starts again at 0 after 32768 frames.
  std::string out;
  for (std::int64_t i = first; i < first + frames; ++i) {
    const auto v = static_cast<std::uint16_t>(i & 0x7FFF);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  return out;
}

recorder::WavLayout Mono16() {
  recorder::WavLayout w;
  w.channels = 1;
  w.rate = kRate;
  w.bitsPerSample = 16;
  w.blockAlign = 2;
  return w;
}

// A spool as a killed writer leaves it: the header states half a second less than was written.
std::string Killed_Spool(std::int64_t frames) {
  // For 67384 frames the header states 67384 - 11025 = 56359, so a reader that believed it would
  // lose the last half second. The floor at 0 covers spools shorter than that.
  return recorder::Wav_Header(Mono16(), std::max<std::int64_t>(0, frames - kRate / 2) * 2) +
         Ramp_Samples(0, frames);
}

// Records are 20 ms apart starting at 20, so the last one's time is count x 20. The extra bytes
// imitate a record that was only partly written.
std::string Records(int count, int extraBytes) {
  std::string out;
  for (int n = 1; n <= count; ++n) {
    core::SessionRecord r;
    r.TimeMs = 20 * n;
    const auto bytes = core::Encode_Record(r);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return out + std::string(static_cast<std::size_t>(extraBytes), '\x55');
}

TEST(RecoveryMarker, ReadsBackWhatItWroteAndToleratesOtherMarkers) {
  // The folder holds a backslash and a line break because the marker has one key per line: written
  // raw, the break would end the value early.
  const RecoveryMarker m{"5-Oct-10 14.07.09", "/rec/odd\\name\nsecond line/", 3, true,
                         "/app/capture-wavfile.wav"};
  const auto back = recorder::Parse_Marker(recorder::Format_Marker(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, m.name);
  EXPECT_EQ(back->saveFolder, m.saveFolder) << "a line break in a folder name stays in it";
  EXPECT_EQ(back->saveMode, 3);
  EXPECT_TRUE(back->audio);
  EXPECT_EQ(back->spoolPath, m.spoolPath);

  EXPECT_FALSE(recorder::Parse_Marker("name=x\n")) << "not a marker: no first line";
  EXPECT_FALSE(recorder::Parse_Marker(""));
  // A newer marker's extra keys are skipped; a mode that is no number saves nothing.
  const auto other = recorder::Parse_Marker(
      "hv3 Zovoziv recording in progress\ncolour=red\nname=A\nsave mode=3x\naudio=on");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->name, "A");
  EXPECT_EQ(other->saveMode, 0);
  EXPECT_TRUE(other->audio);
  EXPECT_EQ(other->spoolPath, "");
}

// What a marker names is read from a file anyone may have written: the name must be one file's
// name and the folders must be paths, or the marker is damaged.
TEST(RecoveryMarker, ANameThatIsNoSingleFileNameMakesItDamaged) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string name, folder;
    bool whole;
  } cases[] = {
      {"a day's name", "5-Oct-10 14.07.09", "/rec/", true},
      {"dots inside a name", "a..b", "/rec/", true},
      {"no name: nothing to save under, still a marker", "", "/rec/", true},
      {"a path up and out", "../../escaped", "/rec/", false},
      {"a path down", "sub/name", "/rec/", false},
      {"the folder itself", ".", "/rec/", false},
      {"the folder above", "..", "/rec/", false},
      {"padded with NULs, which would cut it short", "B\0\0\0"s, "/rec/", false},
      {"a tab", "a\tb", "/rec/", false},
      {"a line break", "a\nb", "/rec/", false},
      {"DEL", "a\x7f", "/rec/", false},
      {"a NUL in the save folder", "B", "/rec/\0/etc/"s, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto back = recorder::Parse_Marker(
        recorder::Format_Marker({c.name, c.folder, 3, true, "/app/capture-wavfile.wav"}));
    ASSERT_EQ(back.has_value(), c.whole);
    if (back) {
      EXPECT_EQ(back->name, c.name);
    }
  }
}

TEST(WavLayout, SamplesRunToTheEndOfTheFileInWholeFrames) {
  const std::string header = recorder::Wav_Header(Mono16(), 10);  // states 5 frames
  // The chunk states 3 bytes and is followed by one byte of padding: 4 + 4 + 3 + 1 = 12, which
  // moves the samples from offset 44 to 56.
  const std::string list = std::string("LIST") + '\x03' + std::string(3, '\0') + "abc" + '\0';
  // Byte 36 is where the data chunk begins, after 12 bytes of RIFF header and 24 of format chunk.
  const std::string withList = header.substr(0, 36) + list + header.substr(36);
  std::string floatFormat = header;
  floatFormat[20] = 3;  // IEEE float samples
  const std::string dataFirst = header.substr(0, 12) + header.substr(36) + header.substr(12, 24);
  const struct {
    const char* what;
    std::string head;
    // Only the head is passed in, with the file's size as a number, so the samples themselves need
    // not exist. The sizes expected below come from this number and not from the 10 bytes the
    // header states.
    std::int64_t fileSize;
    bool valid;
    std::int64_t offset, dataBytes;
  } cases[] = {
      {"a header that lags", header, 44 + 200, true, 44, 200},
      {"a half frame at the end is left out", header, 44 + 201, true, 44, 200},
      {"a header with no samples yet", header, 44, true, 44, 0},
      {"an odd-sized chunk before the data is padded", withList, 56 + 8, true, 56, 8},
      {"float samples", floatFormat, 100, false, 0, 0},
      {"data before the format", dataFirst, 100, false, 0, 0},
      {"not a WAV file", "RIFX" + header.substr(4), 100, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto layout = recorder::Read_Wav_Layout(c.head, c.fileSize);
    ASSERT_EQ(layout.has_value(), c.valid);
    if (!layout) continue;
    EXPECT_EQ(layout->dataOffset, c.offset);
    EXPECT_EQ(layout->dataBytes, c.dataBytes);
    EXPECT_EQ(layout->rate, kRate);
    EXPECT_EQ(layout->channels, 1);
  }
}

struct RecoveryRig {
  doubles::ScratchFolder folder{"hv3-recovery-" + std::to_string(::getpid()) + "-"};
  fs::path app = folder.path / "app";
  fs::path saves = folder.path / "saved";
  // The marker's path is derived from this one, so recovery needs only the buffer path to find the
  // marker; the spool path is read from the marker.
  std::string buffer = (app / "tmp.hvd").string();
  std::string spool = (app / "capture-wavfile.wav").string();

  RecoveryRig() {
    fs::create_directories(app);
    fs::create_directories(saves);
  }
  // Call this after the buffer and spool are written, as the last step before recovery. A failed
  // ASSERT here leaves only this helper, not the test that called it.
  void Interrupted(const RecoveryMarker& m) const {
    ASSERT_TRUE(recorder::Write_Marker(recorder::Marker_Path_For(buffer), m));
  }
  bool Marker_Left() const { return fs::exists(recorder::Marker_Path_For(buffer)); }
};

// What STOP would have kept: the spool without its first second, and whole records only; in
// Auto Save both are saved under the recording's name too.
TEST(Recovery, AnInterruptedRecordingIsFinishedAsStopWouldHave) {
  RecoveryRig rig;
  // The odd 1234 frames keep the length off a whole second, so rounding to seconds would show. Of
  // 67384 frames 45334 remain after the cut.
  const std::int64_t frames = 3 * kRate + 1234;
  Write(rig.spool, Killed_Spool(frames));
  // 150 records x 20 ms is the 00:03 in the message. The 7 stray bytes must go, leaving 2400 of
  // 2407.
  Write(rig.buffer, Records(150, 7));
  rig.Interrupted({"5-Oct-10 14.07.09", rig.saves.string() + "/", 3, true, rig.spool});

  const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
  EXPECT_TRUE(r.interrupted);
  EXPECT_TRUE(r.problems.empty()) << r.Message();
  EXPECT_FALSE(rig.Marker_Left());

  const std::string wav = Read(rig.app / "tmp.wav");
  const std::int64_t kept = frames - kRate;
  // The ramp has to start at the value 22050, so a cut that is off by even one frame fails the
  // comparison.
  EXPECT_EQ(wav, recorder::Wav_Header(Mono16(), kept * 2) + Ramp_Samples(kRate, kept));
  EXPECT_EQ(Read(rig.buffer), Records(150, 0));
  const fs::path saved = rig.saves / "5-Oct-10 14.07.09";
  EXPECT_EQ(Read(saved.string() + ".hvd"), Records(150, 0));
  EXPECT_EQ(Read(saved.string() + ".wav"), wav);
  const std::string app = rig.app.string();
  EXPECT_EQ(r.Message(),
            "The recording of 5-Oct-10 14.07.09 was interrupted. It has been recovered: 00:03 of "
            "records and audio in \"" +
                app + "/tmp.hvd\" and \"" + app + "/tmp.wav\". It was saved as \"" +
                saved.string() + ".hvd\" and \"" + saved.string() + ".wav\".");
}

TEST(Recovery, WithoutAudioOnlyTheRecordsAreKeptAndNothingIsSavedInManualMode) {
  RecoveryRig rig;
  Write(rig.buffer, Records(3001, 15));
  rig.Interrupted({"5-Oct-10 14.07.09", rig.saves.string() + "/", 1, false, ""});
  const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
  const std::string kept = (rig.app / "recovered" / "5-Oct-10 14.07.09").string();
  EXPECT_EQ(fs::file_size(rig.buffer), 3001u * 16);
  EXPECT_FALSE(fs::exists(rig.app / "tmp.wav"));
  EXPECT_TRUE(fs::is_empty(rig.saves));
  EXPECT_FALSE(rig.Marker_Left());
  EXPECT_EQ(r.Message(),
            "The recording of 5-Oct-10 14.07.09 was interrupted. It has been recovered: 01:00 of "
            "records in \"" +
                rig.buffer + "\". It is kept as \"" + kept + ".hvd\".");
  // The next REC empties the buffer; the copy under the recording's own name stays.
  EXPECT_EQ(Read(kept + ".hvd"), Records(3001, 0));
  EXPECT_FALSE(fs::exists(kept + ".wav"));
}

// A buffer of more records than any recording holds (past what 32 bits count; a sparse file
// that takes no disk) is measured to its true end, but neither saved nor copied: a copy would
// write tens of gigabytes, and no LOAD would take it.
TEST(Recovery, ABufferLongerThanAnyRecordingIsToldAndLeftInPlace) {
  for (const int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    RecoveryRig rig;
    const std::int64_t records = std::int64_t{1} << 31;
    Write(rig.buffer, "");
    ASSERT_EQ(::truncate(rig.buffer.c_str(), static_cast<off_t>(records * 16 + 7)), 0);
    core::SessionRecord last;
    last.TimeMs = 3'723'000;  // 62:03
    const auto bytes = core::Encode_Record(last);
    std::fstream(rig.buffer, std::ios::binary | std::ios::in | std::ios::out)
        .seekp((records - 1) * 16)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    rig.Interrupted({"5-Oct-10 14.07.09", rig.saves.string() + "/", mode, false, ""});

    const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
    EXPECT_EQ(r.records, records);
    EXPECT_EQ(r.Message(),
              "The recording of 5-Oct-10 14.07.09 was interrupted. It has been recovered: 62:03 "
              "of records in \"" +
                  rig.buffer +
                  "\".\nIt holds 2147483648 records, more than a recording of 31 "
                  "days can: it was neither saved nor copied.");
    EXPECT_EQ(fs::file_size(rig.buffer), static_cast<std::uintmax_t>(records * 16));
    EXPECT_TRUE(fs::is_empty(rig.saves));
    EXPECT_FALSE(fs::exists(rig.app / "recovered"));
    EXPECT_FALSE(rig.Marker_Left()) << "nothing another start could do better";
  }
}

// A kept copy never replaces another recovered one, and a name from the marker that is not one
// file's name is not used as one.
TEST(Recovery, AKeptCopyTakesAFreeNameInTheRecoveredFolder) {
  RecoveryRig rig;
  const fs::path recovered = rig.app / "recovered";
  const struct {
    const char* name;
    const char* keptAs;
  } cases[] = {{"A", "A"},
               {"A", "A (2)"},
               {"../../escaped", "Recovered recording"},
               {"", "Recovered recording (2)"}};
  int count = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(rig.buffer, Records(++count, 0));
    rig.Interrupted({c.name, "", 1, false, ""});
    const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
    EXPECT_EQ(r.keptBase, (recovered / c.keptAs).string()) << r.Message();
    EXPECT_EQ(Read(r.keptBase + ".hvd"), Records(count, 0));
  }
  EXPECT_EQ(Read(recovered / "A.hvd"), Records(11, 0)) << "the earlier copy stays as it was";
  EXPECT_FALSE(fs::exists(rig.folder.path / "escaped.hvd"));
  EXPECT_EQ((fs::status(recovered).permissions() & fs::perms::all), fs::perms::owner_all)
      << "recordings are health data";
}

// Links planted where the recovery writes: at the names its Auto Save takes (known in advance)
// they are replaced; a link in the kept copies' folder's place is not gone into.
TEST(Recovery, LinksPlantedWhereItWritesAreNotWrittenThrough) {
  const struct {
    const char* what;
    int mode;
  } cases[] = {{"Auto Save's names", 3}, {"the recovered folder", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecoveryRig rig;
    const fs::path elsewhere = rig.folder.path / "elsewhere";
    fs::create_directories(elsewhere);
    Write(elsewhere / "victim", "theirs");
    if (c.mode == 3) {
      for (const char* ext : {".hvd", ".wav"}) {
        fs::create_symlink(elsewhere / "victim", rig.saves / (std::string("B") + ext));
      }
    } else {
      fs::create_directory_symlink(elsewhere, rig.app / "recovered");
    }
    Write(rig.spool, Killed_Spool(kRate * 2));
    Write(rig.buffer, Records(100, 0));
    rig.Interrupted({"B", rig.saves.string() + "/", c.mode, true, rig.spool});
    const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
    EXPECT_TRUE(Read(elsewhere / "victim") == "theirs") << "the link's target was written";
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), {}), 1) << "nothing made there";
    if (c.mode == 3) {
      EXPECT_TRUE(r.problems.empty()) << r.Message();
      EXPECT_FALSE(fs::is_symlink(rig.saves / "B.hvd"));
      EXPECT_TRUE(Read(rig.saves / "B.hvd") == Records(100, 0));
      EXPECT_TRUE(Read(rig.saves / "B.wav") == Read(rig.app / "tmp.wav"));
    } else {
      EXPECT_EQ(r.keptBase, "");
      ASSERT_EQ(r.problems.size(), 1u) << r.Message();
      EXPECT_EQ(r.problems[0], "The folder \"" + (rig.app / "recovered").string() +
                                   "\" could not be made: Is a symbolic link.");
      EXPECT_TRUE(rig.Marker_Left()) << "the records are still only in the buffer";
    }
  }
}

// A marker whose name is no file's name is damaged: nothing is saved under it, the records are
// kept as for any damaged marker, and the report is whole.
TEST(Recovery, AMarkerNameThatIsNoFileNameSavesNothingUnderIt) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string name;
  } cases[] = {{"a path out of the save folder", "../../escaped"},
               {"a name padded with NULs", "B\0\0\0"s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecoveryRig rig;
    Write(rig.spool, Killed_Spool(kRate * 2));
    Write(rig.buffer, Records(100, 0));
    rig.Interrupted({c.name, rig.saves.string() + "/", 3, true, rig.spool});
    const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
    for (const char* ext : {".hvd", ".wav"}) {
      const fs::path escaped = rig.saves / (std::string("../../escaped") + ext);
      EXPECT_FALSE(fs::exists(escaped)) << ext;
      fs::remove(escaped);
    }
    EXPECT_TRUE(fs::is_empty(rig.saves));
    const std::string kept = (rig.app / "recovered" / "Recovered recording").string();
    EXPECT_EQ(r.Message(),
              "The last recording was interrupted. It has been recovered: 00:02 of records in \"" +
                  rig.buffer + "\". It is kept as \"" + kept + ".hvd\".");
    EXPECT_TRUE(Read(kept + ".hvd") == Records(100, 0));
    EXPECT_FALSE(rig.Marker_Left());
  }
}

TEST(Recovery, WithoutAMarkerNothingIsTouched) {
  RecoveryRig rig;
  Write(rig.buffer, Records(2, 5));
  Write(rig.spool, Killed_Spool(kRate * 2));
  const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
  EXPECT_FALSE(r.interrupted);
  // 2 x 16 + 5 = 37: even the partial record at the end stays when there is no marker.
  EXPECT_EQ(fs::file_size(rig.buffer), 37u);
  EXPECT_FALSE(fs::exists(rig.app / "tmp.wav"));
}

// Auto Save of a recording without audio: no one can be asked, so audio goes only when it
// belongs to the .hvd being replaced (it would pair with the new records); a .wav of the
// name alone is someone else's.
TEST(Recovery, AutoSaveWithoutAudioRemovesOnlyTheReplacedRecordingsAudio) {
  struct Case {
    const char* what;
    std::vector<std::string> there;
    std::vector<std::string> removed;
  };
  const Case cases[] = {
      {"a .wav alone is kept", {".wav"}, {}},
      {"the replaced recording's .wav and .mp3 go", {".hvd", ".wav", ".mp3"}, {".wav", ".mp3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecoveryRig rig;
    const std::string base = (rig.saves / "B").string();
    for (const std::string& ext : c.there) Write(base + ext, "older" + ext);
    Write(rig.buffer, Records(100, 0));
    rig.Interrupted({"B", rig.saves.string() + "/", 3, false, ""});
    const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
    EXPECT_TRUE(r.problems.empty()) << r.Message();
    EXPECT_EQ(Read(base + ".hvd"), Records(100, 0));
    for (const std::string ext : {".wav", ".mp3"}) {
      const bool wasThere = std::find(c.there.begin(), c.there.end(), ext) != c.there.end();
      const bool removed = std::find(c.removed.begin(), c.removed.end(), ext) != c.removed.end();
      EXPECT_EQ(fs::exists(base + ext), wasThere && !removed) << ext;
      if (wasThere && !removed) {
        EXPECT_EQ(Read(base + ext), "older" + ext) << ext;
      }
    }
  }
}

// The notes beside the buffer go where the recording goes, byte for byte (a damaged file too,
// for whoever looks into it) and owner-only; an Auto Save over a recording takes its notes away
// when the buffer has none, since they are not this recording's.
TEST(Recovery, TheBuffersNotesGoWithTheRecording) {
  const std::string notes = R"({"format": "hv3 Zovoziv session notes", "version": 1})";
  const struct {
    const char* what;
    int mode;
    const char* buffers;  // nullptr: no sidecar beside the buffer
    bool olderThere;
  } cases[] = {
      {"Auto Save replaces the older notes", 3, notes.c_str(), true},
      {"Auto Save without notes removes the older ones", 3, nullptr, true},
      {"a kept copy takes a damaged file as it is", 1, "{ damaged", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecoveryRig rig;
    Write(rig.buffer, Records(100, 0));
    if (c.buffers) Write(rig.app / "tmp.notes.json", c.buffers);
    const fs::path older = rig.saves / "B.notes.json";
    if (c.olderThere) {
      Write(rig.saves / "B.hvd", "older records");
      Write(older, "older notes");
    }
    rig.Interrupted({"B", rig.saves.string() + "/", c.mode, false, ""});
    const recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
    EXPECT_TRUE(r.problems.empty()) << r.Message();
    const fs::path sidecar = (c.mode == 3 ? rig.saves : rig.app / "recovered") / "B.notes.json";
    EXPECT_EQ(fs::exists(sidecar), c.buffers != nullptr);
    EXPECT_EQ(r.Message().find(sidecar.string()) != std::string::npos, c.buffers != nullptr)
        << r.Message();
    if (!c.buffers) continue;
    EXPECT_EQ(Read(sidecar), c.buffers);
    EXPECT_EQ(fs::status(sidecar).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

// A lost spool is lost for good; a save that failed may work later, so the marker stays for
// the next start, which then finishes the job.
TEST(Recovery, ALostSpoolIsToldAndAFailedSaveIsTriedAgain) {
  RecoveryRig rig;
  Write(rig.buffer, Records(100, 0));
  // The marker says audio was on, but no spool has been written, so the records are recovered and
  // the audio is reported as the single problem.
  rig.Interrupted({"A", rig.saves.string() + "/", 1, true, rig.spool});
  recorder::RecoveryReport r = recorder::Recover_Interrupted_Recording(rig.buffer);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.Message().find("00:02 of records in"), std::string::npos) << r.Message();
  EXPECT_NE(r.problems[0].find("could not be recovered: No such file or directory"),
            std::string::npos)
      << r.problems[0];
  // The marker goes although there was a problem: trying again could not bring the spool back.
  EXPECT_FALSE(rig.Marker_Left());

  const fs::path blocked = rig.folder.path / "not-a-folder";
  // A regular file at the folder's path makes the save fail while the recovery in the application
  // folder can still succeed.
  Write(blocked, "a file where the save folder should be");
  Write(rig.spool, Killed_Spool(kRate * 2));
  rig.Interrupted({"B", blocked.string() + "/", 3, true, rig.spool});
  r = recorder::Recover_Interrupted_Recording(rig.buffer);
  EXPECT_TRUE(r.tryAgain);
  EXPECT_TRUE(rig.Marker_Left());
  EXPECT_NE(r.Message().find("tried again at the next start"), std::string::npos);

  fs::remove(blocked);
  fs::create_directories(blocked);
  // Nothing is set up again here: this run has only the marker and the files that the failed one
  // left.
  r = recorder::Recover_Interrupted_Recording(rig.buffer);
  EXPECT_TRUE(r.problems.empty()) << r.Message();
  EXPECT_FALSE(rig.Marker_Left());
  EXPECT_EQ(Read(blocked / "B.wav"), Read(rig.app / "tmp.wav"));
  // The spool held 2 s, so one second of 22050 frames x 2 bytes remains after the 44-byte header.
  // The first second was thus cut once over both runs; a second cut would have left no samples.
  EXPECT_EQ(fs::file_size(blocked / "B.wav"), 44u + kRate * 2);
}

}  // namespace
