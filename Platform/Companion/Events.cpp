#include "Platform/Companion/Events.h"

#include <mutex>

namespace Platform::Companion::Events {
namespace {

constexpr size_t kKeptReports = 64;

std::mutex g_mutex;
bool g_created = false;
std::vector<Report> g_reports;

} // namespace

void Create()
{
  std::lock_guard lock(g_mutex);
  g_created = true;
}

void Shutdown()
{
  std::lock_guard lock(g_mutex);
  g_created = false;
}

void Track(int number, bool flag)
{
  std::lock_guard lock(g_mutex);
  if (!g_created)
    return;
  if (g_reports.size() >= kKeptReports)
    g_reports.erase(g_reports.begin());
  g_reports.push_back({number, flag});
}

std::vector<Report> GetReports()
{
  std::lock_guard lock(g_mutex);
  return g_reports;
}

void ResetReports()
{
  std::lock_guard lock(g_mutex);
  g_reports.clear();
}

} // namespace Platform::Companion::Events
