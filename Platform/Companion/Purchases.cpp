#include "Platform/Companion/Purchases.h"

#include <mutex>

namespace Platform::Companion::Purchases {
namespace {

constexpr size_t kKeptReports = 64;

std::mutex g_mutex;
std::vector<Report> g_reports;

} // namespace

void ReportPurchase(int productCode, int count)
{
  std::lock_guard lock(g_mutex);
  if (g_reports.size() >= kKeptReports)
    g_reports.erase(g_reports.begin());
  g_reports.push_back({productCode, count});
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

} // namespace Platform::Companion::Purchases
