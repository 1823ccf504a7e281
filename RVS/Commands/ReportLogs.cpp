/*
 * Writes each report's stored text under its name and then empties the list, so building the body
 * uses the reports up. Of two reports with one name, the later stays.
 */
#include "RVS/Commands/ReportLogs.h"

#include "RVS/Context/Blob.h"

namespace RVS::Commands {

nlohmann::json& ReportLogs::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  for (const std::shared_ptr<Context::Blob>& report : m_reports)
    if (report)
      body[report->GetName()] = report->GetStoredText();
  m_reports.clear();
  return body;
}

} // namespace RVS::Commands
