#include "Platform/Companion/Purchases.h"

#include "Platform/Companion/ReportLog.h"

namespace Platform::Companion::Purchases {
namespace {

ReportLog<Report> g_reports;

} // namespace

void ReportPurchase(int productCode, int count) { g_reports.Add({productCode, count}); }

std::vector<Report> GetReports() { return g_reports.Get(); }

void ResetReports() { g_reports.Clear(); }

} // namespace Platform::Companion::Purchases
