/*
 * Holds the Dutch wording, music strings and walk setting in one constant table, built on the
 * first call. Its restart flag is false, so prompt_pass leaves the angle alone: the first walk
 * goes on from the 365 degrees left by the title ring, a later one from where the last walk
 * stopped.
 */
#include "program/edition.h"

namespace anglestep {

// The degree sign is the single code page 437 byte F8h.
const Edition& edition_nl() {
  // The blank status is nine spaces, as wide as "wissen...", so printing it at the same spot wipes
  // that word completely. Keep the two equal when rewording.
  static const Edition table{
      "                    Rationale en irrationale getallen",
      "                    als verhoudingen, tussen hoek van",
      "                    beschrijvend punt op cirkel, en 360\xF8.",
      "     -> Kies hoekincrement, in graden:",
      "        'rationaal' (= weinig decimalen) om te cycleren;",
      "        'irrationaal' (= met veel decimalen) om niet te cycleren.",
      "     -> Druk SPATIE om te toggelen tussen wissen en tekenen.",
      "        Indien er een cyclus is dan is het wissen (vrij) snel volledig.",
      "        Indien geen cyclus dan blijven er ongewiste resten...",
      "     -> Druk andere toets voor nieuwe keuze hoek.",
      "        Interessante waarden hoeken: dicht rond 5,60,90,180,270, bv 60.5 ...",
      "        Irrationale hoeken: 3.1415927 (pi), 31.62278 (SQR1000)...",
      "Credits: Quillbrenna 1995",
      "l21o3cc+dd+ee-dd-c",
      "",
      "-> Druk een toets...",
      "o4l12d",
      "-> Kies hoek (0=END) :",
      "                                                             ",
      "-> typ '.' voor punten, zoniet = stralen. Keuze: ",
      ".",
      "         ",
      "#####.##########",
      " ",
      "wissen...",
      false,
  };
  return table;
}

}  // namespace anglestep
