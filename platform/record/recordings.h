#pragma once
// The recordings of a backend that runs in real time (the window): --gif
// for the whole run, the recording hotkey's GIFs in the current folder
// (named like saved pictures), and --record-keys. The backend hands over
// what it presents and the keys the program takes; this does the rest.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/output_file.h"
#include "platform/keys/key_recorder.h"
#include "platform/command_line/options.h"
#include "platform/record/gif_recorder.h"
#include "platform/record/run_gif.h"

namespace anglestep {

class Recordings {
 public:
  // `program` names saved files and the key script's heading. Throws
  // std::runtime_error when --gif cannot be begun.
  Recordings(const Options& options, const std::string& program);

  // Whether presented frames are wanted (cheap).
  bool recording_frames() const { return run_gif_ || hotkey_gif_; }
  void presented(const PresentedFrame& frame) {
    if (run_gif_) run_gif_->present(frame);
    if (hotkey_gif_) hotkey_gif_->present(frame);
  }
  // The recording hotkey: starts a GIF at `now`, or stops the one running
  // and saves it in `folder`. What to say on standard error; `failed` when
  // the recording could not be saved.
  std::string toggle(const PresentedFrame& now, const std::string& folder, bool& failed);
  // Whether the hotkey's recording runs (for the window's title).
  bool hotkey_recording() const { return hotkey_gif_ != nullptr; }

  void key_taken(KeyStroke key, uint64_t looks, uint64_t cycles) {
    if (keys_) keys_->key(key, looks - keys_from_looks_, cycles - keys_from_cycles_);
  }
  void break_requested(uint64_t looks, uint64_t cycles) {
    if (keys_) keys_->break_request(looks - keys_from_looks_, cycles - keys_from_cycles_);
  }
  // The program begins again after `looks` looks (going back in a lesson):
  // the key script starts afresh from there, so that it replays the run
  // the window shows from now on, not the one it left.
  void program_restarted(uint64_t looks, uint64_t cycles);

  // The run has ended at `last` (`quit_in_look`: noticed in that look):
  // the recordings end with its picture and are put in place. What went
  // wrong, one message each; `said` gets what to tell the user otherwise.
  std::vector<std::string> finish(const PresentedFrame& last, bool quit_in_look, std::vector<std::string>& said);

 private:
  std::string stop_hotkey(const PresentedFrame& last, bool& ok);

  std::string program_;
  std::string keys_path_;
  std::unique_ptr<KeyRecorder> keys_;
  uint64_t keys_from_looks_ = 0, keys_from_cycles_ = 0;  // where the program last began
  GifSettings settings_;
  std::unique_ptr<RunGif> run_gif_;
  std::string hotkey_folder_;
  std::time_t hotkey_started_ = 0;
  std::string hotkey_bytes_;
  std::unique_ptr<GifRecorder> hotkey_gif_;
  bool finished_ = false;
};

}  // namespace anglestep
