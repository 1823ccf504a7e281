/*
 * Keeps tracked events in a shared log, accepting them only between Create and Shutdown; neither
 * call empties it, so earlier reports stay readable after Shutdown.
 */
#include "Platform/Companion/Events.h"

#include <atomic>

#include "Platform/Companion/ReportLog.h"

namespace Platform::Companion::Events {
namespace {

std::atomic<bool> g_created = false;
ReportLog<Report> g_reports;

} // namespace

void Create() { g_created = true; }

void Shutdown() { g_created = false; }

void Track(int number, bool flag)
{
  if (g_created)
    g_reports.Add({number, flag});
}

std::vector<Report> GetReports() { return g_reports.Get(); }

void ResetReports() { g_reports.Clear(); }

} // namespace Platform::Companion::Events
