#include "RVS/Utils/RequestSender.h"

#include "Platform/Companion/Sha256.h"
#include "Platform/System/BoundedJson.h"
#include "Platform/System/ThreadPool.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/ManagerListener.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/PersistentQueue.h"
#include "RVS/Utils/Request.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "RVS/Utils/StateSaver.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace RVS::Utils {
namespace {

enum InternalCode : int32_t {
  kNoCurrentBuilder = 0,
  kNoBody = 1,
  kNoStatus = 2,
  kNoData = 3,
  kUnknownStatus = 4,
  kBadSignature = 6,
  kMalformed = 7,
  kCanceled = 12,
};

// An answer's tree costs about fifty times its text: above this size it is
// built off the game thread, so a large answer does not stall the frames.
constexpr size_t kGameThreadAnswerBytes = size_t(1) << 20;

// As large as the transfer lets an answer be; never deeper than the bound.
bool ParseAnswer(const std::string& body, nlohmann::json& answer)
{
  return Platform::System::ParseBoundedJson(body, answer, {.maxBytes = size_t(64) << 20}) && !answer.is_null();
}

bool IsConnectionError(int32_t code)
{
  return code == kNoCurrentBuilder || code == kFailureTimedOut || code == kFailureNoInternet ||
         code == kFailureCannotConnect || code == kFailureUnresolvedHost;
}

// Calls back with the key and value of each item of texts (stored items of
// other shapes are skipped); false for an empty batch.
template <typename Call>
bool ForEachItem(const nlohmann::json& batch, Call&& call)
{
  for (const nlohmann::json& item : batch) {
    if (!item.is_object())
      continue;
    const auto key = item.find("key");
    const auto value = item.find("val");
    if (key != item.end() && value != item.end() && key->is_string() && value->is_string())
      call(key->get_ref<const std::string&>(), value->get_ref<const std::string&>());
  }
  return !batch.empty();
}

} // namespace

const char* RequestSender::FailureMessage(int code)
{
  switch (code) {
  case kNoCurrentBuilder:
    return "Internal error: Current request builder is null.";
  case kNoBody:
    return "Internal error: Validation data is null.";
  case kNoStatus:
    return "Internal error: Status not defined.";
  case kNoData:
    return "Internal error: Data not defined.";
  case kUnknownStatus:
    return "Internal error: Status not recognized.";
  case kBadSignature:
    return "Internal error: Validation failed.";
  case kMalformed:
    return "Internal error: JSON malformed.";
  case kFailureTimedOut:
    return "Internal error: Timeout.";
  case kFailureNoInternet:
    return "Internal error: No internet connection.";
  case kFailureCannotConnect:
    return "Internal error: Cannot connect.";
  case kFailureUnresolvedHost:
    return "Internal error: Unresolved host.";
  case kCanceled:
    return "Internal error: Request canceled.";
  default:
    return "Internal error: Unknown.";
  }
}

RequestSender::RequestSender(const Object* context, std::string url)
  : m_url(std::move(url)), m_parser(std::make_unique<Platform::System::ThreadPool>(1))
{
  Init(context);
  m_events = std::make_unique<PersistentQueue>(*this, "RVS::EVENTS");
  m_playerData = std::make_unique<PersistentQueue>(*this, "RVS::PLAYER_DATA");
  NewRequest();
  for (int32_t code : {int32_t(kFailureTimedOut), int32_t(kFailureNoInternet), int32_t(kFailureCannotConnect),
                       int32_t(kFailureUnresolvedHost), int32_t(kNoCurrentBuilder)})
    GetErrorListeners(code, "internal").Add([this](ResponseData* answer, Context::Error* error) {
      connectionErrorListeners.Notify(answer, error);
    });
  if (ManagerI* manager = GetManager())
    manager->GetUpdateListeners().Add([this, alive = std::weak_ptr<int>(m_alive)](float dt) {
      if (!alive.expired())
        OnManagerUpdate(dt);
    });
  m_saver = std::make_unique<StateSaver>(*this);
}

RequestSender::~RequestSender()
{
  // An answer being parsed finishes first and is then dropped.
  m_parser.reset();
  m_alive.reset();
  m_saver.reset();
  m_errorListeners.clear();
  m_request.reset();
  m_current.reset();
  CancelQueued();
}

void RequestSender::NewRequest()
{
  ++m_sendSerial;
  m_request = std::make_shared<Request>();
  m_request->url = m_url;
  m_request->responseListeners.Add(
    [this](const std::string& body, const std::string& signature) { OnRequestSucceeded(body, signature); });
  m_request->failureListeners.Add([this](const std::string& message, int code) { OnRequestFailed(message, code); });
}

uint64_t RequestSender::Now() const { return GetUtils() ? GetUtils()->GetHelper().GetTime(false) : 0; }

void RequestSender::TellState(int32_t state)
{
  m_state = state;
  stateListeners.Notify(state);
}

bool RequestSender::HasCurrentRequest()
{
  std::lock_guard hold(m_lock);
  return m_current != nullptr;
}

void RequestSender::WithCurrentBuilder(const std::function<void(RequestBuilder*)>& call)
{
  std::lock_guard hold(m_lock);
  call(m_current.get());
}

RequestSender::ErrorListeners& RequestSender::GetErrorListeners(int32_t code, const std::string& domain)
{
  std::lock_guard hold(m_lock);
  std::unique_ptr<ErrorListeners>& list = m_errorListeners[domain][code];
  if (!list)
    list = std::make_unique<ErrorListeners>();
  return *list;
}

void RequestSender::Enqueue(std::unique_ptr<RequestBuilder> builder)
{
  Context::SessionI* session = GetSession();
  builder->playerId = session ? session->GetPlayerId(false) : std::string();
  m_queue.push_back(std::move(builder));
  if (!IsRestoring())
    m_saver->Save();
  TellState(HasCurrentRequest() ? kSending : kWaiting);
}

void RequestSender::OnManagerUpdate(float dt)
{
  Update(dt);
  if (m_saver->IsSaveRequested())
    m_saver->Save();
}

bool RequestSender::Update(float dt)
{
  std::unique_lock hold(m_lock);
  if (m_backOff > 0.0f) {
    m_backOff -= dt;
    if (m_backOff >= 0.0f)
      return false;
    m_backOff = 0.0f;
  }
  Context::SessionI* session = GetSession();
  if (m_current) {
    const uint64_t deadline = m_current->GetData().sendTime + uint64_t(GetSettings() ? GetSettings()->requestTimeout : 0);
    hold.unlock();
    if (Now() <= deadline || (session && session->IsSuspended()))
      return false;
    // A late result of the replaced request is not delivered.
    NewRequest();
    GetUtils()->UpdateNetworkState();
    if (GetUtils()->GetHelper().IsOnline())
      Fail(kFailureTimedOut, "Internal error: Forced timeout.");
    else
      Fail(kFailureNoInternet, FailureMessage(kFailureNoInternet));
    return false;
  }
  hold.unlock();
  if (m_queue.empty() || (session && (session->GetState() == Context::SessionI::Clearing || session->HasFinished())))
    return false;
  RequestBuilder& next = *m_queue.front();
  const bool online = GetUtils() && GetUtils()->GetHelper().IsOnline();
  if (next.remaining > 0.0f && !(next.lastError == kFailureNoInternet && online)) {
    next.remaining -= dt;
    return false;
  }
  RequestData& request = next.Build();
  request.sendTime = Now();
  AddPendingEvents(request);
  AddPendingPlayerData(request);
  if (GetListener())
    GetListener()->OnRequestSent(request);
  if (GetConsole())
    GetConsole()->OnRequestSent(request);
  {
    std::lock_guard current(m_lock);
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    ++m_sendSerial;
  }
  GetUtils()->UpdateNetworkState();
  m_request->body = request.envelope.dump();
  const std::string applicationKey = GetSettings() ? GetSettings()->applicationKey : std::string();
  GetUtils()->SendRequest(m_request, GetUtils()->Digest(applicationKey + m_request->body));
  // Saved as soon as it is in flight: otherwise a lone request killed on
  // its way is never sent again.
  if (!IsRestoring())
    m_saver->Save();
  TellState(kSending);
  return true;
}

void RequestSender::AddPendingEvents(RequestData& request)
{
  nlohmann::json events = nlohmann::json::array();
  if (ForEachItem(m_events->TakeBatch(), [&](const std::string& key, const std::string& value) {
        events.push_back(key + "," + value);
      }))
    request.envelope["data"]["evnt"] = std::move(events);
}

void RequestSender::AddPendingPlayerData(RequestData& request)
{
  nlohmann::json update = nlohmann::json::object();
  if (ForEachItem(m_playerData->TakeBatch(),
                  [&](const std::string& key, const std::string& value) { update[key] = value; }))
    request.envelope["data"]["upd"] = std::move(update);
}

void RequestSender::OnRequestSucceeded(const std::string& body, const std::string& signature)
{
  if (body.empty())
    return Fail(kNoBody, FailureMessage(kNoBody));
  const std::string applicationKey = GetSettings() ? GetSettings()->applicationKey : std::string();
  if (!GetUtils() || !Platform::Companion::DigestsMatch(signature, GetUtils()->Digest(applicationKey + body)))
    return Fail(kBadSignature, FailureMessage(kBadSignature));
  if (!HasCurrentRequest())
    return Fail(kNoCurrentBuilder, FailureMessage(kNoCurrentBuilder));
  if (body.size() <= kGameThreadAnswerBytes) {
    nlohmann::json answer;
    const bool parsed = ParseAnswer(body, answer);
    return OnAnswerParsed(parsed, answer);
  }
  // Taken up at a manager update on the game thread, unless the request
  // timed out or was replaced meanwhile.
  const uint64_t serial = m_sendSerial;
  m_parser->Submit(
      [this, body, serial, alive = std::weak_ptr<int>(m_alive)] {
        auto answer = std::make_shared<nlohmann::json>();
        const bool parsed = ParseAnswer(body, *answer);
        if (alive.expired())
          return;
        Post([this, serial, alive, parsed, answer](Object*) {
          if (!alive.expired() && serial == m_sendSerial && HasCurrentRequest())
            OnAnswerParsed(parsed, *answer);
        });
      },
      Platform::System::WorkItemPriority::Normal);
}

void RequestSender::OnAnswerParsed(bool parsed, const nlohmann::json& answer)
{
  if (!parsed)
    return Fail(kMalformed, FailureMessage(kMalformed));
  const auto status = answer.is_object() ? answer.find("status") : answer.end();
  if (!answer.is_object() || status == answer.end() || !status->is_string())
    return Fail(kNoStatus, FailureMessage(kNoStatus));
  const auto data = answer.find("data");
  if (data == answer.end() || !data->is_object())
    return Fail(kNoData, FailureMessage(kNoData));
  if (*status == "ok") {
    m_events->Commit();
    m_playerData->Commit();
    m_failureCount = 0;
    m_backOff = 0.0f;
  } else if (*status == "fail") {
    // The batches stay in flight and go out with the next request.
    BackOffStep();
  } else {
    return Fail(kUnknownStatus, FailureMessage(kUnknownStatus));
  }
  Complete(answer);
}

void RequestSender::OnRequestFailed(const std::string&, int code)
{
  if (!HasCurrentRequest())
    return Fail(kNoCurrentBuilder, FailureMessage(kNoCurrentBuilder));
  if (GetUtils())
    GetUtils()->UpdateNetworkState();
  Fail(code, FailureMessage(code));
}

void RequestSender::BackOffStep()
{
  ++m_failureCount;
  m_backOff = std::min(30.0f, 2.0f * float(m_failureCount));
}

bool RequestSender::IsRestoring() const
{
  return GetSession() && GetSession()->GetState() == Context::SessionI::Restoring;
}

void RequestSender::PostRestoreDone(bool advanceIndex)
{
  Post([this, advanceIndex, alive = std::weak_ptr<int>(m_alive)](Object*) {
    if (alive.expired())
      return;
    if (advanceIndex && GetSession())
      GetSession()->GetData().IncrementIndex();
    m_saver->RestoreDone();
  });
}

void RequestSender::HandOver(std::unique_ptr<ResponseBuilder> answer)
{
  if (GetSession())
    GetSession()->AddFinished(std::move(answer));
}

void RequestSender::Complete(const nlohmann::json& answer)
{
  std::unique_lock hold(m_lock);
  Context::SessionI* session = GetSession();
  const bool restoring = IsRestoring();
  if (m_current) {
    if (restoring) {
      PostRestoreDone(false);
    } else {
      m_retryCount = 0;
      auto response = std::make_unique<ResponseBuilder>(this);
      response->BuildFromAnswer(m_current->GetData(), answer);
      HandOver(std::move(response));
    }
    m_current.reset();
    if (!restoring)
      m_saver->Save();
    if (session)
      session->GetData().IncrementIndex();
  }
  const int32_t state = m_queue.empty() ? kIdle : kWaiting;
  hold.unlock();
  TellState(state);
}

void RequestSender::Fail(int32_t code, const std::string& message)
{
  BackOffStep();
  std::unique_lock hold(m_lock);
  Context::SessionI* session = GetSession();
  const bool restoring = IsRestoring();
  if (m_current) {
    if (restoring) {
      PostRestoreDone(true);
    } else {
      const bool retryable = session && session->GetState() == Context::SessionI::Connected && IsConnectionError(code);
      const int32_t limit = GetSettings() ? GetSettings()->retryLimit : -1;
      auto response = std::make_unique<ResponseBuilder>(this);
      response->BuildError(m_current->GetData(), code, message);
      if (!retryable || (limit >= 0 && m_retryCount >= limit)) {
        m_retryCount = 0;
        if (session) {
          session->Clear();
          session->GetData().IncrementIndex();
        }
      } else {
        ++m_retryCount;
        RequestBuilder& builder = *m_current;
        builder.delay = GetManager() && GetManager()->IsPaused() ? 0.0f : std::min(builder.delay + 5.0f, 20.0f);
        builder.remaining = builder.delay;
        builder.lastError = code;
        builder.retried = true;
        response->retryFollows = true;
        m_queue.push_front(std::move(m_current));
      }
      HandOver(std::move(response));
    }
    if (m_current) {
      m_current.reset();
      if (!restoring)
        m_saver->Save();
    }
  }
  const int32_t state = m_queue.empty() ? kIdle : kWaiting;
  hold.unlock();
  TellState(state);
}

void RequestSender::CancelQueued()
{
  for (std::unique_ptr<RequestBuilder>& builder : m_queue) {
    auto response = std::make_unique<ResponseBuilder>(this);
    response->BuildError(builder->GetData(), kCanceled, "Request canceled");
    HandOver(std::move(response));
  }
  m_queue.clear();
}

} // namespace RVS::Utils
