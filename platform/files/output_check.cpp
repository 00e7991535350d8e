/*
 * Finds out before a run whether its outputs can be written and do not collide, so that a bad path
 * stops it early. The output options and the scripts' shot steps go into one list; each entry is
 * tested and given an identity, and the identities are compared with the script's and with each
 * other. The first problem found becomes the message, which checked_script throws as
 * std::runtime_error.
 */
#include "platform/files/output_check.h"

#include <stdexcept>

#include "platform/command_line/command_line_texts.h"
#include <utility>

#include "platform/files/output_file.h"
#include "platform/keys/key_script_player.h"
#include "platform/text/printable.h"

namespace anglestep {

std::optional<std::string> check_outputs(const Options& options, const KeyScript& script, const KeyScript* right) {
  struct Output {
    std::string who;  // the option, or the script's line
    std::string path;
    bool from_script;
  };
  std::vector<Output> outputs;
  for (auto [name, path] : {std::pair{"--shot", &options.shot}, {"--notes", &options.notes},
                            {"--audio", &options.audio}, {"--gif", &options.gif},
                            {"--record-keys", &options.record_keys}, {"--readout", &options.readout},
                            {"--shot-left", &options.shot_left}, {"--shot-right", &options.shot_right}})
    if (!path->empty()) outputs.push_back({name, *path, false});
  for (const ScriptStep& step : script)
    if (step.kind == ScriptStep::Kind::shot)
      outputs.push_back({key_script_place(options.script, step.line) + ": shot", std::string(step.text), true});
  if (right)
    for (const ScriptStep& step : *right)
      if (step.kind == ScriptStep::Kind::shot)
        outputs.push_back({key_script_place(options.script_right, step.line) + ": shot", std::string(step.text), true});
  std::vector<std::string> identities;
  for (const Output& out : outputs) {
    // Tested before the identity is taken: output_identity drops the problem of a link that cannot
    // be followed, so its key would mean nothing for such a path.
    if (auto problem = output_path_problem(out.path))
      return out.who + ": " + fill(command_line_texts().cannot_write, {printable_path(out.path), *problem});
    identities.push_back(output_identity(out.path));
  }
  // An output written over the script would lose the keys it was made from.
  const std::string script_file = options.script.empty() ? std::string() : input_identity(options.script);
  // script_file is empty without a script, or when it comes from a pipe or a terminal; there is
  // then nothing to overwrite.
  for (size_t a = 0; a < outputs.size() && !script_file.empty(); ++a)
    if (identities[a] == script_file)
      return fill(command_line_texts().same_file, {outputs[a].who, "--script", printable_path(outputs[a].path)});
  for (size_t a = 0; a < outputs.size(); ++a)
    for (size_t b = a + 1; b < outputs.size(); ++b) {
      // A script may save the same picture file again and again.
      if (identities[a] != identities[b] || (outputs[a].from_script && outputs[b].from_script)) continue;
      // The later output fills the first place: --shot a.png with --gif ./a.png have equal
      // identities, and --gif is reported against --shot.
      return fill(command_line_texts().same_file, {outputs[b].who, outputs[a].who, printable_path(outputs[b].path)});
    }
  return std::nullopt;
}

KeyScript checked_script(const Options& options, KeyScript script) {
  if (auto problem = check_outputs(options, script)) throw std::runtime_error(*problem);
  return script;
}

KeyScript load_checked_script(const Options& options) { return checked_script(options, load_run_script(options)); }

}  // namespace anglestep
