#pragma once
#include "RVS/Commands/BaseCommand.h"

#include <deque>
#include <memory>

namespace RVS::Context {
class Blob;
}

namespace RVS::Commands {

// Uploads log blobs; each goes with one body only.
class ReportLogs : public BaseCommand {
public:
  ReportLogs() : BaseCommand("report-logs") {}

  nlohmann::json& GetBody() override;
  void AddReport(std::shared_ptr<Context::Blob> report) { m_reports.push_back(std::move(report)); }

private:
  std::deque<std::shared_ptr<Context::Blob>> m_reports;
};

} // namespace RVS::Commands
