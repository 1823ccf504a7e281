#pragma once
#include <vector>

// Stand-in for the companion component's events: reports are kept (the last
// few) so that the program's calls can be followed; nothing leaves the
// machine.
namespace Platform::Companion::Events {

struct Report {
  int number = 0;
  bool flag = false;
};

void Create();
void Shutdown();
// Ignored unless created and not shut down.
void Track(int number, bool flag);
// Oldest first.
std::vector<Report> GetReports();
void ResetReports();

} // namespace Platform::Companion::Events
