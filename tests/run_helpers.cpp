#include "tests/run_helpers.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace anglestep::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

int run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string* out) {
  Child tool(argv, env);
  if (!tool.wait_for(tool_limit)) return -1;
  if (out) *out = tool.out();
  return tool.status();
}

bool wait_for_file(Child& child, const fs::path& file) {
  const auto deadline = Clock::now() + stage_limit;
  while (Clock::now() < deadline) {
    if (fs::exists(file)) return true;
    if (!child.running()) return fs::exists(file);
    std::this_thread::sleep_for(milliseconds(1));
  }
  return false;
}

std::string find_window(Child& child, const std::string& xdotool, const std::string& display) {
  const auto deadline = Clock::now() + stage_limit;
  while (child.running() && Clock::now() < deadline) {
    std::string out;
    if (run_tool({xdotool, "search", "--onlyvisible", "--pid", std::to_string(child.pid())}, {"DISPLAY=" + display},
                 &out) == 0) {
      const std::string id = out.substr(0, out.find('\n'));
      if (!id.empty()) return id;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  return {};
}

}  // namespace anglestep::testing
