#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/audio_device.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/session_record.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "core/timers.h"
#include "engine/meter_engine.h"
#include "engine/meter_state.h"
#include "recorder/recorder.h"
#include "recorder/recording_file.h"
#include "recorder/shared_wiring.h"
#include "settings/settings.h"

namespace recorder {

// What the player works through besides what it shares with the recorder; the window builds
// these and keeps them alive.
struct PlayerWiring {
  SharedWiring shared;
  core::DialTypeSwitch& dialSwitch;
  engine::Meter_Engine& engine;
  // Holds the one open recording file and its path and duration, and the buttons and menus a
  // STOP leaves.
  Recorder& recorder;
  core::PlaybackStep& playbackStep;
};

// One drawn sample of a playback: its time stamp and the audio clock just after it was drawn,
// both in ms. For measuring how closely the needle follows the sound.
using PlayedSampleLog = std::function<void(std::int32_t timeMs, double clockMs)>;

// LOAD, PLAY and the position bar: plays the open recording's selected range through the
// sample road, each record when the audio clock reaches its time stamp. Owns what only the
// playback reads: the play range in records, the audio kind and mode, and the live values
// saved at PLAY. A playback is a state the event loop drives through tmrPlayback (the pause
// before it, the wait for each record's moment, the pause after it): a click, a key or a close
// meanwhile is handled as it comes, once.
class Player {
 public:
  // The clock wait looks at the audio position at most this long apart, and first after one
  // turn of the event loop (kFirstLookMs).
  static constexpr int kMaxWaitMs = 5;
  static constexpr int kFirstLookMs = 1;
  // A sample this late is read but not drawn.
  static constexpr double kLateMs = 10;
  static constexpr std::int64_t kLagHoldMs = 100;
  // An audio position that does not move for this long, while the device says it plays, is a
  // dead device: the playback ends as at the end of the audio.
  static constexpr std::int64_t kAudioStallMs = 6000;
  static constexpr std::int64_t kPauseMs = 1000;
  static constexpr core::OleColour kHighlight = 0xD77800;  // the system highlight colour

  explicit Player(const PlayerWiring& wiring);

  void cmdLoad_Click();
  // LOAD of a file already chosen, with LOAD's checks. Chosen: by the user, whose folder
  // becomes the load dialog's, and a failure is told. Recovered: a recording the start has
  // recovered, whose message has said where it lies. False when it did not load.
  enum class LoadAs { Chosen, Recovered };
  bool Load_File(const std::string& path, LoadAs as);
  // LOAD of a file named from outside (the command line, a second start), which no dialog
  // has checked: a name that is no file is told as LOAD tells an unreadable one, and leaves
  // what is loaded as it was. Else Load_File as Chosen.
  bool Load_Named_File(const std::string& path);
  void cmdPlay_Click();
  // STOP during a playback: it ends after the pause with "END" on the panel.
  void cmdStop_Click();

  void picFilePosition_MouseDown(int button, double x);
  void picFilePosition_MouseMove(int button, double x);
  void picFilePosition_MouseUp(int button, double x);

  // Page Down (+1) and Page Up (-1): the play range starts at the next or previous tag, whose
  // time the play time shows. During a playback it goes on from that tag, within the range
  // being played. Nothing while recording.
  void Move_To_Tag(int direction);
  // The same for a tag chosen from the tag list: the range starts at it, or the playback goes
  // on from it when it lies in the range being played.
  void Go_To_Tag(const BarTag& tag);

  // Closing the window: a playback and its pauses end at the next turn, and the live values are
  // put back before the shutdown saves the settings. While a playback runs the close waits for
  // it (Busy); the idle handler runs when it has ended.
  bool Busy() const { return phase_ != Phase::Idle; }
  void Window_Closing();
  void Stop_For_Close();

  void Set_Sample_Log(PlayedSampleLog log) { log_ = std::move(log); }

  std::int32_t PlayStartRecord() const { return playStartRecord_; }
  std::int32_t PlayEndRecord() const { return playEndRecord_; }
  std::int32_t RecordCount() const { return recordCount_; }

 private:
  // LOAD's parts (player_load.cpp).
  struct LoadFault {
    int number = 0;
    std::string description;
  };
  bool Choose_Audio(const std::string& wavePath, std::string& mp3Path, std::string& kind,
                    LoadFault& fault);
  bool Open_Audio(const std::string& wavePath, const std::string& mp3Path, LoadFault& fault);
  bool Status_Number(const char* item, std::int32_t& value, LoadFault& fault);
  void Fail_Load(const std::string& kind, const LoadFault& fault, bool tell = true);
  void Tell_Load_Fault(const std::string& kind, const LoadFault& fault);
  void Load_Failed();

  // A playback's course: the pause with "PLAYBACK" on the panel (Opening), the records each
  // waited for and drawn (Playing), the pause with "END" (Ending).
  enum class Phase { Idle, Opening, Playing, Ending };

  // PLAY's parts.
  void Save_Live_Values();
  void Put_Back_Live_Values();
  void tmrPlayback_Timer();
  void Look_After(int ms);
  void Start_Playing();
  // One step: records read from the next until one is on time, each waited for on the clock.
  void Begin_Step();
  void Read_Record();
  void Look_At_Clock();
  void Finish_Step();
  void Draw_Step();
  void Stop_Playback();
  void End_Playback();
  void Query_Position();
  bool Query_Playing();
  // Sends the audio to the recording's time `ms`.
  void Seek_Audio(double ms);
  void Run_On();
  double Clock_Ms() const;
  std::int32_t Clock_Second() const;
  void Show_Progress();
  double Bar_Width() const;
  // The bar's time under x: x / W of the recording, in whole seconds.
  void Show_Time_At(double x);
  void Show_Tag_Tip(double x);
  bool Tags_Reachable() const;
  void Jump_To_Tag(int direction);
  void Start_Range_At(const BarTag& tag);
  void Play_From(const BarTag& tag);

  core::FormModel& form_;
  engine::MeterState& state_;
  settings::SettingsStore& store_;
  const core::Clock& clock_;
  core::Timers& timers_;
  core::SerialPort& serial_;
  int receiveThreshold_;
  core::AudioDevice& audio_;
  core::Dialogs& dialogs_;
  core::MeterDisplay& display_;
  core::DialTypeSwitch& dialSwitch_;
  engine::Meter_Engine& engine_;
  core::Surface& bar_;
  Recorder& recorder_;
  Recording_File& file_;
  core::PlaybackStep& playbackStep_;

  std::int32_t recordCount_ = 0;
  std::int32_t playStartRecord_ = 0;
  std::int32_t playEndRecord_ = 0;
  // The audio LOAD opened: the recording's .wav, or an .mp3 (its own or the clock file). The
  // values are the kinds' numbers.
  enum class AudioKind { None = 0, Mp3 = 1, Wav = 2 };
  AudioKind audioKind_ = AudioKind::None;
  // The loaded wav's format.
  std::int32_t audioSamplesPerSec_ = 0;
  std::int32_t audioBitsPerSample_ = 0;
  std::int32_t audioChannels_ = 0;
  std::string audioMode_;
  std::int64_t lagTimeMs_ = 0;
  std::int64_t positionMovedMs_ = 0;
  std::int64_t lastPosition_ = 0;
  // Without audio the clock is the silent clock file, which is shorter than a recording may
  // be: past its end (reached, or sought beyond) the playback time runs on from runOnFromMs_
  // by the monotonic clock, from runOnAtMs_.
  bool clockFile_ = false;
  double seekMs_ = 0;  // where the last seek sent the audio, in the recording's ms
  bool runningOn_ = false;
  double runOnFromMs_ = 0;
  std::int64_t runOnAtMs_ = 0;

  // The live values PLAY saves and STOP puts back.
  std::int16_t savedGain_ = 0;
  bool savedFreezeEnable_ = false;
  std::int16_t savedDialType_ = 0;
  std::int16_t savedBdTotal_ = 0;
  bool savedBdCounting_ = false;
  bool liveValuesSaved_ = false;

  // The tag the last Page key moved the range start to, while the start is still there: tags
  // closer together than a bar unit are reached one by one.
  std::int32_t tagRecord_ = 0;
  std::int32_t tagStart_ = -1;

  Phase phase_ = Phase::Idle;
  // The step under way: its records read so far, the time stamp waited for, and the clock when
  // it was reached.
  int steps_ = 0;
  std::int32_t dueMs_ = 0;
  // The range's end ended the playback in the middle of a step, whose end still runs.
  bool endedInStep_ = false;
  bool closing_ = false;
  core::CommandIdle& idle_;
  PlayedSampleLog log_;
};

}  // namespace recorder
