#pragma once
#include <vector>

// Stand-in for the companion component's purchase reports: the last few are
// kept so that the program's calls can be followed; nothing leaves the
// machine.
namespace Platform::Companion::Purchases {

struct Report {
  int productCode = 0;
  int count = 0;
};

void ReportPurchase(int productCode, int count);
// Oldest first.
std::vector<Report> GetReports();
void ResetReports();

} // namespace Platform::Companion::Purchases
