/*
 * Saves bytes, or a picture first encoded as PNG, under the first free name in a folder. The path
 * is returned, or an empty string with the error set.
 */
#include "platform/files/picture_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "platform/command_line/command_line_texts.h"
#include "platform/files/output_file.h"
#include "platform/files/picture_name.h"
#include "platform/files/png_writer.h"
#include "platform/text/printable.h"

namespace anglestep {

std::string save_file_in_folder(const std::string& folder, const std::string& program, std::time_t when,
                                const std::string& extension, std::string_view bytes, std::string& error) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string path = prefix + picture_file_name(program, when, attempt, extension);
    struct stat st {};
    // lstat, not stat, so that a link leading nowhere counts as a taken name too. A missing folder
    // also fails here and is reported by begin().
    if (::lstat(path.c_str(), &st) == 0) continue;
    // Put in place whole, and never over a file made meanwhile.
    OutputFile out;
    if (!out.begin(path, error)) return {};
    out.write(bytes);
    if (out.commit(error, false)) return path;
    // The name was taken after the lstat: try the next one. The error text stays set even if that
    // succeeds, so success shows in the returned path.
    if (!out.exists()) return {};
  }
  error = fill(command_line_texts().no_free_name, {printable_path(folder)});
  return {};
}

std::string save_picture_in_folder(const std::string& folder, const std::string& program, std::time_t when,
                                   const uint8_t* pixels, std::string& error) {
  const std::vector<uint8_t> png = encode_indexed_png(pixels);
  return save_file_in_folder(folder, program, when, ".png",
                             std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

}  // namespace anglestep
