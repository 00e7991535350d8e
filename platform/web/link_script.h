#pragma once
// The key script a page's link carries (?keys=..., played at the program's
// looks by the shared key-script player, so that a shared link opens on the
// same walk), and the recorder behind the "copy link" control, which writes
// the shortest such script that gives the picture shown: each walk as the
// answers the program read (not the keys that edited them), its steps and
// its erase toggles at the looks they came, and the prompt being typed at
// as its keys. No comments, no waiting at the title or at a prompt, none
// after the last key beyond the steps of a walk still under way
// (keys/key_recorder writes the whole run, key for key). Pure.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys/key_script.h"

namespace anglestep {

// Parses the text of ?keys=: a key script without "shot" steps (a page
// saves pictures with its own control). False with a one-line message.
bool parse_link_script(std::string_view text, KeyScript& script, std::string& message);

class LinkRecorder {
 public:
  // Where the program took a key: ending the title's wait, at a prompt's
  // line editor, or in a walk (the space bar toggles erasing, any other
  // key ends it).
  enum class Place { title, prompt, walk };
  // The program took `key` at its `look`-th look (counted from 1).
  void took(uint64_t look, KeyStroke key, Place place);
  // A walk begins on the answers the program read: the angle's line as it
  // stood at Enter, and the style.
  void walk_began(std::string_view angle_answer, bool dots);
  void walk_ended() { walking_ = false; }
  // The script, for a program now at look `look` (the one it is in, or
  // the next): a walk under way idles up to it.
  std::string script(uint64_t look) const;

 private:
  // Steps so far, one a line but for typed text, which gathers into one
  // "type" line; the title's wait shows in it only where a walk of radii
  // takes its colours from how long it blinked.
  struct Text {
    std::string lines;   // whole lines
    std::string typing;  // a "type" line being gathered
    void flush();
    void line(std::string_view step);
    void idle(uint64_t looks);  // none for 0
    void key(KeyStroke key);
  };
  Text text_;
  std::string prompt_keys_;  // typed at the prompts since the last walk: character, scan
  uint64_t last_look_ = 0;  // of the last key taken
  bool title_odd_ = true;   // the title's wait ended at an odd look
  bool radii_ = false;      // a walk drew radii
  bool walking_ = false;
};

}  // namespace anglestep
