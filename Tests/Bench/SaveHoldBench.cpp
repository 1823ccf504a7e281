// How long a save holds the game thread: CZarnSave::Save copies the data and
// starts the save task; the write itself runs on the task and is waited for
// outside the timing. A save right after the last one finished is the common
// case (the game saves on every change), so each iteration saves once the
// previous save's report came.
#include "Platform/System/DataFolder.h"
#include "ZarN/ZSave.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <time.h>
#include <vector>

namespace {

double ThreadCpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

class SaveReports : public CZarnSave::CCallback {
public:
  void OnSaveStatus(int status, CZarnSave::CEntry*, int) override
  {
    if (status == 0)
      return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    ++m_finals;
    m_changed.notify_all();
  }
  void OnLoadStatus(int, CZarnSave::CEntry*, const void*, int) override {}
  void OnSaveConflict(CZarnSave::CEntry*, const void*, int, const void*, int) override {}

  void WaitFor(int finals)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_finals >= finals; });
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_finals = 0;
};

// hold_ms: the mean time Save took on the calling thread; worst_ms the
// longest; worst_cpu_ms the most processor time one took on it (the worst
// without the time a loaded machine gave its processor to others).
// range(0): the payload's bytes.
void BM_SaveHold(benchmark::State& state)
{
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sr_bench_save_hold";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Platform::System::SetDataFolder(dir.string());
  SaveReports reports;
  CZarnSave::SetCallback(&reports);
  {
    CZarnSave::CEntry entry("BenchHold");
    const std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x5A);
    double total = 0, worst = 0, worstCpu = 0;
    int saves = 0;
    for (auto _ : state) {
      const double cpu0 = ThreadCpuSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      CZarnSave::Save(&entry, payload.data(), static_cast<uint32_t>(payload.size()), saves);
      const double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      worstCpu = std::max(worstCpu, ThreadCpuSeconds() - cpu0);
      state.SetIterationTime(held);
      total += held;
      worst = std::max(worst, held);
      reports.WaitFor(++saves);
    }
    state.counters["hold_ms"] = total / saves * 1000.0;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["worst_cpu_ms"] = worstCpu * 1000.0;
  }
  CZarnSave::SetCallback(nullptr);
  Platform::System::SetDataFolder("");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveHold)->ArgName("bytes")->Arg(16 << 10)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
