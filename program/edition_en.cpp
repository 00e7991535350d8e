/*
 * Holds the English wording, music strings and walk setting in one constant table, built on the
 * first call and shared by later ones. Its restart flag is true, so with an increment of 60.5
 * prompt_pass sets the angle to -60.5 and the first step lands on 0.
 */
#include "program/edition.h"

namespace anglestep {

// The degree sign is the single code page 437 byte F8h.
const Edition& edition_en() {
  // The values fill Edition by position, so their order must follow its members. In the title, the
  // full stop ends the \xF8 escape; a hex digit there would be read into it.
  static const Edition table{
      "                    Rational and irrational numbers,",
      "                    as ratios between angular increment of a",
      "                    description point on circle, and 360\xF8.",
      "     -> Choose angular increment, in degrees:",
      "        'rational' (= few decimals) will cycle",
      "        'irrational' (= many decimals) won't cycle",
      "     -> Press SPACE to toggle between drawing and clearing",
      "        If cycling, the clearing will be quick and complete",
      "        If not (or after some time), uncleared parts remain...",
      "     -> Press other key for choice of new increment",
      "        Interesting values increment: around 5,60,90,180,270, eg 60.5 ...",
      "        'Irrational' incrs.: 3.1415927 (pi), 31.62278 (SQR1000)...",
      "Credits: Quillbrenna 1995",
      "l21o3cc+dd+ee-dd-c",
      "",
      "-> Press a key...   ",
      "o4l12d",
      "-> Choose angle (0=END) :",
      "                                                             ",
      "-> type '.' for dots, else = radii. Choice : ",
      ".",
      "           ",
      "#####.##########",
      " ",
      "clearing...",
      true,
  };
  return table;
}

}  // namespace anglestep
