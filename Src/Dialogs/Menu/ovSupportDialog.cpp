#include "Src/Dialogs/Menu/ovSupportDialog.h"

#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/System/Log.h"
#include "Platform/System/OnlineSettings.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovServerManager.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "ZarN/ZOsServices.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kPressedLookSet = 1;
// The save record's text array holding the social-network id the game stored.
constexpr int kSupportDialogSocialIdText = 1;

std::string OwnText(const IObject* object)
{
  const auto* text = dynamic_cast<const L::CTextObject*>(object);
  return text && text->GetText() ? text->GetText() : "";
}

std::string SupportVersion()
{
  return GetAppVersion() + "." + GetAppBuildNumber() + "." + GetAppRevisionNumber();
}

} // namespace

CSupportDialog::CSupportDialog(CGameData* gameData)
  : CGroupedMenuDialog("Support_Dialog", EDialogID::Support, kLayoutName, gameData), CWalletHostHolder(gameData),
    m_deviceId(kSupportDeviceIdLength, '0')
{
}

CSupportDialog::~CSupportDialog() { CSupportDialog::Clear(); }

void CSupportDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                  std::vector<SRenderElement>& elements)
{
  const char* part = GetPropertyUISupportScreenPart(object);
  if (IsContainer(object)) {
    const auto button = [&](const char* name, int group, int eventId, CButtonNode*& made) {
      elements.emplace_back(object, x, y, scaleX, scaleY, group, group, -1);
      made = CreateButton(name, object, eventId, nullptr);
      made->SelectSet(kPressedLookSet);
    };
    if (Is(part, "Support_Cancel"))
      button("Support_Cancel", CancelButton, int(EUserEventType::CloseDialog), m_pCancel);
    else if (Is(part, "Support_ContactUs"))
      button("Support_ContactUs", ContactButton, 0, m_pContact);
    else if (Is(part, "Support_CopyToClipboard"))
      button("Support_CopyToClipboard", CopyButton, 0, m_pCopy);
    else
      BuildChildren(object, x, y, scaleX, scaleY, elements, [this](IObject* child) { return AcceptLayoutObject(child); });
    return;
  }
  int group = 0;
  if (object->GetTypeID() == L::OBJECT_TEXT && Is(part, "Support_DeviceID")) {
    group = DeviceIdText;
    auto* server = dynamic_cast<CServerManager*>(m_pOwner ? m_pOwner->GetServerManager() : nullptr);
    if (m_sources.deviceId || server)
      m_deviceId = (m_sources.deviceId ? m_sources.deviceId() : server->GetDeviceId()).substr(0, kSupportDeviceIdLength);
    SetPlainText(object, m_deviceId.c_str());
  } else if (object->GetTypeID() == L::OBJECT_TEXT && Is(part, "Support_Version")) {
    group = VersionText;
  }
  elements.emplace_back(object, x, y, scaleX, scaleY, group, 0, -1);
}

void CSupportDialog::AfterBuild()
{
  // The layout's own text stays the format, so every opening fills it anew.
  const std::string version = SupportVersion();
  ForEachTextOfGroup(VersionText, [&version](STextElement& element) {
    STextElement::SetText(element, FormatText(OwnText(element.object).c_str(), version.c_str()).c_str());
  });
}

CButtonNode* CSupportDialog::ButtonOfGroup(int group) const
{
  return group == CancelButton ? m_pCancel : group == CopyButton ? m_pCopy : group == ContactButton ? m_pContact : nullptr;
}

void CSupportDialog::OnShow() { PlaceAtDialogAnchor(); }

SSupportFacts CSupportDialog::GatherFacts() const
{
  SSupportFacts facts;
  facts.deviceId = m_deviceId;
  facts.version = SupportVersion();
  facts.osName = GetOperatingSystemName();
  facts.model = GetDeviceModelName();
  SSaveDataView* view = m_pOwner ? m_pOwner->GetSaveView() : nullptr;
  if (view) {
    facts.hasSave = true;
    facts.xpLevel = view->ExperienceLevel();
    facts.xp = view->Experience();
    const SXPLevel* level = m_pOwner->GetCurrentXPLevel();
    facts.xpNeeded = level ? level->XP : 0;
    facts.coins = int(view->Coins());
    facts.gems = int(view->Gems());
  }
  if (m_sources.activeMode) {
    facts.activeMode = m_sources.activeMode();
  } else if (CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr) {
    facts.activeMode = wallet->IsActiveMode();
  }
  if (m_sources.socialId) {
    facts.socialId = m_sources.socialId();
  } else if (view && view->data) {
    const char* stored = view->data->textArrays[kSupportDialogSocialIdText];
    facts.socialId.assign(stored, strnlen(stored, sizeof view->data->textArrays[kSupportDialogSocialIdText]));
  }
  return facts;
}

void CSupportDialog::CopyReport()
{
  CopyTextToClipboard(BuildSupportReport(GatherFacts()).c_str());
  if (m_pOwner)
    m_pOwner->GetSoundLoader()->PlayUISound(Sound_DeviceID_Copied, 0);
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher) {
    CDialogArg arg;
    arg.m_iDialogId = EDialogID::IDCopied;
    dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
  }
}

void CSupportDialog::ContactSupport()
{
  if (!IsInternetAvailable()) {
    if (GetWalletHost().GetActiveCurrencyDialog() == 0)
      GetWalletHost().ShowNoInternetDialog(nullptr);
    return;
  }
  // Only a web page is handed to the system's launcher, whatever the settings
  // file says.
  const std::string origin = Platform::System::GetOnlineSettings().supportPageOrigin;
  if (origin.rfind("https://", 0) != 0) {
    Platform::System::LogTagged("Support", "No web address of the support page is set; none opened");
    return;
  }
  Zarn::OpenUrl(BuildSupportAddress(origin, GatherFacts()).c_str());
}

bool CSupportDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* button = ReleasedButton(point);
  if (!button)
    return false;
  if (button == m_pCopy)
    CopyReport();
  else if (button == m_pContact)
    ContactSupport();
  return true;
}

void CSupportDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  m_pCancel = m_pCopy = m_pContact = nullptr;
}

} // namespace Ovenfly
