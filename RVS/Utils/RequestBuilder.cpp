#include "RVS/Utils/RequestBuilder.h"

#include "RVS/Commands/BaseCommand.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/DLCI.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/Modules/BaseModule.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/StateSaver.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"

#include <atomic>

namespace RVS::Utils {
namespace {

std::atomic<int32_t> s_requestCounter{0};

} // namespace

std::string MakeRequestId(uint64_t timeMs)
{
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  uint64_t value = timeMs + uint64_t(int64_t(s_requestCounter.fetch_add(1)));
  std::string text;
  do {
    text += kDigits[value % 36];
    value /= 36;
  } while (value != 0);
  return text;
}

nlohmann::json SessionEntry(Context::SessionI& session)
{
  Context::SessionDataI& data = session.GetData();
  if (data.GetSessionId().empty())
    return nullptr;
  nlohmann::json entry = {{"sid", data.GetSessionId()}};
  data.CommitActiveTime();
  const uint64_t time = uint64_t(data.GetActiveSeconds() * 1000.0f) + data.GetActiveTimeMs();
  if (time != 0) {
    entry["time"] = double(time);
    entry["pauses"] = data.GetPauses();
  }
  return entry;
}

RequestBuilder::RequestBuilder(float delay, const Object* context)
  : delay(delay), remaining(delay), m_data(std::make_unique<RequestData>())
{
  Init(context);
}

void RequestBuilder::Reset()
{
  m_blobTexts.clear();
  m_data = std::make_unique<RequestData>();
}

void RequestBuilder::SetBlob(const Context::Blob& blob)
{
  m_blobTexts[blob.GetName()] = blob.GetStoredText();
  Context::SessionI* session = GetSession();
  if (session && session->GetState() != Context::SessionI::Stopped)
    if (RequestSender* sender = session->GetRequestSender())
      sender->GetStateSaver().RequestSave();
}

RequestData& RequestBuilder::Build()
{
  RequestData& request = *m_data;
  Context::Settings* settings = GetSettings();
  Context::SessionI* session = GetSession();
  nlohmann::json& envelope = request.envelope;
  envelope["v"] = settings ? settings->protocolVersion : std::string();
  envelope["id"] = MakeRequestId(GetUtils() ? GetUtils()->GetHelper().GetTime(false) : 0);
  std::string names;
  for (const Commands::BaseCommand* command : request.commands)
    names += (names.empty() ? "" : ":") + command->GetName();
  envelope["cmd"] = names;

  nlohmann::json data = nlohmann::json::object();
  if (!m_blobTexts.empty()) {
    nlohmann::json blobs = nlohmann::json::object();
    request.sentBlobs.clear();
    for (const auto& [name, text] : m_blobTexts) {
      blobs[name] = text.empty() ? std::string("null") : text;
      request.sentBlobs.push_back(name);
    }
    data["blobs"] = std::move(blobs);
  }
  data["gv"] = settings ? settings->gameVersion : std::string();
  const double now = GetUtils() ? double(GetUtils()->GetHelper().GetServerTime()) : 0.0;
  data["ct"] = nlohmann::json::array();
  for (size_t i = 0; i < request.commands.size(); ++i)
    data["ct"].push_back(now);
  if (session) {
    nlohmann::json entry = SessionEntry(*session);
    if (!entry.is_null())
      data["sess"] = std::move(entry);
  }
  if (GetDLC() && !GetDLC()->GetContentId().empty())
    data["cid"] = GetDLC()->GetContentId();
  if (settings && settings->sandbox)
    data["sandbox"] = true;
  if (!playerId.empty())
    data["pid"] = playerId;
  data["ccd"] = request.commandData;
  if (session && session->GetData().GetRequestIndex() != 0)
    data["ri"] = session->GetData().GetRequestIndex();
  if (GetManager())
    for (Modules::BaseModule* module : GetManager()->GetModuleList())
      module->FillRequest(data);
  if (force)
    data["force"] = true;
  envelope["data"] = std::move(data);
  return request;
}

} // namespace RVS::Utils
