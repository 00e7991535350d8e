/*
 * Streams a GifRecorder's bytes into an output file, which end() discards if the recording cannot
 * be finished and commit() otherwise puts in place.
 */
#include "platform/record/run_gif.h"

#include <stdexcept>

namespace anglestep {

RunGif::RunGif(const std::string& path, const GifSettings& settings, const PresentedFrame& start) {
  std::string error;
  if (!file_.begin(path, error)) throw std::runtime_error("--gif: " + error);
  gif_ = std::make_unique<GifRecorder>(settings, start, [this](const void* data, size_t size) { file_.write(data, size); });
}

std::optional<std::string> RunGif::end(const PresentedFrame& last) {
  if (ended_) return std::nullopt;
  // Set before finishing, so a failed end is not tried again and present() takes no more frames.
  ended_ = true;
  std::string error;
  if (gif_->finish(last, error)) return std::nullopt;
  file_.discard();
  return "--gif: " + error;
}

std::optional<std::string> RunGif::commit() {
  std::string error;
  if (!file_.is_open() || file_.commit(error)) return std::nullopt;
  return "--gif: " + error;
}

}  // namespace anglestep
