#pragma once
// --gif: the whole run as an animated GIF, written whole or not at all. The
// one recorder of the run for every backend: begun before the run, fed the
// frames the backend presents, ended with the run's last picture, and put
// in place with the other outputs.

#include <memory>
#include <optional>
#include <string>

#include "platform/files/output_file.h"
#include "platform/record/gif_recorder.h"

namespace anglestep {

class RunGif {
 public:
  // Throws std::runtime_error ("--gif: why") when the file cannot be begun.
  RunGif(const std::string& path, const GifSettings& settings, const PresentedFrame& start);

  // When the next frame is due (for a backend that plans its looks by it).
  const GifRecorder& recorder() const { return *gif_; }
  void present(const PresentedFrame& frame) {
    if (!ended_) gif_->present(frame);
  }
  // The run's last picture ends the GIF; later calls do nothing. What to
  // report when it could not be written (the file is then dropped).
  std::optional<std::string> end(const PresentedFrame& last);
  // After end(): the file put in place, or what to report.
  std::optional<std::string> commit();

 private:
  OutputFile file_;
  std::unique_ptr<GifRecorder> gif_;
  bool ended_ = false;
};

}  // namespace anglestep
