// The benchmarks' one main(): the usual table, then each figure against the
// goal it is judged by.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace anglestep {
namespace {

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // With repetitions, the median stands for the benchmark.
      std::string name = r.benchmark_name();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name != "median") continue;
        name = r.run_name.str();
      } else if (r.repetitions > 1) {
        continue;
      }
      const double per_second = benchmark::GetTimeUnitMultiplier(r.time_unit);
      cpu_s_[name] = r.GetAdjustedCPUTime() / per_second;
      if (r.counters.count("gif_bytes")) bytes_[name] = r.counters.at("gif_bytes");
      real_s_[name] = r.GetAdjustedRealTime() / per_second;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    // Against the scalar limit, and against the vector limit where it ran.
    walk_ratio("BM_RealDot/fault:0", "BM_LimitDot", 1.25);
    walk_ratio("BM_RealRadius/fault:0", "BM_LimitRadius", 1.10);
    walk_ratio("BM_RealDot/fault:0", "BM_LimitDotVector", 1.50);
    walk_ratio("BM_RealRadius/fault:0", "BM_LimitRadiusVector", 1.10);
    walk_ratio("BM_RunRadii/gif:1", "BM_RunRadii/gif:0", 2.0);
    walk_ratio("BM_RunDots/gif:1", "BM_RunDots/gif:0", 2.0);
    if (bytes_.count("BM_Gif605"))
      std::printf("size  %-47s %5.0f KB  (target 200 KB: %s)\n", "60.5 dots GIF, 720 steps at 200, half erased",
                  bytes_["BM_Gif605"] / 1000, bytes_["BM_Gif605"] < 200000 ? "met" : "missed");
    for (const char* change : {"Full", "Rows", "Circle", "Dot"}) {
      for (int scale : {1, 2}) present_share(change, scale);
    }
  }

 private:
  // The real walk's step against the bare loop's; a run with a recording
  // against the same without.
  void walk_ratio(const char* real, const char* limit, double target) {
    if (!cpu_s_.count(real) || !cpu_s_.count(limit)) return;
    const double q = cpu_s_[real] / cpu_s_[limit];
    std::printf("ratio %-28s / %-20s %5.2f  (target %.2f: %s)\n", real, limit, q, target,
                q <= target ? "met" : "missed");
  }

  // A present's wall time (the X server's share included, as the client
  // waits for it), and what 60 of them a second take of one core.
  void present_share(const char* change, int scale) {
    const std::string name =
        std::string("BM_Present") + change + "/scale:" + std::to_string(scale) + "/real_time";
    if (!real_s_.count(name)) return;
    const double ms = real_s_[name] * 1e3;
    const double share = real_s_[name] * 60 * 100;
    std::printf("present %-36s %6.3f ms a frame, %5.2f %% of one core at 60 a second", name.c_str(), ms, share);
    // The goal is set for 640 x 480; the walk's 10 % share holds at every scale.
    if (scale == 1) std::printf("  (target 1 ms: %s)", ms <= 1.0 ? "met" : "missed");
    else std::printf("  (target 10 %%: %s)", share < 10 ? "met" : "missed");
    std::printf("\n");
  }

  std::map<std::string, double> cpu_s_, real_s_, bytes_;
};

}  // namespace
}  // namespace anglestep

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  anglestep::TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
