#pragma once
// The speaker through an SDL audio device, and the note player's timer.
// With a device the audio callback runs the player ticks at their exact
// rate, between the samples they fall on; without one the ticks follow the
// monotonic clock instead, so that waits keep their lengths in silence.
// Two programs side by side have a speaker each on the one device (a voice
// each), their sound added.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/player_timer.h"
#include "platform/sound/speaker_synth.h"

namespace anglestep {

class SdlAudio {
 public:
  static constexpr int sample_rate = 48000;
  static constexpr int buffer_frames = 512;

  explicit SdlAudio(bool cone_filter, int voices = 1);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device, 48 kHz mono. False with the reason when
  // there is none to be had.
  bool open(std::string& error);
  void close();
  bool has_device() const { return device_ != 0; }

  // `now_cycles`: the monotonic clock in timer input cycles, which paces the
  // ticks when there is no device. `voice`: whose speaker.
  void install(PlayerTicker* ticker, uint64_t now_cycles, int voice = 0);
  void uninstall(int voice = 0);
  void set_divisor(uint16_t divisor, int voice = 0);
  void set_on(bool on, int voice = 0);
  void lock();
  void unlock();

  // Without a device: runs the ticks that fell due up to `now_cycles`.
  void run_owed_ticks(uint64_t now_cycles, int voice = 0);

  // Held (the Pause key): no ticks run and the speaker is silent; let go,
  // the sound goes on where it stopped.
  void hold(bool held, uint64_t now_cycles);
  // A replay: the device silent, the ticks run by run_owed_ticks() on the
  // replay's own clock; let go, the device takes them over again.
  void replay(bool on);

 private:
  static void SDLCALL fill_callback(void* self, Uint8* stream, int bytes);
  void fill(int16_t* out, size_t frames);

  // The monotonic clock less the time spent held, for the ticks without a device.
  uint64_t player_cycles(uint64_t now_cycles) const { return now_cycles - held_cycles_; }

  SDL_AudioDeviceID device_ = 0;
  bool held_ = false;
  bool replaying_ = false;
  uint64_t held_since_ = 0;
  uint64_t held_cycles_ = 0;
  bool subsystem_ = false;
  struct Voice {
    explicit Voice(bool cone_filter) : synth(sample_rate, cone_filter) {}
    SpeakerSynth synth;
    PlayerTimer timer{sample_rate};
  };
  std::vector<Voice> voices_;
  std::vector<int16_t> mixed_;  // another voice's samples, to be added
};

}  // namespace anglestep
