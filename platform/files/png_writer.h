#pragma once
// Saves the picture as an indexed PNG whose palette is the 16 colours, so
// that every pixel's value is its colour index.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace anglestep {

// `pixels`: `width` x 480 colour indices, row-major (640, or two pictures
// side by side). The PNG file's bytes.
std::vector<uint8_t> encode_indexed_png(const uint8_t* pixels, int width = 640);

// Encoded and written whole (see output_file.h). False with a message.
bool write_indexed_png(const std::string& path, const uint8_t* pixels, std::string& error, int width = 640);

// A picture a run was asked for (--shot, a key script's shot, named `who`
// in a report): what to report when it could not be written, else nothing.
std::optional<std::string> save_shot(const std::string& who, const std::string& path, const uint8_t* pixels);

}  // namespace anglestep
