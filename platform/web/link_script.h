#pragma once
// The key script a page's link carries (?keys=..., played at the program's
// looks by the shared key-script player, so that a shared link opens on the
// same walk), and the recorder behind the "copy link" control, which writes
// the keys the program took so far as such a script: each key with the
// keyless looks before it, so the walk replays step for step, and nothing
// more (a link is short: no comments, no title-screen wait, no waiting at
// a prompt, no looks after the last key; keys/key_recorder writes the whole run). Pure.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys/key_script.h"

namespace anglestep {

// Parses the text of ?keys=: a key script without "shot" steps (a page
// saves pictures with its own control). False with a one-line message.
bool parse_link_script(std::string_view text, KeyScript& script, std::string& message);

class LinkRecorder {
 public:
  // The program took `key` at its `look`-th look (counted from 1); at a
  // prompt (`at_prompt`: the line editor waited for it) the looks before it
  // changed nothing on the picture, and the link does not make them again.
  void took(uint64_t look, KeyStroke key, bool at_prompt = false);
  // The keys so far as a key script ("idle N", "type "...", "key NAME").
  std::string script() const;

 private:
  struct Taken {
    uint64_t look;
    KeyStroke key;
    bool at_prompt;
  };
  std::vector<Taken> taken_;
};

}  // namespace anglestep
