/*
 * Keeps the settings fields and the utilities' key-value storage in step, and owns the registered
 * blobs and servers. Load lets values assigned beforehand win over stored ones, except for the
 * sandbox mark, which it takes from storage. The id setters also write a YES or NO state beside
 * the id, and GetFacebookIdState reads that state back without looking at the field.
 */
#include "RVS/Context/Settings.h"

#include "Platform/System/Log.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Utils/Utils.h"

namespace RVS::Context {
namespace {

constexpr char kFacebookIdKey[] = "RVS::ID::FB";
constexpr char kDeviceIdKey[] = "RVS::ID::DID";
constexpr char kNickKey[] = "RVS::NICK";
constexpr char kSandboxKey[] = "RVS::SANDBOX";
constexpr char kTokenKey[] = "RVS::TOKEN";
constexpr char kFacebookIdStateKey[] = "RVS::IDSTATE::FBID";
constexpr char kDeviceIdStateKey[] = "RVS::IDSTATE::DID";

const char* IdStateText(const std::string& id) { return id.empty() ? "NO" : "YES"; }

void TakeIfEmpty(std::string& field, const std::string& value)
{
  if (field.empty())
    field = value;
}

} // namespace

Settings::Settings() = default;
Settings::~Settings() = default;

std::string Settings::ReadValue(const std::string& key) const
{
  return GetUtils() ? GetUtils()->GetValue(key) : std::string();
}

void Settings::StoreValue(const std::string& key, const std::string& value) const
{
  if (GetUtils())
    GetUtils()->SetValue(key, value);
}

void Settings::Load()
{
  loaded = true;
  // Any text other than "T" reads as false, also the empty one ReadValue gives without utilities.
  sandbox = ReadValue(kSandboxKey) == "T";
  // An id that is not found leaves the stored state as it was; it is not turned into NO.
  if (facebookId.empty()) {
    facebookId = ReadValue(kFacebookIdKey);
    if (!facebookId.empty())
      StoreValue(kFacebookIdStateKey, "YES");
  }
  if (deviceId.empty()) {
    deviceId = ReadValue(kDeviceIdKey);
    // The utilities' id is only the fallback; the write at the end of Load lets later runs read it
    // from storage.
    if (deviceId.empty() && GetUtils())
      deviceId = GetUtils()->GetDeviceId();
    if (!deviceId.empty())
      StoreValue(kDeviceIdStateKey, "YES");
  }
  if (nickName.empty())
    nickName = ReadValue(kNickKey);
  if (token.empty())
    token = ReadValue(kTokenKey);
  if (Utils::Utils* utils = GetUtils()) {
    TakeIfEmpty(gameVersion, utils->GetGameVersion());
    if (gameBuild == 0)
      gameBuild = utils->GetBuildNumber();
    TakeIfEmpty(deviceModel, utils->GetDeviceModel());
    TakeIfEmpty(deviceOs, utils->GetDeviceOs());
    TakeIfEmpty(deviceRegion, utils->GetDeviceRegion());
    TakeIfEmpty(deviceLanguage, utils->GetDeviceLanguage());
  }
  // Catches up on ids set before there was a session, because the setters then write only the
  // state.
  StoreValue(kFacebookIdKey, facebookId);
  StoreValue(kDeviceIdKey, deviceId);
  StoreValue(kNickKey, nickName);
}

bool Settings::SetFacebookId(const std::string& id, bool reopen)
{
  if (id == facebookId)
    return false;
  facebookId = id;
  StoreValue(kFacebookIdStateKey, IdStateText(id));
  SessionI* session = GetSession();
  if (!session)
    return false;
  StoreValue(kFacebookIdKey, id);
  return reopen && !session->IsStopped() && session->Reopen();
}

void Settings::SetDeviceId(const std::string& id)
{
  if (id == deviceId)
    return;
  deviceId = id;
  StoreValue(kDeviceIdStateKey, IdStateText(id));
  if (GetSession())
    StoreValue(kDeviceIdKey, id);
}

void Settings::SetSandbox(bool flag)
{
  if (!flag)
    return;
  sandbox = true;
  StoreValue(kSandboxKey, "T");
}

bool Settings::SetNick(const std::string& name)
{
  // The comparison has to come before the field is overwritten below. A name given before Load is
  // not queued.
  if (loaded && name != nickName && GetSession())
    GetSession()->QueuePlayerData("nick", name);
  nickName = name;
  return GetUtils() && GetUtils()->SetValue(kNickKey, name);
}

int32_t Settings::GetFacebookIdState() const
{
  const std::string state = ReadValue(kFacebookIdStateKey);
  return state == "YES" ? kIdSet : state == "NO" ? kIdEmpty : kIdUnknown;
}

void Settings::AddServer(std::unique_ptr<Server> server) { servers.push_back(std::move(server)); }

bool Settings::RegisterBlob(std::unique_ptr<Blob> blob)
{
  const std::string name = blob->GetName();
  // The rejected blob is destroyed on return, since this method owns it.
  if (m_blobs.count(name)) {
    Platform::System::LogTagged("RVS", "a second blob \"%s\" is not registered", name.c_str());
    return false;
  }
  Blob& registered = *(m_blobs[name] = std::move(blob));
  if (registered.IsPersistent()) {
    const std::string stored = ReadValue(BlobStorageKey(name));
    // The text is wrapped as a JSON string, not parsed here.
    if (!stored.empty())
      registered.Uncompress(nlohmann::json(stored), true);
  }
  return true;
}

bool Settings::HasBlob(const Blob* blob) const
{
  // Compares addresses only and never reads through the argument, so a null pointer simply gives
  // false.
  for (const auto& [name, registered] : m_blobs)
    if (registered.get() == blob)
      return true;
  return false;
}

Blob* Settings::FindBlob(const std::string& name) const
{
  const auto found = m_blobs.find(name);
  return found == m_blobs.end() ? nullptr : found->second.get();
}

} // namespace RVS::Context
