#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

namespace Platform::Companion {

// The last reports a companion stand-in was given, oldest first, so that the
// program's calls can be followed; any thread may report.
template <class Report, size_t Kept = 64>
class ReportLog {
public:
  void Add(const Report& report)
  {
    std::lock_guard lock(m_mutex);
    if (m_reports.size() >= Kept)
      m_reports.erase(m_reports.begin());
    m_reports.push_back(report);
  }
  std::vector<Report> Get() const
  {
    std::lock_guard lock(m_mutex);
    return m_reports;
  }
  void Clear()
  {
    std::lock_guard lock(m_mutex);
    m_reports.clear();
  }

private:
  mutable std::mutex m_mutex;
  std::vector<Report> m_reports;
};

} // namespace Platform::Companion
