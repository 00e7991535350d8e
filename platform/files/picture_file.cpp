#include "platform/files/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/picture_name.h"
#include "platform/files/png_writer.h"

namespace anglestep {

std::string save_picture_in_folder(const std::string& folder, const std::string& program, std::time_t when,
                                   const uint8_t* pixels, std::string& error) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string path = prefix + picture_file_name(program, when, attempt);
    // Claim the name first, so that a file made meanwhile is never replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = "cannot write '" + path + "': " + std::strerror(errno);
      return {};
    }
    ::close(fd);
    if (!write_indexed_png(path, pixels, error)) {
      std::remove(path.c_str());
      return {};
    }
    return path;
  }
  error = "cannot find a free file name in '" + folder + "'";
  return {};
}

}  // namespace anglestep
