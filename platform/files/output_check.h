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
// option and the path, or nullopt. `right_steps`: the right side's script
// (--script-right) in a run of two.
std::optional<std::string> check_outputs(const Options& options, const std::vector<ScriptStep>& steps,
                                         const std::vector<ScriptStep>& right_steps = {});

// The run's key script (--script; none: no steps), its shots checked with
// the other outputs; throws std::runtime_error saying what is wrong.
std::vector<ScriptStep> load_checked_script(const Options& options);
// The same for a script already read: `steps` back, once checked.
std::vector<ScriptStep> checked_script(const Options& options, std::vector<ScriptStep> steps);

}  // namespace anglestep
