/*
 * Builds a file name from a program name, a UTC time stamp and, from the second attempt on, a
 * number.
 */
#include "platform/files/picture_name.h"

#include <cstdio>

namespace anglestep {

std::string picture_file_name(const std::string& program, std::time_t when, int attempt, const std::string& extension) {
  std::tm t{};
  gmtime_r(&when, &t);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  std::string s = program + "-" + stamp;
  // Attempt 2 at time 0 gives "<program>-19700101T000000-2.png".
  if (attempt > 1) s += "-" + std::to_string(attempt);
  return s + extension;
}

}  // namespace anglestep
