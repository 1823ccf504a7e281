/*
 * Keeps what the player has done with each offer in one JSON document stored as a blob in the RVS
 * settings. COfferStatesBlob owns the document, reloads it when the blob reports a change and, on
 * each write, stores it and asks for a refresh. COfferStates reads and writes single values in it,
 * grouped by offer ID, with one shared group for purchases. Reads answer from memory, with a
 * default where a value is missing or has the wrong type.
 */
#include "Src/Managers/RVSWrapper/ovOfferStates.h"

#include "Platform/System/BoundedJson.h"
#include "Platform/System/Log.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/Settings.h"
#include "RVS/Manager.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"

#include <limits>

namespace Ovenfly::RVSWrapper {
namespace {

// These keys are part of the stored document, so renaming one loses the values saved under it. A
// document may look like {"GenericData": {"InAppPurchased": false}, "offer1": {"Shown": true,
// "Trigger": {"EventHappened": true, "OfferEndTimestamp": 5000}}}.
constexpr char kGenericData[] = "GenericData";
constexpr char kInAppPurchased[] = "InAppPurchased";
constexpr char kTrigger[] = "Trigger";
constexpr char kEventHappened[] = "EventHappened";
constexpr char kOfferEndTimestamp[] = "OfferEndTimestamp";
constexpr char kOfferStartTimestamp[] = "OfferStartTimestamp";
constexpr char kPriorityBoostUsed[] = "PriorityBoostUsed";
constexpr char kShown[] = "Shown";
// The spelling belongs to the stored data and has to stay as it is.
constexpr char kLogedIn[] = "LogedInDuringWaitInterval";
constexpr char kMissedInitial[] = "MissedInitialInterval";
constexpr char kDayOfYear[] = "DayOfYearWasShown";

const nlohmann::json* MemberOf(const nlohmann::json& object, const std::string& key)
{
  if (!object.is_object())
    return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Only non-negative integers count as timestamps; negative numbers, fractions and text give the
// fallback.
uint64_t TimestampOr(const nlohmann::json* value, uint64_t fallback)
{
  return value && value->is_number_unsigned() ? value->get<uint64_t>() : fallback;
}

} // namespace

COfferStatesBlob::COfferStatesBlob(RVS::Manager* manager) : m_manager(manager)
{
  auto blob = std::make_unique<RVS::Context::Blob>();
  blob->Init(manager);
  // Has to come before registration, or the load that registration sets off would pass unheard.
  Listen(*blob);
  RVS::Context::Settings* settings = manager->GetSettings();
  // Registration loads the stored document through the listener; a blob of
  // the name registered before is the one to bind to.
  if (!settings->RegisterBlob(std::move(blob)))
    if (RVS::Context::Blob* registered = FindBlob()) {
      // The registered blob replaces the refused one as the listener's source, and its content is
      // read directly instead of waiting for a change.
      Listen(*registered);
      Load();
    }
}

void COfferStatesBlob::Listen(RVS::Context::Blob& blob)
{
  // The callback captures this, so it must not be called after this object is gone; m_listener
  // keeps what AddTracked returns.
  m_listener = blob.changedListeners.AddTracked(
    [this](RVS::Context::Blob* changed, bool fromStorage) { OnBlobChanged(changed, fromStorage); }, false);
}

RVS::Context::Blob* COfferStatesBlob::FindBlob() const { return m_manager->GetSettings()->FindBlob(kBlobName); }

void COfferStatesBlob::OnBlobChanged(RVS::Context::Blob* blob, bool)
{
  if (blob && blob->GetName() == kBlobName)
    Load();
}

void COfferStatesBlob::Load()
{
  const RVS::Context::Blob* blob = FindBlob();
  // An empty blob leaves the document in memory as it is.
  if (!blob || blob->GetContent().empty())
    return;
  const std::vector<uint8_t>& content = blob->GetContent();
  // The view carries the size because the bytes need not end in a zero; it borrows them and is
  // used only for this parse.
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  if (!Platform::System::ParseBoundedJson(text, m_document) || !m_document.is_object()) {
    Platform::System::LogTagged("RVSWrapper", "offer states that are not a JSON object are read as empty");
    m_document = nlohmann::json::object();
  }
}

void COfferStatesBlob::SetData(nlohmann::json document)
{
  m_document = std::move(document);
  Save();
}

void COfferStatesBlob::Save()
{
  const std::string text = m_document.dump();
  // Without a blob the change stays in memory only; the refresh is still sent if the command
  // exists.
  if (RVS::Context::Blob* blob = FindBlob())
    blob->Update(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  if (auto* refresh = m_manager->GetCommand<RVS::Commands::Refresh>())
    refresh->Send(true);
}

// Leaves a null document, not an empty object; Write copes with that by starting a new object.
void COfferStatesBlob::Clear() { SetData(nullptr); }

COfferStates::COfferStates(RVS::Manager* manager, bool purchaseMade)
  : holder(std::make_unique<COfferStatesBlob>(manager)), m_manager(manager)
{
  const nlohmann::json* generic = MemberOf(holder->Document(), kGenericData);
  // A stored value of any kind wins over purchaseMade, which only seeds a document that has none.
  if (generic && generic->is_object() && generic->contains(kInAppPurchased))
    return;
  SetInAppPurchased(purchaseMade);
}

void COfferStates::Reset()
{
  // The order matters: clearing comes first, then the write below turns the null document into an
  // object holding just the purchase flag, set to false.
  holder->Clear();
  SetInAppPurchased(false);
}

const nlohmann::json* COfferStates::Find(const std::string& member, const char* key) const
{
  // An offer without an ID has no group: its reads give defaults, and Write drops its values.
  const nlohmann::json* states = member.empty() ? nullptr : MemberOf(holder->Document(), member);
  return states ? MemberOf(*states, key) : nullptr;
}

bool COfferStates::GetFlag(const std::string& member, const char* key) const
{
  const nlohmann::json* value = Find(member, key);
  return value && value->is_boolean() && value->get<bool>();
}

void COfferStates::Write(const std::string& member, const char* key, nlohmann::json value)
{
  if (member.empty())
    return;
  // The change is made on a copy and handed back whole through SetData, so every write also saves
  // and asks for a refresh.
  nlohmann::json document = holder->GetData();
  if (!document.is_object())
    document = nlohmann::json::object();
  // The group's other keys are carried over; a group that is not an object is replaced by an empty
  // one.
  nlohmann::json states = document.contains(member) ? document[member] : nlohmann::json();
  if (!states.is_object())
    states = nlohmann::json::object();
  states[key] = std::move(value);
  document[member] = std::move(states);
  holder->SetData(std::move(document));
}

void COfferStates::SetTrigger(const SOffer& offer)
{
  // At server time 1000000 a one-hour timer gives 4600000. Without a timer the duration is 0 and
  // the end equals the time of triggering.
  const uint64_t end = RVSManager::GetServerTime(m_manager) + uint64_t(offer.descriptor.InGameTimer.durationMs);
  // Both values go in with a single write, replacing any earlier trigger. The braces build a JSON
  // object because each inner pair starts with a string.
  Write(offer.descriptor.ID, kTrigger, {{kEventHappened, true}, {kOfferEndTimestamp, end}});
}

bool COfferStates::GetTrigger(const SOffer& offer) const { return GetEventHappened(offer.descriptor.ID); }

// Takes an ID, not an offer, because CheckWaitInterval asks about the expired offer and knows only
// its ID.
bool COfferStates::GetEventHappened(const std::string& id) const
{
  const nlohmann::json* trigger = Find(id, kTrigger);
  const nlohmann::json* happened = trigger ? MemberOf(*trigger, kEventHappened) : nullptr;
  return happened && happened->is_boolean() && happened->get<bool>();
}

uint64_t COfferStates::GetOfferEndTimestamp(const SOffer& offer) const
{
  return GetOfferEndTimestampById(offer.descriptor.ID);
}

uint64_t COfferStates::GetOfferEndTimestampById(const std::string& id) const
{
  const nlohmann::json* trigger = Find(id, kTrigger);
  // A missing end reads as 0, which lies before any later clock time.
  return TimestampOr(trigger ? MemberOf(*trigger, kOfferEndTimestamp) : nullptr, 0);
}

uint64_t COfferStates::GetOfferStartTimestamp(const SOffer& offer) const
{
  // A missing start reads as the largest value, the opposite of a missing end, so a test for now
  // being before the start holds until one is stored.
  return TimestampOr(Find(offer.descriptor.ID, kOfferStartTimestamp), std::numeric_limits<uint64_t>::max());
}

void COfferStates::SetOfferStartTimestamp(const SOffer& offer, uint64_t timestamp)
{
  Write(offer.descriptor.ID, kOfferStartTimestamp, timestamp);
}

bool COfferStates::GetPriorityBoostUsed(const SOffer& offer) const
{
  return GetFlag(offer.descriptor.ID, kPriorityBoostUsed);
}

void COfferStates::SetPriorityBoostUsed(const SOffer& offer) { Write(offer.descriptor.ID, kPriorityBoostUsed, true); }

bool COfferStates::GetShown(const SOffer& offer) const { return GetFlag(offer.descriptor.ID, kShown); }

void COfferStates::SetShown(const SOffer& offer, bool shown) { Write(offer.descriptor.ID, kShown, shown); }

bool COfferStates::GetLogedInDuringWaitInterval(const SOffer& offer) const
{
  return GetFlag(offer.descriptor.ID, kLogedIn);
}

void COfferStates::SetLogedInDuringWaitInterval(const SOffer& offer) { Write(offer.descriptor.ID, kLogedIn, true); }

bool COfferStates::GetMissedInitialInterval(const SOffer& offer) const
{
  return GetFlag(offer.descriptor.ID, kMissedInitial);
}

void COfferStates::SetMissedInitialInterval(const SOffer& offer) { Write(offer.descriptor.ID, kMissedInitial, true); }

int32_t COfferStates::GetDayOfYearWasShown(const SOffer& offer) const
{
  const nlohmann::json* day = Find(offer.descriptor.ID, kDayOfYear);
  // -1 stands for no recorded day; GetDayNumber gives 0 to 364, so the two cannot be confused.
  if (!day || !day->is_number())
    return -1;
  if (day->is_number_integer())
    return int32_t(day->get<int64_t>());
  // A fraction is cut; a value no 32-bit day can hold reads as none.
  const double value = day->get<double>();
  // The bounds are checked before the cast because converting an out-of-range double is undefined.
  // They are open by one to allow for the cut: 2147483647.9 still gives 2147483647.
  return value > -2147483649.0 && value < 2147483648.0 ? int32_t(value) : -1;
}

void COfferStates::SetDayOfYearWasShown(const SOffer& offer, int32_t day)
{
  Write(offer.descriptor.ID, kDayOfYear, int64_t(day));
}

bool COfferStates::GetInAppPurchased() const { return GetFlag(kGenericData, kInAppPurchased); }

void COfferStates::SetInAppPurchased(bool purchased) { Write(kGenericData, kInAppPurchased, purchased); }

// Counts days of 86400 seconds within cycles of 365 days, giving 0 to 364; it is not the
// calendar's day of the year. 172800000 ms gives 2, and 366 full days, 31622400000 ms, give 1.
int32_t GetDayNumber(uint64_t serverMs) { return int32_t(((serverMs / 1000) % 31536000) / 86400); }

int32_t GetDayNumber() { return GetDayNumber(RVSManager::GetInstance()->GetServerTime()); }

} // namespace Ovenfly::RVSWrapper
