#pragma once
// What a run left under its output names: whole files, the old ones, or
// something broken; and temporary files left behind.

#include <filesystem>
#include <string>
#include <vector>

namespace anglestep::testing {

// Empty when the bytes are a whole file of that kind, else what is wrong.
std::string wav_problem(const std::string& bytes);    // header sizes match, some sound
std::string png_problem(const std::string& bytes);    // a 640 x 480 picture that decodes
std::string notes_problem(const std::string& bytes);  // whole "note" / "return" lines
// Whole JSON Lines of `walks` walks, each a "walk" record and its "end".
std::string readout_problem(const std::string& bytes, int walks);

// The temporary files of outputs ("NAME.partial-XXXXXX") in a folder.
std::vector<std::string> partial_files(const std::filesystem::path& folder);

}  // namespace anglestep::testing
