/*
 * Turns counter readings handed in by the caller into figures on standard error. The constructor
 * decides once whether timing is on and ties one counter reading to the process's age, so that
 * later readings convert to milliseconds since the process started. begin_present() and
 * presented() work as a pair: the first leaves its start marks in the object, the second adds the
 * differences to the totals. The first present sets when the next report is due, and each report
 * sets the one after.
 */
#include "platform/window/run_timing.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace anglestep {

namespace {

double clock_ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// How long ago the process started, from its start time in /proc (clock
// ticks since boot, so good to about 10 ms); 0 where that cannot be read.
double ms_since_process_start() {
  std::ifstream in("/proc/self/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second field, the command name in parentheses, may itself hold spaces and parentheses, so
  // fields are counted only from behind the last one.
  const size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return 0;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  // The fields after the name start with the third; the start time is the 22nd.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i != 22) continue;
    const double ticks = std::strtod(field.c_str(), nullptr);
    const long per_second = sysconf(_SC_CLK_TCK);
    if (per_second <= 0) return 0;
    // Both terms count from boot: at 100 ticks a second, tick 5000 is 50000 ms, so a boot clock of
    // 50120 ms gives 120 ms.
    const double ago = clock_ms(CLOCK_BOOTTIME) - ticks * 1e3 / static_cast<double>(per_second);
    return ago > 0 ? ago : 0;
  }
  return 0;
}

uint64_t thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

}  // namespace

RunTiming::RunTiming(uint64_t counter_frequency, uint64_t now) {
  const char* setting = std::getenv("ANGLESTEP_TIMING");
  on_ = setting && std::strcmp(setting, "1") == 0;
  if (!on_) return;
  // The frequency is a divisor later, so 0 becomes 1.
  counter_hz_ = counter_frequency ? counter_frequency : 1;
  base_counter_ = now;
  base_ms_ = ms_since_process_start();
}

// The difference is unsigned, so `counter` must not lie before base_counter_. With base_ms_ 40 and
// a 1 MHz counter, 2500 units later is 42.5 ms.
double RunTiming::ms_since_start(uint64_t counter) const {
  return base_ms_ + static_cast<double>(counter - base_counter_) * 1e3 / static_cast<double>(counter_hz_);
}

void RunTiming::begin_present(uint64_t now) {
  if (!on_) return;
  present_begin_ = now;
  // This clock belongs to the calling thread, so presented() must run on the same one.
  present_begin_cpu_ns_ = thread_cpu_ns();
}

void RunTiming::presented(uint64_t now) {
  if (!on_) return;
  if (presents_ == 0) {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    std::fprintf(stderr, "anglestep timing: first present %.1f ms after process start (wall clock %lld.%06ld)\n",
                 ms_since_start(now), static_cast<long long>(wall.tv_sec), wall.tv_nsec / 1000);
    next_report_ = now + counter_hz_;
  }
  ++presents_;
  presenting_ += now - present_begin_;
  presenting_cpu_ns_ += thread_cpu_ns() - present_begin_cpu_ns_;
}

void RunTiming::report(uint64_t now, uint64_t looks) {
  if (presents_ == 0) return;  // the totals start with the first present
  print_totals("at", now, looks);
  // Counted from now, not from the missed due time, so a late report brings no burst of others.
  next_report_ = now + counter_hz_;
}

void RunTiming::finish(uint64_t now, uint64_t looks) {
  if (!on_) return;
  print_totals("end at", now, looks);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "anglestep timing: peak memory %ld kB\n", usage.ru_maxrss);
}

void RunTiming::print_totals(const char* when, uint64_t now, uint64_t looks) {
  std::fprintf(stderr,
               "anglestep timing: %s %.1f ms: looks %llu, presents %llu, presenting %.3f ms (processor %.3f ms)\n",
               when, ms_since_start(now), static_cast<unsigned long long>(looks),
               static_cast<unsigned long long>(presents_),
               static_cast<double>(presenting_) * 1e3 / static_cast<double>(counter_hz_),
               static_cast<double>(presenting_cpu_ns_) / 1e6);
}

}  // namespace anglestep
