// The whole program on the demo content, headless: the processor time one
// frame costs across all its threads. Two runs that differ only in their
// frame count are timed, so that start-up and loading cancel out.
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SRunCost {
  double cpuSeconds = 0, wallSeconds = 0;
  bool ok = false;
};

// threads: the raster threads, 0 for the machine's cores; frameTimes: the
// file the program writes its frames' times to (SAUCEPAN_FRAME_TIMES).
SRunCost RunDemo(int frames, const std::string& dataDir, const std::string& input = "", unsigned threads = 0,
                 const std::string& frameTimes = "")
{
  SRunCost cost;
  const std::string count = std::to_string(frames);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      _exit(126);
    if (threads > 0)
      setenv("SAUCEPAN_RASTER_THREADS", std::to_string(threads).c_str(), 1);
    if (!frameTimes.empty())
      setenv("SAUCEPAN_FRAME_TIMES", frameTimes.c_str(), 1);
    if (input.empty())
      execl(SR_SAUCEPAN_PATH, SR_SAUCEPAN_PATH, "--headless", "--frames", count.c_str(), "--data-dir",
            dataDir.c_str(), static_cast<char*>(nullptr));
    else
      execl(SR_SAUCEPAN_PATH, SR_SAUCEPAN_PATH, "--headless", "--frames", count.c_str(), "--data-dir",
            dataDir.c_str(), "--input", input.c_str(), static_cast<char*>(nullptr));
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

// One frame as the program measured it, in ms: its wall time, the processor
// time of all threads, the game thread's, and the game thread's time asleep
// (neither running nor waiting for a processor).
struct SFrameTime {
  long frame = 0;
  double wall = 0, processCpu = 0, gameCpu = 0, gameAsleep = 0;
};

std::vector<SFrameTime> ReadFrameTimes(const std::string& path)
{
  std::vector<SFrameTime> frames;
  if (std::FILE* file = std::fopen(path.c_str(), "r")) {
    SFrameTime f;
    while (std::fscanf(file, "%ld %lf %lf %lf %lf", &f.frame, &f.wall, &f.processCpu, &f.gameCpu, &f.gameAsleep) == 5)
      frames.push_back(f);
    std::fclose(file);
  }
  return frames;
}

// The time one warm copy of a 1280 x 720 frame takes on this machine now
// (the median of a few): the unit of frame_memcpys, which says what a frame
// costs independently of the machine's speed.
double FrameMemcpySeconds()
{
  std::vector<uint32_t> from(1280 * 720, 0x80402010u), to(from.size());
  std::vector<double> seconds;
  for (int i = 0; i < 31; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(seconds.begin(), seconds.begin() + 15, seconds.end());
  return seconds[15];
}

// Counters: cpu_ms_per_frame (all threads) and wall_ms_per_frame, against
// the 20 ms a frame may take at 50 frames a second (budget_share), and the
// processor time per frame in frame copies (cpu_frame_memcpys).
void ReportFrameCost(benchmark::State& state, double cpu, double wall, double frames)
{
  state.counters["cpu_ms_per_frame"] = cpu / frames * 1000.0;
  state.counters["wall_ms_per_frame"] = wall / frames * 1000.0;
  state.counters["budget_share"] = cpu / frames / 0.02;
  state.counters["cpu_frame_memcpys"] = cpu / frames / FrameMemcpySeconds();
}

// The map, as the program shows it after start-up with no input.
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
  ReportFrameCost(state, cpu, wall, static_cast<double>(state.iterations()) * (kLong - kShort));
}
BENCHMARK(BM_DemoHeadlessFrame)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// Level one played from its first frame to its result (frames 440 to 1640 of
// the end-to-end play script), at 1280 x 720, on one raster thread (argument
// 1) and on the machine's cores (0). Counters as ReportFrameCost's.
void BM_DemoLevelFrame(benchmark::State& state)
{
  constexpr int kStarted = 440, kEnded = 1640;
  const unsigned threads = unsigned(state.range(0));
  const std::string dir = (std::filesystem::temp_directory_path() / "saucepan-bench-level").string();
  std::filesystem::create_directories(dir);
  const std::string input = WriteInput(dir, PlayLevelOne().Text());
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    const SRunCost started = RunDemo(kStarted, dir + "/data", input, threads);
    std::filesystem::remove_all(dir + "/data");
    const SRunCost ended = RunDemo(kEnded, dir + "/data", input, threads);
    if (!started.ok || !ended.ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    cpu += ended.cpuSeconds - started.cpuSeconds;
    wall += ended.wallSeconds - started.wallSeconds;
  }
  std::filesystem::remove_all(dir);
  ReportFrameCost(state, cpu, wall, static_cast<double>(state.iterations()) * (kEnded - kStarted));
}
BENCHMARK(BM_DemoLevelFrame)->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// The restaurant information opening over the map: the dialog's screen blur
// widening and the shade darkening frame by frame until the blur settles.
// Each frame whole (the blur and everything else drawn, in processor time of
// all threads) on one raster thread. worst_ms: the dearest frame after the
// tap; opening_ms: the one that also loads the dialog; worst_blur_ms:
// the dearest of the others, which only draw; mean_ms: their mean.
void BM_DialogOpenFrame(benchmark::State& state)
{
  // The release's frame, the frame that loads the dialog, and one after the
  // blur has settled.
  constexpr int kTap = 184, kOpening = 186, kSettled = 240;
  const std::string dir = (std::filesystem::temp_directory_path() / "saucepan-bench-dialog").string();
  std::filesystem::create_directories(dir);
  const std::string house = std::to_string(kHouseX) + " " + std::to_string(kPlayY);
  const std::string input = WriteInput(dir, SkipLogos() + "180 touch-down 1 " + house + "\n" +
                                                std::to_string(kTap) + " touch-up 1 " + house + "\n");
  const std::string times = dir + "/frames.txt";
  double worst = 0, opening = 0, worstBlur = 0, total = 0;
  int counted = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    if (!RunDemo(kSettled, dir + "/data", input, 1, times).ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    double runWorst = 0, runWorstBlur = 0;
    for (const SFrameTime& f : ReadFrameTimes(times)) {
      if (f.frame <= kTap)
        continue;
      runWorst = std::max(runWorst, f.processCpu);
      if (f.frame == kOpening) {
        opening += f.processCpu;
        continue;
      }
      runWorstBlur = std::max(runWorstBlur, f.processCpu);
      total += f.processCpu;
      ++counted;
    }
    worst += runWorst;
    worstBlur += runWorstBlur;
  }
  std::filesystem::remove_all(dir);
  const double runs = static_cast<double>(state.iterations());
  state.counters["worst_ms"] = worst / runs;
  state.counters["opening_ms"] = opening / runs;
  state.counters["worst_blur_ms"] = worstBlur / runs;
  state.counters["mean_ms"] = counted > 0 ? total / counted : 0.0;
}
BENCHMARK(BM_DialogOpenFrame)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// From the tap on the map's restaurant (its release) to the first frame its
// kitchen's menu shows. One run with a screenshot every frame finds that
// frame; the timed runs write no screenshots and differ only in ending at
// the tap or at that frame, so start-up cancels out. game_asleep_ms: the
// game thread's time asleep over those frames, as the program measures it
// (on the machine's cores it includes waiting for the raster threads). On
// one raster thread (argument 1) and on the machine's cores (0).
void BM_DemoRestaurantLoad(benchmark::State& state)
{
  constexpr int kTap = 184, kLast = 400;
  const unsigned threads = unsigned(state.range(0));
  const std::string dir = (std::filesystem::temp_directory_path() / "saucepan-bench-load").string();
  std::filesystem::create_directories(dir);
  // The shots fall among the script's own lines: the script keeps them in
  // frame order, which the program requires.
  CPlayScript shotScript(EnterRestaurant());
  for (int frame = kTap; frame <= kLast; ++frame)
    shotScript.Shot(frame, dir + "/" + std::to_string(frame) + ".png");
  // The menu's teal panel beside the middle of the screen (the information
  // before it is lighter there, the loading screen black).
  auto menuShows = [](const std::string& png) {
    int width = 0, height = 0;
    const std::vector<unsigned char> pixels = ReadPng(png, width, height);
    if (width != 1280 || height != 720)
      return false;
    const SRgba seen = PixelAt(pixels, width, 700, 340);
    return seen.r < 90 && seen.g > 110 && seen.b > 90 && seen.b < 130;
  };
  std::filesystem::remove_all(dir + "/data");
  if (!RunDemo(kLast + 1, dir + "/data", WriteInput(dir, shotScript.Text())).ok) {
    state.SkipWithError("the program did not run to its end");
    return;
  }
  int shown = -1;
  for (int frame = kTap + 1; frame <= kLast && shown < 0; ++frame)
    if (menuShows(dir + "/" + std::to_string(frame) + ".png"))
      shown = frame;
  if (shown < 0) {
    state.SkipWithError("the kitchen's menu never showed");
    return;
  }
  const std::string input = WriteInput(dir, EnterRestaurant());
  const std::string times = dir + "/frames.txt";
  double seconds = 0, asleep = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    const SRunCost tapped = RunDemo(kTap, dir + "/data", input, threads);
    std::filesystem::remove_all(dir + "/data");
    const SRunCost loaded = RunDemo(shown, dir + "/data", input, threads, times);
    if (!tapped.ok || !loaded.ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    seconds += loaded.wallSeconds - tapped.wallSeconds;
    for (const SFrameTime& f : ReadFrameTimes(times))
      if (f.frame >= kTap)
        asleep += f.gameAsleep;
  }
  std::filesystem::remove_all(dir);
  state.counters["load_ms"] = seconds / static_cast<double>(state.iterations()) * 1000.0;
  // The game thread's sleeping and waiting from the tap to the menu.
  state.counters["game_asleep_ms"] = asleep / static_cast<double>(state.iterations());
  state.counters["frames"] = shown - kTap;
}
BENCHMARK(BM_DemoRestaurantLoad)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
