#include "platform/audio_host.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <initializer_list>

namespace platform {
namespace {

void Ignore_Alsa(const char*, int, const char*, int, const char*, ...) {}
void Ignore_Jack(const char*) {}

// ALSA and JACK print a line for every device they fail to probe; none of it concerns the user,
// and without a sound server it is a hundred lines.
void Silence_Sound_Libraries() {
  snd_lib_error_set_handler(Ignore_Alsa);
  // Probing JACK must not start a JACK server, which would take the sound card from everyone.
  setenv("JACK_NO_START_SERVER", "1", 0);
  using SetHandler = void (*)(void (*)(const char*));
  // Looked up at run time, so nothing links against JACK; a function that is not loaded is
  // skipped.
  for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
    if (void* f = dlsym(RTLD_DEFAULT, name)) reinterpret_cast<SetHandler>(f)(Ignore_Jack);
  }
}

}  // namespace

AudioHost::~AudioHost() {
  // Tests initialised_ rather than ready_: with no devices ready_ is false, yet a successful
  // Pa_Initialize still needs its Pa_Terminate.
  if (initialised_) Pa_Terminate();
}

bool AudioHost::Ready() {
  if (!tried_) {
    // Set before the attempt, so a failure is final for this object.
    tried_ = true;
    // Must precede Pa_Initialize, which does the noisy probing.
    Silence_Sound_Libraries();
    initialised_ = Pa_Initialize() == paNoError;
    ready_ = initialised_ && Pa_GetDeviceCount() > 0;
  }
  return ready_;
}

PaStream* AudioHost::Open_Input(int rate, int channels, PaSampleFormat format,
                                PaStreamCallback* callback, void* user) {
  return Open(true, rate, channels, format, callback, user);
}

PaStream* AudioHost::Open_Output(int rate, int channels, PaSampleFormat format,
                                 PaStreamCallback* callback, void* user) {
  return Open(false, rate, channels, format, callback, user);
}

PaStream* AudioHost::Open(bool input, int rate, int channels, PaSampleFormat format,
                          PaStreamCallback* callback, void* user) {
  if (!Ready()) return nullptr;
  PaStreamParameters p{};
  p.device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
  if (p.device == paNoDevice) return nullptr;
  const PaDeviceInfo* info = Pa_GetDeviceInfo(p.device);
  if (!info) return nullptr;
  p.channelCount = channels;
  p.sampleFormat = format;
  // An input buffer holds at least two periods.
  p.suggestedLatency = input ? std::max(info->defaultLowInputLatency, 2 * kPeriodSeconds)
                             : std::max(info->defaultLowOutputLatency, kOutputLatencySeconds);
  const auto frames = static_cast<unsigned long>(rate * kPeriodSeconds);
  PaStream* stream = nullptr;
  const PaError e = Pa_OpenStream(&stream, input ? &p : nullptr, input ? nullptr : &p, rate, frames,
                                  paNoFlag, callback, user);
  return e == paNoError ? stream : nullptr;
}

// On failure the stream passed in is already closed, so callers must go on with the result, not
// their old pointer.
PaStream* Start_Stream(PaStream* stream) {
  if (!stream) return nullptr;
  if (Pa_StartStream(stream) != paNoError) {
    Pa_CloseStream(stream);
    return nullptr;
  }
  return stream;
}

void Close_Stream(PaStream* stream, bool abort) {
  if (!stream) return;
  if (abort) {
    Pa_AbortStream(stream);
  } else {
    Pa_StopStream(stream);
  }
  Pa_CloseStream(stream);
}

}  // namespace platform
