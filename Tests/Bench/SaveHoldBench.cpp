// How long a save holds the game thread: CZarnSave::Save copies the data and
// starts the save task; the write itself runs on the task and is waited for
// outside the timing. A save right after the last one finished is the common
// case (the game saves on every change), so each iteration saves once the
// previous save's report came.
#include "Platform/System/DataFolder.h"
#include "Platform/System/ThreadPool.h"
#include "ZarN/ZSave.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace {

double ThreadCpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The calling thread's context switches so far: voluntary (it waited on
// something) and involuntary (it was preempted).
struct Switches {
  long waited = 0, preempted = 0;
};

Switches ThreadSwitches()
{
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_nvcsw, usage.ru_nivcsw};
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
// without the time a loaded machine gave its processor to others);
// worst_waits and worst_preempts the context switches the worst one made;
// waits and preempts the saves that made any of either kind; pool_threads
// the threads the shared pool holds at the end (back-to-back saves reuse
// one).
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
    int saves = 0, waits = 0, preempts = 0;
    Switches worstSwitches;
    for (auto _ : state) {
      const Switches switches0 = ThreadSwitches();
      const double cpu0 = ThreadCpuSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      CZarnSave::Save(&entry, payload.data(), static_cast<uint32_t>(payload.size()), saves);
      const double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      worstCpu = std::max(worstCpu, ThreadCpuSeconds() - cpu0);
      const Switches switches1 = ThreadSwitches();
      const Switches made{switches1.waited - switches0.waited, switches1.preempted - switches0.preempted};
      waits += made.waited > 0;
      preempts += made.preempted > 0;
      state.SetIterationTime(held);
      total += held;
      if (held > worst) {
        worst = held;
        worstSwitches = made;
      }
      reports.WaitFor(++saves);
    }
    state.counters["hold_ms"] = total / saves * 1000.0;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["worst_cpu_ms"] = worstCpu * 1000.0;
    state.counters["worst_waits"] = static_cast<double>(worstSwitches.waited);
    state.counters["worst_preempts"] = static_cast<double>(worstSwitches.preempted);
    state.counters["waits"] = waits;
    state.counters["preempts"] = preempts;
    state.counters["pool_threads"] = static_cast<double>(Platform::System::ThreadPool::Shared().ThreadCount());
  }
  CZarnSave::SetCallback(nullptr);
  Platform::System::SetDataFolder("");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveHold)->ArgName("bytes")->Arg(16 << 10)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
