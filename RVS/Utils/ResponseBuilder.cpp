#include "RVS/Utils/ResponseBuilder.h"

#include "Platform/System/Log.h"
#include "RVS/Commands/BaseCommand.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/Error.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/ManagerListener.h"
#include "RVS/Modules/BaseModule.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/RequestData.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"

#include <limits>
#include <optional>

namespace RVS::Utils {
namespace {

// The last "rl" text of the process.
std::string s_lastRl;

// To the program's log: the console holds warnings back at its first level.
void WarnType(const char* key)
{
  Platform::System::LogTagged("RVS", "ResponseBuilder: \"%s\" of another type is ignored", key);
}

// Absent and null give nothing; another type than a number gives nothing
// and a warning, and the rest of the answer goes on.
std::optional<int64_t> NumberOf(const nlohmann::json& data, const char* key)
{
  const auto found = data.find(key);
  if (found == data.end() || found->is_null())
    return std::nullopt;
  if (found->is_number_unsigned())
    return int64_t(std::min<uint64_t>(found->get<uint64_t>(), uint64_t(std::numeric_limits<int64_t>::max())));
  if (found->is_number_integer())
    return found->get<int64_t>();
  if (found->is_number_float()) {
    const double value = found->get<double>();
    if (value == value && value > -9.2e18 && value < 9.2e18)
      return int64_t(value);
  }
  WarnType(key);
  return std::nullopt;
}

int32_t EnvironmentOf(int64_t server)
{
  switch (server) {
  case 0:
    return 3; // localhost
  case 1:
    return 0; // development
  case 2:
    return 1; // staging
  default:
    return 2; // production
  }
}

} // namespace

ResponseBuilder::ResponseBuilder(const Object* context) { Init(context); }

void ResponseBuilder::Build(const RequestData& request, bool ok, nlohmann::json data)
{
  m_data = std::make_unique<ResponseData>();
  m_data->ok = ok;
  m_data->data = std::move(data);
  const auto results = m_data->data.find("ccrd");
  if (results != m_data->data.end())
    m_data->commandResults = *results;
  m_data->commands = request.commands;
  m_data->sendTime = request.sendTime;
  m_data->owner = this;
  m_sentBlobs = request.sentBlobs;
}

void ResponseBuilder::BuildError(const RequestData& request, int32_t code, const std::string& message)
{
  std::lock_guard hold(m_lock);
  nlohmann::json error = {{"code", code}, {"domain", "internal"}};
  if (!message.empty())
    error["msg"] = message;
  Build(request, false, {{"error", std::move(error)}});
}

void ResponseBuilder::BuildFromAnswer(const RequestData& request, const nlohmann::json& answer)
{
  std::lock_guard hold(m_lock);
  Build(request, answer.at("status") == "ok", answer.at("data"));
}

void ResponseBuilder::Dispatch()
{
  std::lock_guard hold(m_lock);
  if (!m_data)
    return;
  if (valid)
    ApplyServerValues();
  TellBlobs();
  ParseCCRData();
  if (m_data->ok && GetManager())
    for (Modules::BaseModule* module : GetManager()->GetModuleList())
      module->OnResponse(*m_data);
}

void ResponseBuilder::ApplyServerValues()
{
  const nlohmann::json& data = m_data->data;
  Context::SessionI* session = GetSession();
  if (const auto stamp = NumberOf(data, "stamp"); stamp && GetUtils()) {
    if (*stamp < 0) {
      WarnType("stamp");
    } else {
      UtilsHelper& helper = GetUtils()->GetHelper();
      const uint64_t elapsed = helper.GetTime(false) - m_data->sendTime;
      helper.SetServerStamp(uint64_t(*stamp) + elapsed);
    }
  }
  if (const auto refresh = NumberOf(data, "refresh"); refresh && session)
    session->SetRefreshMs(*refresh);
  if (const auto delay = NumberOf(data, "delay"); delay && session)
    session->SetDelayMs(*delay);
  if (const auto rl = data.find("rl"); rl != data.end() && !rl->is_null()) {
    if (!rl->is_string()) {
      WarnType("rl");
    } else if (rl->get_ref<const std::string&>() != s_lastRl) {
      s_lastRl = rl->get<std::string>();
      Post([](Object* manager) {
        if (manager->GetListener())
          manager->GetListener()->OnRlChanged();
      });
    }
  }
  std::optional<int32_t> environment;
  if (const auto server = NumberOf(data, "server"))
    environment = EnvironmentOf(*server);
  else if (m_data->ok && (!data.contains("server") || data["server"].is_null()))
    environment = 2;
  if (environment && session) {
    const int32_t previous = session->GetEnvironment();
    if (previous != *environment) {
      if (previous != Context::SessionI::kNoEnvironment)
        session->GetEnvironmentListeners().Notify(previous, *environment);
      session->SetEnvironment(*environment);
    }
  }
  if (const auto subscriptions = data.find("subscriptions"); subscriptions != data.end() && session)
    session->ApplySubscriptions(*subscriptions, false);
}

void ResponseBuilder::TellBlobs()
{
  nlohmann::json names = m_data->data.is_object() ? m_data->data.value("ub", nlohmann::json()) : nlohmann::json();
  if (!names.is_null() && !names.is_array()) {
    WarnType("ub");
    names = nullptr;
  }
  for (const std::string& name : m_sentBlobs) {
    Context::Blob* blob = GetSettings() ? GetSettings()->FindBlob(name) : nullptr;
    if (!blob)
      continue;
    bool named = false;
    for (const nlohmann::json& entry : names)
      named = named || (entry.is_string() && entry.get_ref<const std::string&>() == name);
    (named ? blob->uploadListenersSecond : blob->uploadListenersFirst).Notify(blob, false);
  }
  m_sentBlobs.clear();
}

void ResponseBuilder::ParseCCRData()
{
  ResponseData& answer = *m_data;
  const nlohmann::json& data = answer.data;
  const nlohmann::json* errorObject = nullptr;
  if (data.is_object() && data.contains("error") && !data["error"].is_null()) {
    errorObject = &data["error"];
  } else if (answer.commandResults.is_array() && !answer.commandResults.empty()) {
    for (uint32_t i = 0; i < answer.commands.size(); ++i) {
      answer.currentCommandIndex = i;
      const nlohmann::json& result = answer.GetCommandResult();
      if (result.contains("error") && !result["error"].is_null()) {
        errorObject = &result["error"];
        break;
      }
    }
  }
  RequestSender* sender = GetSession() ? GetSession()->GetRequestSender() : nullptr;
  if (errorObject) {
    // An error object that does not read as one still fails the request.
    std::unique_ptr<Context::Error> error = Context::BuildRecord<Context::Error>("error", this, *errorObject);
    if (!error)
      error = std::make_unique<Context::Error>(this, "", 0, "", "");
    if (sender) {
      sender->failureListeners.Notify(&answer, error.get());
      sender->GetErrorListeners(error->code, error->domain).Notify(&answer, error.get());
    }
    for (uint32_t i = 0; i < answer.commands.size(); ++i) {
      answer.currentCommandIndex = i;
      answer.commands[i]->failureListeners.Notify(&answer, error.get());
    }
    LogThrough(*this, kError, "ResponseBuilder::ParseCCRData('%s', '%d')", error->message.c_str(), error->code);
    return;
  }
  if (sender)
    sender->successListeners.Notify(&answer);
  for (uint32_t i = 0; i < answer.commands.size(); ++i) {
    answer.currentCommandIndex = i;
    answer.commands[i]->successListeners.Notify(&answer);
  }
}

} // namespace RVS::Utils
