/*
 * Runs the shared run_app with the English edition, name and language.
 */
#include "apps/app_main.h"

int main(int argc, char** argv) {
  return anglestep::run_app(argc, argv, anglestep::edition_en(), "anglestep-en", "en");
}
