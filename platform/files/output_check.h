#pragma once
// The outputs a run will write, checked before it starts.

#include <optional>
#include <string>
#include <vector>

#include "platform/keys/key_script.h"
#include "platform/command_line/options.h"

namespace anglestep {

// Every output of the run (the options' files and the script's shots),
// checked without creating anything: each one writable, no file named
// for two of them, and none the script being played. The message naming the
// option and the path, or nullopt. `right`: the right side's script
// (--script-right) in a run of two.
std::optional<std::string> check_outputs(const Options& options, const KeyScript& script,
                                         const KeyScript* right = nullptr);

// The run's key script (the lesson's or --script's; none: no steps), its
// shots checked with the other outputs; throws std::runtime_error saying
// what is wrong.
KeyScript load_checked_script(const Options& options);
// The same for a script already read: `script` back, once checked.
KeyScript checked_script(const Options& options, KeyScript script);

}  // namespace anglestep
