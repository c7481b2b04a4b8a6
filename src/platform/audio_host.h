#pragma once

#include <portaudio.h>

namespace platform {

// PortAudio for one device object: started on first use (it takes a moment and prints the
// sound libraries' probing noise, which is silenced), stopped with the object.
class AudioHost {
 public:
  AudioHost() = default;
  ~AudioHost();
  AudioHost(const AudioHost&) = delete;
  AudioHost& operator=(const AudioHost&) = delete;

  // True when PortAudio runs and has at least one device.
  bool Ready();

  // Streams on the default devices, opened but not started; nullptr when that fails. Both carry
  // sound where only the position must be exact, not the delay (a capture's position counts the
  // sound as it entered the microphone, whatever its latency): they take buffers of
  // kPeriodSeconds, so that the sound system wakes a few dozen times a second instead of a
  // thousand, and the output keeps kOutputLatencySeconds queued.
  static constexpr double kPeriodSeconds = 0.04;
  static constexpr double kOutputLatencySeconds = 0.12;
  PaStream* Open_Input(int rate, int channels, PaSampleFormat format, PaStreamCallback* callback,
                       void* user);
  PaStream* Open_Output(int rate, int channels, PaSampleFormat format, PaStreamCallback* callback,
                        void* user);

 private:
  PaStream* Open(bool input, int rate, int channels, PaSampleFormat format,
                 PaStreamCallback* callback, void* user);
  bool tried_ = false;
  bool initialised_ = false;
  bool ready_ = false;
};

// Starts an opened stream; closes it and gives nullptr when it will not start.
PaStream* Start_Stream(PaStream* stream);

// Stops and closes a stream; `abort` drops what is still buffered instead of waiting for it.
void Close_Stream(PaStream* stream, bool abort);

}  // namespace platform
