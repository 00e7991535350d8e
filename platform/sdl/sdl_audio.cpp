#include "platform/sdl/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace anglestep {
namespace {
// The callback thread already holds the device lock (and the player calls
// back into us from inside its tick).
thread_local bool in_callback = false;

// The sound libraries under SDL (ALSA's above all) tell standard error
// about every device they fail to find; the program says it once, itself.
// Called before any thread of ours or SDL's runs.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};
}  // namespace

SdlAudio::SdlAudio(bool cone_filter, int voices) {
  voices_.reserve(size_t(voices));
  for (int v = 0; v < voices; ++v) voices_.emplace_back(cone_filter);
}

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::close() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  subsystem_ = false;
}

bool SdlAudio::open(std::string& error) {
  if (device_) return true;
  QuietStandardError quiet;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = sample_rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = buffer_frames;
  want.callback = &SdlAudio::fill_callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  // Room for another voice's samples, so that the device's thread
  // allocates nothing.
  mixed_.assign(size_t(std::max<int>(have.samples, buffer_frames)) * std::max<int>(have.channels, 1), 0);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::lock() {
  if (device_ && !in_callback) SDL_LockAudioDevice(device_);
}

void SdlAudio::unlock() {
  if (device_ && !in_callback) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::install(PlayerTicker* ticker, uint64_t now_cycles, int voice) {
  lock();
  voices_[size_t(voice)].timer.install(ticker, player_cycles(now_cycles));
  unlock();
}

void SdlAudio::uninstall(int voice) {
  lock();
  voices_[size_t(voice)].timer.uninstall();
  unlock();
}

void SdlAudio::set_divisor(uint16_t divisor, int voice) {
  lock();
  voices_[size_t(voice)].synth.set_divisor(divisor);
  unlock();
}

void SdlAudio::set_on(bool on, int voice) {
  lock();
  voices_[size_t(voice)].synth.set_on(on);
  unlock();
}

void SdlAudio::run_owed_ticks(uint64_t now_cycles, int voice) {
  if ((!device_ || replaying_) && !held_) voices_[size_t(voice)].timer.run_due(player_cycles(now_cycles));
}

void SdlAudio::replay(bool on) {
  if (on == replaying_) return;
  replaying_ = on;
  if (device_ && !held_) SDL_PauseAudioDevice(device_, on ? 1 : 0);
}

void SdlAudio::hold(bool held, uint64_t now_cycles) {
  if (held == held_) return;
  held_ = held;
  if (held) held_since_ = now_cycles;
  else held_cycles_ += now_cycles - held_since_;
  // A paused device plays silence and asks for no samples, so its ticks
  // wait too.
  if (device_) SDL_PauseAudioDevice(device_, held || replaying_ ? 1 : 0);
}

void SDLCALL SdlAudio::fill_callback(void* self, Uint8* stream, int bytes) {
  in_callback = true;
  static_cast<SdlAudio*>(self)->fill(reinterpret_cast<int16_t*>(stream),
                                     static_cast<size_t>(bytes) / sizeof(int16_t));
  in_callback = false;
}

void SdlAudio::fill(int16_t* out, size_t frames) {
  voices_[0].timer.render(voices_[0].synth, out, frames);
  for (size_t v = 1; v < voices_.size(); ++v) {
    if (mixed_.size() < frames) mixed_.resize(frames);
    voices_[v].timer.render(voices_[v].synth, mixed_.data(), frames);
    // Added, and held to the sample's range where two loud ones meet.
    for (size_t i = 0; i < frames; ++i)
      out[i] = static_cast<int16_t>(std::clamp(int32_t{out[i]} + mixed_[i], int32_t{INT16_MIN}, int32_t{INT16_MAX}));
  }
}

}  // namespace anglestep
