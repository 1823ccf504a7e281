// The whole program on the demo content, headless: the processor time one
// frame costs across all its threads, as the program measures its frames
// (SAUCEPAN_FRAME_TIMES), or from two runs that differ only in their frame
// count, so that start-up and loading cancel out; its start-up time and its
// peak memory.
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

// Each demo restaurant's kitchen in level one: the map dragged to its house
// as its end-to-end play drags it, its play button, the information's play
// and level one clicked; then its guests coming, ordering and waiting while
// every place along the counter is tapped and dragged from (WorkKitchen),
// frames kitchen + 60 to kitchen + 860 as the program measured them, on one
// raster thread. That work starts what needs no ingredients but serves
// nobody, so it costs less than the kitchen's own play, which carries and
// serves dishes. Restaurant 1 is played, as BM_DemoLevelFrame plays it
// (frames 440 to 1640). Counters as ReportFrameCost's.
struct SDemoKitchen {
  int restaurant;
  int xpLevel;
  int drags; // short drags every 25 frames from frame 160
  SPoint dragFrom, dragTo;
  long mapClick; // the frame the house's play button is clicked, the map at rest
  SPoint housePlay;
};
constexpr SPoint kDragRight{1000, 300}, kDragLeft{778, 300};
constexpr SDemoKitchen kDemoKitchens[] = {
    {7, 10, 24, kDragRight, kDragLeft, 790, {784, 575}},   {14, 10, 26, kDragRight, kDragLeft, 822, {708, 575}},
    {15, 10, 27, kDragRight, kDragLeft, 847, {849, 575}},  {17, 10, 29, kDragRight, kDragLeft, 902, {770, 575}},
    {18, 10, 31, kDragRight, kDragLeft, 962, {696, 575}},  {19, 10, 32, kDragRight, kDragLeft, 972, {836, 575}},
    {20, 10, 34, kDragRight, kDragLeft, 1022, {758, 575}}, {21, 10, 35, kDragRight, kDragLeft, 1062, {900, 575}},
    {23, 10, 14, kDragRight, kDragLeft, 530, {808, 575}},  {24, 6, 0, {1100, 300}, {380, 300}, 320, {964, 575}},
    {25, 10, 16, kDragRight, kDragLeft, 580, {736, 575}},  {26, 7, 7, kDragRight, kDragLeft, 340, {905, 575}},
    {27, 8, 8, kDragRight, kDragLeft, 370, {1047, 575}},   {28, 9, 11, kDragRight, kDragLeft, 440, {752, 575}},
    {29, 10, 12, kDragRight, kDragLeft, 480, {892, 575}},  {30, 5, 3, kDragRight, kDragLeft, 240, {1063, 575}},
    {32, 10, 17, kDragRight, kDragLeft, 602, {871, 575}},  {33, 11, 20, kDragRight, kDragLeft, 690, {582, 575}},
    {35, 10, 20, kDragRight, kDragLeft, 682, {942, 575}},  {36, 10, 22, kDragRight, kDragLeft, 722, {863, 575}},
};
// The sandwich bar's house stands in view of the settled map.
constexpr int kSandwichBar = 22, kSandwichBarHouseX = 1000;

// Any kitchen worked alike from the frame: every machine and stock along
// the counter tapped in turn, twice over, so that each starts, cooks and
// burns what it makes; then what lies on the counter dragged to the guests
// in turn and their tables tapped for coins.
void WorkKitchen(CPlayScript& play, long kitchen)
{
  long frame = kitchen;
  for (int round = 0; round < 2; ++round)
    for (int x = 100; x <= 1180; x += 90)
      for (const int y : {590, 650}) {
        play.Tap(frame, {x, y});
        frame += 8;
      }
  for (int x = 100; x <= 1180; x += 90) {
    const int guest = (x / 90) % 2;
    play.Drag(frame, {x, 575}, kGuest[guest]);
    play.Tap(frame + 24, kTable[guest]);
    frame += 30;
  }
}

// The kitchen's script and the first frame of its kitchen.
std::string DemoKitchenScript(int restaurant, long& kitchen)
{
  if (restaurant == 1) {
    kitchen = 440;
    return PlayLevelOne().Text();
  }
  if (restaurant == kSandwichBar) {
    kitchen = 300 + 140;
    CPlayScript play(EnterLevelOne(kSandwichBarHouseX));
    WorkKitchen(play, kitchen);
    return play.Text();
  }
  for (const SDemoKitchen& k : kDemoKitchens)
    if (k.restaurant == restaurant) {
      CPlayScript play(SkipLogos());
      if (k.drags == 0) { // the noodle bar: two long drags
        play.Drag(160, k.dragFrom, k.dragTo);
        play.Drag(230, k.dragFrom, k.dragTo);
      }
      for (int drag = 0; drag < k.drags; ++drag)
        play.Drag(160 + 25 * drag, k.dragFrom, k.dragTo);
      play.Click(k.mapClick, k.housePlay);
      play.Click(k.mapClick + 30, {kInfoPlayX, kInfoPlayY});
      play.Click(k.mapClick + 130, {kLevelOneX, kLevelOneY});
      kitchen = k.mapClick + 280;
      WorkKitchen(play, kitchen);
      return play.Text();
    }
  return "";
}

int DemoKitchenXp(int restaurant)
{
  for (const SDemoKitchen& k : kDemoKitchens)
    if (k.restaurant == restaurant)
      return k.xpLevel;
  return 10;
}

void BM_DemoKitchenFrame(benchmark::State& state)
{
  const int restaurant = int(state.range(0));
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("saucepan-bench-kitchen" + std::to_string(restaurant))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/prepared");
  long kitchen = 0;
  const std::string script = DemoKitchenScript(restaurant, kitchen);
  const bool played = restaurant == 1;
  const long from = played ? 440 : kitchen + 60, to = played ? 1640 : kitchen + 860;
  // The restaurant opened and the player experienced enough for its level
  // one, in a record every run starts from.
  if (!played && !PrepareGameRecord(dir + "/prepared", [&](Ovenfly::SSaveData& record) {
        record.xpLevel = DemoKitchenXp(restaurant);
        record.locations[restaurant - 1].access = 0;
      })) {
    state.SkipWithError("the record could not be prepared");
    return;
  }
  const std::string input = WriteInput(dir, script);
  const std::string times = dir + "/frames.txt";
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir + "/data");
    if (!played)
      std::filesystem::copy(dir + "/prepared/data", dir + "/data", std::filesystem::copy_options::recursive);
    if (!RunDemo(int(to), dir + "/data", input, 1, times).ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    for (const SFrameTime& f : ReadFrameTimes(times))
      if (f.frame >= from && f.frame < to) {
        cpu += f.processCpu / 1000.0;
        wall += f.wall / 1000.0;
      }
  }
  std::filesystem::remove_all(dir);
  ReportFrameCost(state, cpu, wall, static_cast<double>(state.iterations()) * double(to - from));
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
