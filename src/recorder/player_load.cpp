/*
 * Loads a recording for playback: the .hvd records together with the sound that drives their
 * clock. Load_File first closes what was open, then Choose_Audio picks the source, Open_Audio
 * opens it under the alias WavFile, and the records are opened and measured last. The steps pass
 * one LoadFault along, so the first failure carries its number and text to Fail_Load, which
 * reports it if asked and leaves the player empty. On success the play range covers the whole bar
 * and PLAY is offered.
 */
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/audio_reply.h"
#include "core/owned_file.h"
#include "core/play_time.h"
#include "core/program_info.h"
#include "core/types.h"
#include "recorder/player.h"
#include "recorder/recording_panel.h"

namespace recorder {
namespace {

// Tells a missing file from one that is there but cannot be read; only a missing .wav lets
// Choose_Audio go on to the .mp3.
constexpr int kFileNotFound = kLoadFileNotFound;
// Reported when a device reply does not parse as a 32-bit number, and when the wav's byte rate is
// out of range.
constexpr int kNotANumber = 13;

}  // namespace

// LOAD is disabled while the dialog is open. Cancel enables it again here; otherwise Load_File
// does so, at its end or through Load_Failed.
void Player::cmdLoad_Click() {
  if (state_.PlayingBack || state_.Recording) return;
  settings::Settings& s = store_.settings;
  form_.Set_Enabled("cmdLoad", false);
  core::FileDialogRequest request;
  request.title = "Load File for Playback";
  request.filter = "hvd file (*.hvd*)|*.hvd";
  request.initialDir = s.LoadPath;
  request.mustExist = true;
  const auto chosen = dialogs_.File_Open(request);
  if (!chosen) {
    form_.Set_Enabled("cmdLoad", true);
    return;
  }
  Load_File(chosen->path, LoadAs::Chosen);
}

bool Player::Load_File(const std::string& path, LoadAs as) {
  if (state_.PlayingBack || state_.Recording) return false;
  settings::Settings& s = store_.settings;
  // Drops the four characters of the extension, so "/rec/a.hvd" gives "/rec/a", from which the
  // .wav and .mp3 names are built. A path of four characters or fewer gives an empty base.
  const std::string base = path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();
  const bool chosen = as == LoadAs::Chosen;
  // Keeps the folder with its slash: "/rec/a" gives "/rec/". Without a slash, rfind's npos plus 1
  // wraps to 0 and the folder is empty.
  if (chosen) s.LoadPath = base.substr(0, base.rfind('/') + 1);
  recorder_.Hold_Recording(path);
  const std::string wavePath = base + ".wav";
  std::string mp3Path = base + ".mp3";
  // Each load opens its audio under the same alias, so the old one is closed first. From here on
  // the previous recording is gone, even if this load fails.
  file_.Close();
  audio_.Send("close WavFile", nullptr);

  std::string kind;
  LoadFault fault;
  if (!Choose_Audio(wavePath, mp3Path, kind, fault)) {
    Fail_Load(kind, fault, chosen);
    return false;
  }
  if (!Open_Audio(wavePath, mp3Path, fault)) {
    Fail_Load(kind, fault, chosen);
    return false;
  }
  // The records' own faults name the records, not the audio.
  if (!file_.Open(path, Recording_File::Mode::ReadOnly)) {
    const core::FileStatus& why = file_.Open_Failure();
    Fail_Load("hvd", {Load_Fault_Number(why), why.reason}, chosen);
    return false;
  }
  // The length is checked before RecordCount is taken over; a file that is too long is closed
  // again through Fail_Load.
  if (const std::int64_t records = Records_For_Length(file_.Length()); records > kMostRecords) {
    Fail_Load("hvd",
              {EFBIG, "The file holds " + std::to_string(records) +
                          " records, more than a recording of " +
                          std::to_string(kMostRecordingDays) + " days can"},
              chosen);
    return false;
  }
  form_.Set_Caption("lblLoadedFile", base.substr(base.rfind('/') + 1));
  form_.Set_ToolTip(form_.Id("lblLoadedFile"), base);
  recordCount_ = file_.RecordCount();
  recorder_.Set_DurationMs(file_.DurationMs());
  // Duration in whole seconds: 61400 ms shows as 61 s.
  form_.Set_Caption("lblPlayTime",
                    core::Format_PlayTime(core::Round_Half_Even(recorder_.DurationMs() / 1000.0)));
  // A loaded file is not the buffer: nothing to save, but it is the open recording now.
  recorder_.Forget_Recording();
  recorder_.Hold_Loaded_File(path);
  form_.Set_Enabled("cmdPlay", true);
  // The new range is set before Draw_Play_Range, which draws from state_.
  state_.SelectionStart = 0;
  state_.SelectionEnd = core::Round_Half_Even(Bar_Width());
  Draw_Play_Range(bar_, state_, recorder_.Overview());
  form_.Set_Enabled("cmdLoad", true);
  form_.Set_Enabled("cmdSave", false);
  state_.OverrideLive = false;
  return true;
}

// Audio on: the .wav, or the .mp3 when the .wav is missing or empty. Audio off: the clock file.
bool Player::Choose_Audio(const std::string& wavePath, std::string& mp3Path, std::string& kind,
                          LoadFault& fault) {
  std::optional<std::uintmax_t> length;
  if (store_.settings.AudioEnable) {
    kind = "wav";
    audioKind_ = AudioKind::Wav;
    // A missing or an empty .wav both fall through to the .mp3. Another fault ends the choice here
    // with kind still "wav", so the message names the right file.
    length = Companion_File_Length(wavePath, fault.number, fault.description);
    if (!length && fault.number != kFileNotFound) return false;
    if (length.value_or(0) > 0) return true;
  } else {
    mp3Path = state_.ClockFilePath;
  }
  kind = "mp3";
  audioKind_ = AudioKind::Mp3;
  length = Companion_File_Length(mp3Path, fault.number, fault.description);
  return length.has_value();
}

// Leaves AudioBytesPerSec as the device's position units per second, whichever kind was opened.
bool Player::Open_Audio(const std::string& wavePath, const std::string& mp3Path, LoadFault& fault) {
  auto send = [&](const std::string& command) {
    const int result = audio_.Send(command, nullptr);
    if (result != 0) fault = {result, "The audio device refused \"" + command + "\""};
    return result == 0;
  };
  if (audioKind_ == AudioKind::Mp3) {
    // No time format is set for an mp3: its positions count in milliseconds, hence 1000 units a
    // second.
    state_.AudioBytesPerSec = 1000;
    return send("open \"" + mp3Path + "\" type mpegvideo alias WavFile");
  }
  // The chain stops at the first refusal, so fault describes the command that failed.
  if (!send("open \"" + wavePath + "\" type waveaudio alias WavFile") ||
      !send("set WavFile time format bytes") ||
      !Status_Number("samplespersec", audioSamplesPerSec_, fault) ||
      !Status_Number("bitspersample", audioBitsPerSample_, fault) ||
      !Status_Number("channels", audioChannels_, fault)) {
    return false;
  }
  // The first factor is made a double so that the product cannot overflow an integer. 22050
  // samples, 1 channel and 16 bits give 44100 bytes a second.
  const double bytes =
      static_cast<double>(audioSamplesPerSec_) * audioChannels_ * audioBitsPerSample_ / 8;
  // A rate of zero, below zero or beyond 32 bits is refused before it is rounded into
  // AudioBytesPerSec.
  if (!(bytes >= 1 && bytes <= INT32_MAX)) {
    fault = {kNotANumber, "The audio file's format gives " + std::to_string(std::llround(bytes)) +
                              " bytes a second"};
    return false;
  }
  state_.AudioBytesPerSec = core::Round_Half_Even(bytes);
  return true;
}

// A refused command and an unreadable reply end in the same fault; value is written only on
// success.
bool Player::Status_Number(const char* item, std::int32_t& value, LoadFault& fault) {
  const std::string command = std::string("status WavFile ") + item;
  state_.AudioResult = audio_.Send(command, &state_.AudioReply);
  const auto number = state_.AudioResult == 0 ? core::Parse_Reply_Number(state_.AudioReply)
                                              : std::optional<std::int64_t>();
  if (!number || *number < INT32_MIN || *number > INT32_MAX) {
    fault = {kNotANumber,
             "The reply to \"" + command + "\" is not a number: \"" + state_.AudioReply + "\""};
    return false;
  }
  value = static_cast<std::int32_t>(*number);
  return true;
}

bool Player::Load_Named_File(const std::string& path) {
  const core::FileStatus there = core::Check_Regular_Or_Missing(path, core::Links::Follow);
  std::error_code ec;
  // The first check lets a missing file pass, so existence is tested separately and reported as
  // ENOENT. Telling the fault directly, not through Fail_Load, keeps the loaded recording open.
  if (!there || !std::filesystem::exists(path, ec)) {
    const core::FileStatus why = there ? core::File_Failure(ENOENT) : there;
    Tell_Load_Fault("hvd", {Load_Fault_Number(why), why.reason});
    return false;
  }
  return Load_File(path, LoadAs::Chosen);
}

void Player::Fail_Load(const std::string& kind, const LoadFault& fault, bool tell) {
  if (tell) Tell_Load_Fault(kind, fault);
  Load_Failed();
}

void Player::Tell_Load_Fault(const std::string& kind, const LoadFault& fault) {
  // A missing audio file gets its own advice, which depends on whether audio is on. A missing .hvd
  // gets the general message with number and reason.
  if (fault.number == kFileNotFound && kind != "hvd") {
    dialogs_.Message_Box(
        store_.settings.AudioEnable
            ? "The audio file is missing. The .hvd and .wav (or .mp3) files must reside in the "
              "same folder.  Please check and try again or disable audio."
            : "The Dummy.mp3 file is missing. This should be located in the application "
              "directory.",
        "File Not Found", core::MsgButtons::OK, core::MsgIcon::Exclamation);
  } else {
    dialogs_.Message_Box("The " + kind +
                             " file could not be loaded for the following reason(s): \n" +
                             std::to_string(fault.number) + ": '" + fault.description + "'",
                         core::kProgramTitle, core::MsgButtons::OK, core::MsgIcon::None);
  }
}

// The Empty state: the old recording and the audio device are closed, so nothing is offered
// that would play or save them.
void Player::Load_Failed() {
  // Also runs after a half-finished load, where the audio may be open but the records are not.
  file_.Close();
  audio_.Send("close WavFile", nullptr);
  recordCount_ = 0;
  for (const char* off : {"cmdPlay", "cmdSave"}) form_.Set_Enabled(off, false);
  recorder_.Forget_Recording();
  form_.Set_Caption("lblLoadedFile", kNoFileLoaded);
  form_.Set_Enabled("cmdLoad", true);
}

}  // namespace recorder
