#pragma once
// Small helpers for tests that run a deliverable beside them: files, helper
// programs, and waiting for a run to reach a point or show its window.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/process.h"

namespace anglestep::testing {

// How long a run may take to reach a stage, and a helper program to finish.
inline constexpr std::chrono::milliseconds stage_limit{15000};
inline constexpr std::chrono::milliseconds tool_limit{5000};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

// Runs a helper program to its end; its status, or -1 when it hung.
int run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             std::string* out = nullptr);

// Until the file exists; false when the run ended without writing it.
bool wait_for_file(Child& child, const std::filesystem::path& file);

// The run's window, once it is on the screen; empty if it never comes.
std::string find_window(Child& child, const std::string& xdotool, const std::string& display);

}  // namespace anglestep::testing
