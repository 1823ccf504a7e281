#pragma once
#include <string>
#include <vector>

#include "ZarN/TextView/LayoutErrorReporter.h"

// A layout error reporter that keeps every report and lets the caller go on.
class RecordingReporter : public Zarn::Text::LayoutErrorReporter {
public:
  bool ReportError(const char* message) override
  {
    reports.emplace_back(message);
    return true;
  }
  std::vector<std::string> reports;
};
