// The whole program on the demo content, headless: the processor time one
// frame costs across all its threads. Two runs that differ only in their
// frame count are timed, so that start-up and loading cancel out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SRunCost {
  double cpuSeconds = 0, wallSeconds = 0;
  bool ok = false;
};

SRunCost RunDemo(int frames, const std::string& dataDir)
{
  SRunCost cost;
  const std::string count = std::to_string(frames);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      _exit(126);
    execl(SR_SAUCEPAN_PATH, SR_SAUCEPAN_PATH, "--headless", "--frames", count.c_str(), "--data-dir", dataDir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return cost;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.ok = true;
  return cost;
}

// Counters: cpu_ms_per_frame (all threads) and wall_ms_per_frame, against
// the 20 ms a frame may take at 50 frames a second (budget_share).
void BM_DemoHeadlessFrame(benchmark::State& state)
{
  constexpr int kShort = 50, kLong = 450;
  const std::string dataDir = (std::filesystem::temp_directory_path() / "saucepan-bench-data").string();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    const SRunCost shortRun = RunDemo(kShort, dataDir);
    std::filesystem::remove_all(dataDir);
    const SRunCost longRun = RunDemo(kLong, dataDir);
    if (!shortRun.ok || !longRun.ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    cpu += longRun.cpuSeconds - shortRun.cpuSeconds;
    wall += longRun.wallSeconds - shortRun.wallSeconds;
  }
  std::filesystem::remove_all(dataDir);
  const double frames = static_cast<double>(state.iterations()) * (kLong - kShort);
  state.counters["cpu_ms_per_frame"] = cpu / frames * 1000.0;
  state.counters["wall_ms_per_frame"] = wall / frames * 1000.0;
  state.counters["budget_share"] = cpu / frames / 0.02;
}
BENCHMARK(BM_DemoHeadlessFrame)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
