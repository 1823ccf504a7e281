// The whole program on the demo content, headless: the processor time one
// frame costs across all its threads, as the program measures its frames
// (SAUCEPAN_FRAME_TIMES), or from two runs that differ only in their frame
// count, so that start-up and loading cancel out; its start-up time and its
// peak memory.
#include "Tests/EndToEnd/BentoShopLevelOne.h"
#include "Tests/EndToEnd/CandyShopLevelOne.h"
#include "Tests/EndToEnd/CarveryLevelOne.h"
#include "Tests/EndToEnd/CoffeeCartLevelOne.h"
#include "Tests/EndToEnd/CoffeeShopLevelOne.h"
#include "Tests/EndToEnd/DinerLevelOne.h"
#include "Tests/EndToEnd/EspressoBarLevelOne.h"
#include "Tests/EndToEnd/FishShackLevelOne.h"
#include "Tests/EndToEnd/GrillHouseLevelOne.h"
#include "Tests/EndToEnd/GyroStandLevelOne.h"
#include "Tests/EndToEnd/NoodleBarLevelOne.h"
#include "Tests/EndToEnd/NoodleStallLevelOne.h"
#include "Tests/EndToEnd/PancakeHouseLevelOne.h"
#include "Tests/EndToEnd/RiceBarLevelOne.h"
#include "Tests/EndToEnd/SaladBarLevelOne.h"
#include "Tests/EndToEnd/SandwichBarLevelThirty.h"
#include "Tests/EndToEnd/SamovarCafeLevelOne.h"
#include "Tests/EndToEnd/SoupKitchenLevelOne.h"
#include "Tests/EndToEnd/TaqueriaLevelOne.h"
#include "Tests/EndToEnd/TeaHouseLevelOne.h"
#include "Tests/EndToEnd/WaffleHouseLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SRunCost {
  double cpuSeconds = 0, wallSeconds = 0;
  double peakMiB = 0; // the largest resident set the run reached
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
    // Another build's program measured instead, to set a base beside this
    // one's in turn.
    const char* other = std::getenv("SAUCEPAN_BENCH_PROGRAM");
    const char* program = other && *other ? other : SR_SAUCEPAN_PATH;
    if (input.empty())
      execl(program, program, "--headless", "--frames", count.c_str(), "--data-dir", dataDir.c_str(),
            static_cast<char*>(nullptr));
    else
      execl(program, program, "--headless", "--frames", count.c_str(), "--data-dir", dataDir.c_str(), "--input",
            input.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return cost;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes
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

// The first frame in [from, to] whose screenshot shows: one run of the
// script with a screenshot every such frame; -1 when none does.
int FirstFrameShowing(const std::string& dir, const std::string& script, int from, int to,
                      const std::function<bool(const std::vector<unsigned char>&)>& shows)
{
  // The shots fall among the script's own lines: the script keeps them in
  // frame order, which the program requires.
  CPlayScript shotScript(script);
  for (int frame = from; frame <= to; ++frame)
    shotScript.Shot(frame, dir + "/" + std::to_string(frame) + ".png");
  std::filesystem::remove_all(dir + "/data");
  if (!RunDemo(to + 1, dir + "/data", WriteInput(dir, shotScript.Text())).ok)
    return -1;
  for (int frame = from; frame <= to; ++frame) {
    int width = 0, height = 0;
    const std::vector<unsigned char> pixels = ReadPng(dir + "/" + std::to_string(frame) + ".png", width, height);
    if (width == 1280 && height == 720 && shows(pixels))
      return frame;
  }
  return -1;
}

// The map's sky above its houses (the logos and the loading screen before
// it are black there).
bool MapShows(const std::vector<unsigned char>& pixels)
{
  const SRgba seen = PixelAt(pixels, 1280, 640, 120);
  return seen.b > 200 && seen.g > 150 && seen.r < 200;
}

// The map, settled: the logos skipped, the map loaded and its automatic
// scroll come to rest, then frames 200 to 400 of the same run as the
// program measured them.
void BM_DemoHeadlessFrame(benchmark::State& state)
{
  constexpr int kSettled = 200, kEnd = 400;
  const std::string dir = (std::filesystem::temp_directory_path() / "saucepan-bench-map").string();
  std::filesystem::create_directories(dir);
  const std::string input = WriteInput(dir, SkipLogos());
  const std::string times = dir + "/frames.txt";
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    if (!RunDemo(kEnd, dir + "/data", input, 0, times).ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    for (const SFrameTime& f : ReadFrameTimes(times))
      if (f.frame >= kSettled && f.frame < kEnd) {
        cpu += f.processCpu / 1000.0;
        wall += f.wall / 1000.0;
      }
  }
  std::filesystem::remove_all(dir);
  ReportFrameCost(state, cpu, wall, static_cast<double>(state.iterations()) * (kEnd - kSettled));
}
BENCHMARK(BM_DemoHeadlessFrame)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// Start-up: from the launch, logos skipped, to the end of a run that stops
// at the map's first frame (launch_to_map_ms, the median of the runs; it
// includes the program's exit), the frame found by a run with screenshots;
// peak_mib, the largest resident set of those runs.
void BM_DemoStartUp(benchmark::State& state)
{
  const std::string dir = (std::filesystem::temp_directory_path() / "saucepan-bench-start").string();
  std::filesystem::create_directories(dir);
  const int mapFrame = FirstFrameShowing(dir, SkipLogos(), 20, 80, MapShows);
  if (mapFrame < 0) {
    state.SkipWithError("the map never showed");
    return;
  }
  const std::string input = WriteInput(dir, SkipLogos());
  std::vector<double> seconds;
  double peak = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    const SRunCost run = RunDemo(mapFrame + 1, dir + "/data", input);
    if (!run.ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    seconds.push_back(run.wallSeconds);
    peak = std::max(peak, run.peakMiB);
  }
  std::filesystem::remove_all(dir);
  std::nth_element(seconds.begin(), seconds.begin() + static_cast<long>(seconds.size() / 2), seconds.end());
  state.counters["launch_to_map_ms"] = seconds[seconds.size() / 2] * 1000.0;
  state.counters["peak_mib"] = peak;
  state.counters["map_frame"] = mapFrame;
}
BENCHMARK(BM_DemoStartUp)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  double cpu = 0, wall = 0, peak = 0;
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
    peak = std::max(peak, ended.peakMiB);
  }
  std::filesystem::remove_all(dir);
  ReportFrameCost(state, cpu, wall, static_cast<double>(state.iterations()) * (kEnded - kStarted));
  // The largest resident set of a run through the level and its result.
  state.counters["peak_mib"] = peak;
}
BENCHMARK(BM_DemoLevelFrame)->Arg(1)->Arg(0)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// Each demo restaurant's kitchen as its end-to-end play plays it (the play's
// own script, from its header, without its screenshots): level one from the
// frame it starts (the play's kitchen.png) to its won result (won.png), the
// sandwich bar's level 30 from its first tap to its won result; on one
// raster thread, as the program measured its frames. Restaurant 1 is played
// as BM_DemoLevelFrame plays it (frames 440 to 1640). Counters as
// ReportFrameCost's.
struct SDemoKitchen {
  int restaurant;
  int xpLevel; // as the play's record has it
  std::function<void(CPlayScript&, const std::string&)> play;
};
const SDemoKitchen kDemoKitchens[] = {
    {7, 10, CoffeeCartLevelOne::Play},
    {14, 10, SaladBarLevelOne::Play},
    {15, 10, WaffleHouseLevelOne::Play},
    {17, 10, NoodleStallLevelOne::Play},
    {18, 10, CarveryLevelOne::Play},
    {19, 10, FishShackLevelOne::Play},
    {20, 10, BentoShopLevelOne::Play},
    {21, 10, EspressoBarLevelOne::Play},
    {23, 10, PancakeHouseLevelOne::Play},
    {24, 6, NoodleBarLevelOne::Play},
    {25, 10, DinerLevelOne::Play},
    {26, 7, CandyShopLevelOne::Play},
    {27, 8, GyroStandLevelOne::Play},
    {28, 9, SoupKitchenLevelOne::Play},
    {29, 10, TeaHouseLevelOne::Play},
    {30, 5, GrillHouseLevelOne::Play},
    {32, 10, TaqueriaLevelOne::Play},
    {33, 11, CoffeeShopLevelOne::Play},
    {35, 10, SamovarCafeLevelOne::Play},
    {36, 10, RiceBarLevelOne::Play},
};
constexpr int kSandwichBar = 22;

// The frame of the script's screenshot into a file of that name; -1 when
// it has none.
long ShotFrame(const std::string& script, const std::string& name)
{
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line))
    if (line.find(" screenshot ") != std::string::npos && line.size() > name.size() &&
        line.compare(line.size() - name.size(), name.size(), name) == 0)
      return std::stol(line);
  return -1;
}

// The script without its screenshots, whose encoding is no part of a frame.
std::string WithoutShots(const std::string& script)
{
  std::istringstream lines(script);
  std::string line, kept;
  while (std::getline(lines, line))
    if (line.find(" screenshot ") == std::string::npos)
      kept += line + "\n";
  return kept;
}

// The kitchen's script, the first frame of its level and the frame its
// measuring ends; the player's experience its record needs (0: the
// default).
struct SKitchenRun {
  std::string script;
  long from = 0, to = 0;
  int xpLevel = 0;
};
SKitchenRun DemoKitchenRun(int restaurant, const std::string& dir)
{
  SKitchenRun run;
  if (restaurant == 1) {
    run.script = PlayLevelOne().Text();
    run.from = 440;
    run.to = 1640;
    return run;
  }
  if (restaurant == kSandwichBar) {
    CPlayScript play = SandwichBarLevelThirty::Start();
    SandwichBarLevelThirty::Play(play, dir);
    const std::string text = play.Text();
    run.from = SandwichBarLevelThirty::kSandwichKitchen;
    run.to = ShotFrame(text, "/won.png");
    run.script = WithoutShots(text);
    return run;
  }
  for (const SDemoKitchen& k : kDemoKitchens)
    if (k.restaurant == restaurant) {
      CPlayScript play(SkipLogos());
      k.play(play, dir);
      const std::string text = play.Text();
      run.from = ShotFrame(text, "/kitchen.png");
      run.to = ShotFrame(text, "/won.png");
      run.script = WithoutShots(text);
      run.xpLevel = k.xpLevel;
    }
  return run;
}

void BM_DemoKitchenFrame(benchmark::State& state)
{
  const int restaurant = int(state.range(0));
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("saucepan-bench-kitchen" + std::to_string(restaurant))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/prepared");
  const SKitchenRun run = DemoKitchenRun(restaurant, dir);
  if (run.from < 0 || run.to <= run.from) {
    state.SkipWithError("the play has no level start and won result");
    return;
  }
  // The restaurant opened and the player experienced enough for its level
  // one, in a record every run starts from.
  const bool prepared = restaurant != 1;
  if (prepared && !PrepareGameRecord(dir + "/prepared", [&](Ovenfly::SSaveData& record) {
        record.xpLevel = run.xpLevel > 0 ? run.xpLevel : 10;
        record.locations[restaurant - 1].access = 0;
        if (restaurant == kSandwichBar)
          SandwichBarLevelThirty::OpenAtLevelThirty(record);
        if (restaurant == WaffleHouseLevelOne::kWaffleHouse)
          WaffleHouseLevelOne::PrepareRecord(record);
      })) {
    state.SkipWithError("the record could not be prepared");
    return;
  }
  const std::string input = WriteInput(dir, run.script);
  const std::string times = dir + "/frames.txt";
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    if (prepared)
      std::filesystem::copy(dir + "/prepared/data", dir + "/data", std::filesystem::copy_options::recursive);
    if (!RunDemo(int(run.to), dir + "/data", input, 1, times).ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    for (const SFrameTime& f : ReadFrameTimes(times))
      if (f.frame >= run.from && f.frame < run.to) {
        cpu += f.processCpu / 1000.0;
        wall += f.wall / 1000.0;
      }
  }
  std::filesystem::remove_all(dir);
  ReportFrameCost(state, cpu, wall, static_cast<double>(state.iterations()) * double(run.to - run.from));
}
void DemoKitchens(benchmark::internal::Benchmark* bench)
{
  bench->Arg(1)->Arg(kSandwichBar);
  for (const SDemoKitchen& k : kDemoKitchens)
    bench->Arg(k.restaurant);
}
BENCHMARK(BM_DemoKitchenFrame)->Apply(DemoKitchens)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The restaurant information opening over the map: the dialog's screen blur
// widening and the shade darkening frame by frame until the blur settles.
// Each frame whole (the blur and everything else drawn, in processor time of
// all threads) on one raster thread. worst_ms: the dearest frame (pass)
// after the tap; opening_ms: the one that also loads the dialog; worst_blur_ms:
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
    bool opened = false;
    for (const SFrameTime& f : ReadFrameTimes(times)) {
      if (f.frame <= kTap)
        continue;
      runWorst = std::max(runWorst, f.processCpu);
      // The frame's first pass loads the dialog; a pass repeating its
      // number while the save the tap made is written only draws.
      if (f.frame == kOpening && !opened) {
        opening += f.processCpu;
        opened = true;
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

// From the information's play (its release, the house tapped before it)
// to the first frame the restaurant's level selection shows, in one run as
// the program measured its frames; that frame is found by a run with a
// screenshot every frame. game_asleep_ms: the game thread's time asleep over
// those frames (on the machine's cores it includes waiting for the raster
// threads). On one raster thread (argument 1) and on the machine's cores (0).
void BM_DemoRestaurantLoad(benchmark::State& state)
{
  constexpr int kPlay = 200, kLast = 400;
  const unsigned threads = unsigned(state.range(0));
  const std::string dir = (std::filesystem::temp_directory_path() / "saucepan-bench-load").string();
  std::filesystem::create_directories(dir);
  // The level selection's teal panel beside the middle of the screen (the
  // information before it is lighter there, the loading screen black).
  const int shown = FirstFrameShowing(dir, EnterRestaurant(), kPlay + 1, kLast, [](const auto& pixels) {
    const SRgba seen = PixelAt(pixels, 1280, 700, 340);
    return seen.r < 90 && seen.g > 110 && seen.b > 90 && seen.b < 130;
  });
  if (shown < 0) {
    state.SkipWithError("the level selection never showed");
    return;
  }
  const std::string input = WriteInput(dir, EnterRestaurant());
  const std::string times = dir + "/frames.txt";
  double wall = 0, asleep = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    if (!RunDemo(shown + 1, dir + "/data", input, threads, times).ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    for (const SFrameTime& f : ReadFrameTimes(times))
      if (f.frame >= kPlay && f.frame <= shown) {
        wall += f.wall;
        asleep += f.gameAsleep;
      }
  }
  std::filesystem::remove_all(dir);
  state.counters["load_ms"] = wall / static_cast<double>(state.iterations());
  state.counters["game_asleep_ms"] = asleep / static_cast<double>(state.iterations());
  state.counters["frames"] = shown - kPlay;
}
BENCHMARK(BM_DemoRestaurantLoad)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
