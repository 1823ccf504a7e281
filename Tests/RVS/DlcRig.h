#pragma once
#include "RVS/Context/DLC.h"
#include "RVS/Context/Server.h"
#include "RVS/Utils/BaseConsole.h"
#include "Tests/Common/HttpTestServer.h"
#include "Tests/RVS/RvsFakes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What a user of the content downloads hears, in order.
struct DlcHeard : RVS::Context::DLCListener {
  void OnDownloadFailed(const RVS::Context::DLCFile* file, int32_t code) override
  {
    events.push_back("failed " + (file ? file->name : std::string("none")) + " " + std::to_string(code));
  }
  void OnDownloadProgress(const RVS::Context::DLCFile& file, uint64_t received, uint64_t total) override
  {
    progress.emplace_back(received, total);
    events.push_back("progress " + file.name);
  }
  void OnDownloadComplete(const RVS::Context::DLCFile& file) override { events.push_back("complete " + file.name); }

  // The events without the progress reports.
  std::vector<std::string> Ends() const
  {
    std::vector<std::string> ends;
    for (const std::string& event : events)
      if (event.rfind("progress ", 0) != 0)
        ends.push_back(event);
    return ends;
  }

  std::vector<std::string> events;
  std::vector<std::pair<uint64_t, uint64_t>> progress;
};

// A DLC context among the client's central objects, started as at the
// manager's first start, with a plain-HTTP session server on loopback and
// the console's warnings kept.
class DlcRig {
public:
  DlcRig()
  {
    rig.references.dlc = &dlc;
    for (RVS::Object* object : {static_cast<RVS::Object*>(&rig.manager), static_cast<RVS::Object*>(&rig.settings),
                                static_cast<RVS::Object*>(rig.utils.get()), static_cast<RVS::Object*>(&rig.console),
                                static_cast<RVS::Object*>(&dlc)})
      object->SetReferences(rig.references);
    server.host = "127.0.0.1";
    server.port = int32_t(http.Port());
    server.secure = false;
    rig.session.server = &server;
    rig.settings.gameVersion = "1.2.3.4";
    rig.console.SetLevel(RVS::Utils::kWarning);
    rig.console.SetOutput([this](int level, const char* text) {
      lines.emplace_back(level, text);
      return true;
    });
    std::filesystem::create_directories(Local() + "DLC");
    dlc.Restore();
  }
  // A test that failed may leave downloads under way: they end here, while
  // the context can still hear them.
  ~DlcRig()
  {
    http.Stop();
    SettleCompanionDownloads();
  }

  std::string Local() const { return rig.utils->GetLocalFolder(); }
  bool Parse(const std::string& text) { return dlc.ParseDLC(nlohmann::json::parse(text), false); }
  // Frames until the condition holds.
  bool RunUntil(const std::function<bool()>& done)
  {
    return PumpCompanionUntil([&] {
      rig.manager.Update(0.016f);
      return done();
    });
  }
  bool Logged(const std::string& text) const
  {
    for (const auto& [level, line] : lines)
      if (line == text)
        return true;
    return false;
  }

  // Declared first: it outlives the downloads that are left running.
  HttpTestServer http;
  RvsClientRig rig;
  RVS::Context::Server server;
  RVS::Context::DLC dlc;
  std::vector<std::pair<int, std::string>> lines;
};
