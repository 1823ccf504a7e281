/*
 * Shows the terms notice, whose OK button closes it and whose link zones open the terms page.
 * Building the layout collects the text, the button and a set of zones per language; a press is
 * tested only against the zones of the saved language. The HUD buttons are put to rest before the
 * build and woken again in Clear. Dispatcher events keep the notice in front of other dialogs and
 * choose the underline that Render lends to the font.
 */
#include "Src/Dialogs/Menu/ovPrivacyPolicyDialog.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Platform/System/OnlineSettings.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/HUD/ovNoticeHud.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWebPages.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// The OK face of the notices' button layout.
constexpr int kNoticeButtonOkFace = 1;

} // namespace

CPrivacyPolicyDialog::CPrivacyPolicyDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::PrivacyPolicy, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  if (m_pDispatcher) {
    // The handler list is changed only under the dispatcher's lock, here and in the destructor.
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    for (EUserEventType event :
         {EUserEventType::DialogLoaded, EUserEventType::DialogClosed, EUserEventType::LanguageChanged})
      m_pDispatcher->AddHandler(this, int(event));
  }
}

CPrivacyPolicyDialog::~CPrivacyPolicyDialog()
{
  if (m_pDispatcher) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    // Must happen before the object is gone, or the dispatcher would go on calling a dead handler.
    m_pDispatcher->RemoveHandler(this);
  }
  // The display may be gone by now; the layout node goes with the base.
}

bool CPrivacyPolicyDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  // Checked before the HUD buttons are put to rest, so a missing layout leaves them as they were.
  if (!layout || !layout->GetRoot())
    return false;
  RestHudButtons(m_pOwner);
  return CBaseDialogNode::BuildFromLayout();
}

void CPrivacyPolicyDialog::AddLayoutRootObject(IObject* object)
{
  // Everything starts hidden and the branches below show what belongs to the notice; an object
  // that is rejected or matches no branch stays hidden.
  object->SetVisible(false);
  if (!AcceptLayoutObject(object))
    return;
  const char* part = GetPropertyUIPrivacyPolicyPart(object);
  const bool text = object->GetTypeID() == L::OBJECT_TEXT;
  if (Is(part, "Text_Accept") || Is(part, "Text_Title")) {
    object->SetVisible(text);
  } else if (Is(part, "Text_TermsOfService")) {
    if (text) {
      m_pTerms = static_cast<L::CTextObject*>(object);
      object->SetVisible(true);
    }
  } else if (Is(part, "Button_Ok")) {
    // Only the first OK container becomes the button; a further one stays hidden.
    if (IsContainerKind(object->GetTypeID()) && !m_pOk) {
      object->SetVisible(true);
      m_pOk = new CButton(object->GetName(), object);
      m_pOk->SetState(Available);
      m_pOk->SelectSet(kNoticeButtonOkFace);
      // Escape finds it by its event; the dialog closes itself on the click,
      // since a posted close would close the dialog under this one.
      m_pOk->m_iEventId = int(EUserEventType::CloseDialog);
      m_pOk->SetCallback(MakeButtonCallback([] {}));
      // The base's button list holds the button; m_pOk is just a shortcut to it and is reset in
      // Clear.
      m_buttons.PushBack(m_pOk);
    }
  } else if (Is(part, "Dummy_LinkHitZone")) {
    // The zones stay hidden and serve only for hit tests. An unknown language code is dropped
    // here, which keeps the index within m_zones.
    const int language = LanguageFromCode(GetPropertyUILangSelectionFlag(object));
    if (object->GetTypeID() == L::OBJECT_DUMMY && language >= 0 && language < kLanguages)
      m_zones[language].push_back(static_cast<L::CDummyObject*>(object));
  } else {
    object->SetVisible(Is(GetPropertyUIElement(object), "Dialog"));
  }
}

bool CPrivacyPolicyDialog::OnPointerDown(const Vector2& point)
{
  // The base's answer is not used: the result tells only whether a link zone was hit.
  CBaseDialogNode::OnPointerDown(point);
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  if (!save || save->language < 0 || save->language >= kLanguages)
    return false;
  // The zones were placed with the layout, before the dialog's offset.
  const Vector2 at{point.x - m_offset.x, point.y - m_offset.y};
  for (const L::CDummyObject* zone : m_zones[save->language]) {
    if (!zone->ContainsPoint(at))
      continue;
    // Without internet the no-internet dialog opens only if no currency dialog is active. The
    // press counts as handled in either case.
    if (IsInternetAvailable())
      OpenWebPage(Platform::System::GetOnlineSettings().termsPageAddress, "PrivacyPolicy");
    else if (GetWalletHost().GetActiveCurrencyDialog() == 0)
      GetWalletHost().ShowNoInternetDialog(nullptr);
    return true;
  }
  return false;
}

bool CPrivacyPolicyDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* clicked = ReleasedButton(point);
  // The null test comes first so that no clicked button and a missing OK button don't compare as
  // equal.
  if (!clicked || clicked != m_pOk)
    return false;
  Close(false);
  return true;
}

void CPrivacyPolicyDialog::OnShow()
{
  if (m_pOk)
    m_pOk->SetVisible(true);
}

void CPrivacyPolicyDialog::Render()
{
  Ulmara::CResourceFont* resource = m_pTerms ? m_pTerms->GetAppliedFontResource() : nullptr;
  CFont* font = resource ? resource->m_pFont : nullptr;
  if (!font) {
    CBaseDialogNode::Render();
    return;
  }
  // The font object may serve other texts too, so its underline edges are replaced for this one
  // render and put back right after it.
  const float top = font->m_fUnderlineTop, bottom = font->m_fUnderlineBottom;
  font->m_fUnderlineTop = m_decoration[0];
  font->m_fUnderlineBottom = m_decoration[1];
  CBaseDialogNode::Render();
  font->m_fUnderlineTop = top;
  font->m_fUnderlineBottom = bottom;
}

void CPrivacyPolicyDialog::Clear()
{
  // Read before the base clears, since the layout node may be gone afterwards. It keeps Clear on a
  // notice that was never built from waking HUD buttons that this dialog didn't put to rest.
  const bool wasBuilt = m_pLayoutNode != nullptr;
  CBaseDialogNode::Clear();
  if (wasBuilt)
    WakeHudButtons(m_pOwner);
  // These pointers refer to layout objects and to the button list, so they are dropped together
  // with the layout.
  for (auto& zones : m_zones)
    zones.clear();
  m_pTerms = nullptr;
  m_pOk = nullptr;
}

void CPrivacyPolicyDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event)
    return;
  if (event->id == int(EUserEventType::LanguageChanged)) {
    // The cached geometry was made for the former language's text and has to be built anew.
    if (m_pTerms)
      m_pTerms->SetCachedGeometry(nullptr);
    const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
    // Without a save the usual factors apply.
    const float* factors = save && save->language == Zarn::LANG_KO ? kKoreanDecoration : kUsualDecoration;
    m_decoration[0] = factors[0];
    m_decoration[1] = factors[1];
    return;
  }
  // Language changes are handled above even while the notice is closed; the reordering below is
  // only for an open one.
  if (!m_bOpen || (event->id != int(EUserEventType::DialogLoaded) && event->id != int(EUserEventType::DialogClosed)))
    return;
  if (auto* dialogs = m_pOwner ? dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager()) : nullptr) {
    // The order matters: the no-internet dialog is raised last, so it ends up above the notice
    // that can open it.
    dialogs->BringDialogToFront(m_iKind);
    dialogs->BringDialogToFront(EDialogID::CurrencyNoInternet);
  }
}

} // namespace Ovenfly
