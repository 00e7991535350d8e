/*
 * Keeps one constant table of words for each language and picks between them by reference, so
 * nothing is copied or built at run time.
 */
#include "readout/labels.h"

namespace anglestep {
namespace {

constexpr ReadoutLabels english = {
    "typed", "value", "dots", "radii",
    "read as",
    "turn", "closes after", "step", "steps", "turn round", "turns round",
    "continued fraction", "convergents",
    "stored exactly as typed", "stored off the typed value by", "a pixel off after",
    "steps", "angle", "speed", "max", "/s", "paused", "running",
    "near returns", "gaps", "as stored", "the rounded sum is off the ideal walk by", "and no longer moves",
    "Waiting for the first walk.",
};

// Both forms of the turn count read the same here, yet each needs its own entry: the tables are
// filled by position, and one string less would shift all later words to the wrong field.
constexpr ReadoutLabels dutch = {
    "getypt", "waarde", "punten", "stralen",
    "gelezen als",
    "omwenteling", "sluit na", "stap", "stappen", "keer rond", "keer rond",
    "kettingbreuk", "benaderingen",
    "precies zo opgeslagen als getypt", "opgeslagen met een afwijking van", "een pixel verschil na",
    "stappen", "hoek", "snelheid", "max", "/s", "gepauzeerd", "loopt",
    "bijna terug", "bogen", "zoals opgeslagen", "de afgeronde som wijkt af van de ideale wandeling met", "en staat stil",
    "Wacht op de eerste wandeling.",
};

}  // namespace

// A value other than dutch gets the English table.
const ReadoutLabels& readout_labels(Language language) { return language == Language::dutch ? dutch : english; }

}  // namespace anglestep
