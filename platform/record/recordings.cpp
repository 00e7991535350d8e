/*
 * Runs up to three recordings side by side: the whole run's GIF, one the hotkey starts and stops,
 * and the key script. The run's GIF goes to its file through RunGif, while the hotkey's gathers in
 * memory and is saved when it stops. finish() ends what still runs, once, and collects failures so
 * that one does not keep the others from being saved.
 */
#include "platform/record/recordings.h"


#include "platform/command_line/command_line_texts.h"
#include "platform/files/picture_file.h"

namespace anglestep {

Recordings::Recordings(const Options& options, const std::string& program)
    : program_(program),
      keys_path_(options.record_keys),
      // A window's frames come on real time whatever its speed.
      settings_{options.gif_fps, 0, !options.gif_once} {
  if (!keys_path_.empty()) keys_ = std::make_unique<KeyRecorder>(program);
  if (!options.gif.empty()) run_gif_ = std::make_unique<RunGif>(options.gif, settings_, PresentedFrame{nullptr, 0, 0});
}

// The new recorder drops the keys so far, and later counts start here: after a restart at look
// 500, a key at look 520 is recorded at 20.
void Recordings::program_restarted(uint64_t looks, uint64_t cycles) {
  if (!keys_) return;
  keys_ = std::make_unique<KeyRecorder>(program_);
  keys_from_looks_ = looks;
  keys_from_cycles_ = cycles;
}

std::string Recordings::toggle(const PresentedFrame& now, const std::string& folder, bool& failed) {
  failed = false;
  if (hotkey_gif_) {
    bool ok = false;
    std::string said = stop_hotkey(now, ok);
    failed = !ok;
    return said;
  }
  hotkey_folder_ = folder;
  hotkey_started_ = std::time(nullptr);
  hotkey_bytes_.clear();
  hotkey_gif_ = std::make_unique<GifRecorder>(
      settings_, now, [this](const void* data, size_t size) { hotkey_bytes_.append(static_cast<const char*>(data), size); });
  // The recorder's first due moment is its start, so this frame is kept at once as slot 0.
  hotkey_gif_->present(now);
  return command_line_texts().recording_started;
}

std::string Recordings::stop_hotkey(const PresentedFrame& last, bool& ok) {
  std::string error;
  ok = hotkey_gif_->finish(last, error);
  const size_t frames = hotkey_gif_->frames_written();
  hotkey_gif_.reset();
  std::string path;
  if (ok) path = save_file_in_folder(hotkey_folder_, program_, hotkey_started_, ".gif", hotkey_bytes_, error);
  hotkey_bytes_.clear();
  // A failed finish and a failed save both leave the path empty, so one test covers them.
  ok = !path.empty();
  const CommandLineTexts& t = command_line_texts();
  if (!ok) return fill(t.recording_not_saved, {error});
  return fill(t.recording_saved, {path, frame_count(frames)});
}

std::vector<std::string> Recordings::finish(const PresentedFrame& last, bool quit_in_look,
                                            std::vector<std::string>& said) {
  std::vector<std::string> failures;
  if (finished_) return failures;
  finished_ = true;
  std::string error;
  if (hotkey_gif_) {
    bool ok = false;
    const std::string message = stop_hotkey(last, ok);
    (ok ? said : failures).push_back(message);
  }
  if (run_gif_) {
    std::optional<std::string> failure = run_gif_->end(last);
    // Commits only if ending reported nothing, so at most one --gif message results.
    if (!failure) failure = run_gif_->commit();
    if (failure) failures.push_back(*failure);
  }
  if (keys_ && !write_output(keys_path_, keys_->finish(last.looks - keys_from_looks_, last.cycles - keys_from_cycles_, quit_in_look), error))
    failures.push_back("--record-keys: " + error);
  return failures;
}

}  // namespace anglestep
