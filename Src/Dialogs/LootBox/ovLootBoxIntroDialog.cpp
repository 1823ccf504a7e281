/*
 * Runs the loot-box dialog through its phases: Intro, Loading, Participation, Revealed, Returning
 * and back to Intro. Wallet answers and the player's taps start a step, Update waits for the
 * resource loader between steps, and the ends of fades finish them. An answer that carries a box
 * goes through OpenBox and BeginOpening to the animated box, whose callback leads to Reveal; once
 * the cards are done, EndReveal offers the way out. Requests, purchases and openings share flags
 * that keep them from overlapping, and wallet answers are heard even while the dialog is closed.
 */
#include "Src/Dialogs/LootBox/ovLootBoxIntroDialog.h"

#include <algorithm>
#include <mutex>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Text/ulResourceFont.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Shop/ovLootBoxNotification.h"
#include "Src/Dialogs/LootBox/ovRewardsLayout.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGlowHelper.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovStore.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/Font.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kUnlimitedAttempts = -1;
constexpr int kStatusNotAllowed = 16;
constexpr int kLootBoxPurchase = 1;
constexpr int kPurchaseSucceeded = 0;
constexpr int kLoginNoAnswer = 5;
constexpr int kGiveUpAttempt = 2;
constexpr int kGiveUpLoginFailures = 3;
// MakeGlow creates one fade group for each name, then looks four of them up and uses the result
// without a test, so "Intro", "YouWin", "CloseButton" and "TryAgainButton" must stay in this list.
constexpr const char* kFadeGroups[] = {"Intro", "CloseButton", "TryAgainButton", "Background", "YouWin", "LootBox"};
// GemsAmount is left out because its text is handed to the wheel, and YouWin because it fades and
// shows on its own.
constexpr int kIntroTextLists[] = {CLootBoxIntroDialog::MysteryBox, CLootBoxIntroDialog::Guaranteed,
                                   CLootBoxIntroDialog::YouCanFind, CLootBoxIntroDialog::Price,
                                   CLootBoxIntroDialog::Conversion, CLootBoxIntroDialog::Rewards};

const char* StringProperty(const IObject* object, const char* name)
{
  // The cast also turns away a property of another type, which is then treated like one that is
  // not there.
  const auto* property = object ? dynamic_cast<const L::CStringProperty*>(object->FindProperty(name)) : nullptr;
  return property ? property->GetValue() : "";
}

L::CEffectObject* LootBoxIntroDialogEffect(IObject* object) { return dynamic_cast<L::CEffectObject*>(object); }

void PlaySpine(IObject* object, const char* name, bool loop)
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(object))
    animation->SetAnimation(name, loop, 0);
}

void StartEffect(IObject* object)
{
  if (L::CEffectObject* effect = LootBoxIntroDialogEffect(object)) {
    effect->SetVisible(true);
    effect->EmitterStart();
  }
}

void StopLooping(IObject* object)
{
  if (L::CEffectObject* effect = LootBoxIntroDialogEffect(object)) {
    // With looping off the emitter comes to its own end. Update ends the reveal only when no gem
    // effect is emitting, so a looping one would hold it open.
    effect->m_pLoop->SetValue(false);
    effect->Update();
  }
}

bool IsEmitting(IObject* object)
{
  const Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(object);
  // An object without an emitter counts as stopped.
  return emitter && emitter->m_iState != Ulmara::MagicParticles::CEmitter::kStopped;
}

// Scripts that show the first object of these lists themselves.
bool ShowsFirstOfEveryList()
{
  const int language = Zarn::g_CurrentLanguage;
  return language == Zarn::LANG_JP || language == Zarn::LANG_ZH_HANS || language == Zarn::LANG_ZH_HANT ||
         language == Zarn::LANG_KO;
}

void SetAlpha(IObject* object, uint8_t alpha)
{
  if (object)
    object->SetColorAlphaI(alpha);
}

RVSWrapper::SOffer* LootboxOffer()
{
  RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  return backend ? backend->FindLootboxOffer() : nullptr;
}

} // namespace

CLootBoxIntroDialog::CLootBoxIntroDialog(CGameData* gameData)
  : CStagedLayoutDialog(kLayoutName, EDialogID::LootBoxIntro, gameData),
    CWalletHostHolder(gameData),
    m_pOwnLootboxWallet(std::make_unique<CCurrencyLootboxWallet>(gameData)),
    m_pLootboxWallet(m_pOwnLootboxWallet.get())
{
  m_bLoadsInSteps = true;
  m_pLayoutResource = FindResource(kLayoutName);
  m_pHelper = std::make_unique<CRewardsHelper>(gameData, m_pLootboxWallet, this);
  m_pLevelUp = std::make_unique<CLootBoxLevelUpHandler>(gameData);
  // Listening starts here and not in OnShow, so a box that arrives while the dialog is closed can
  // still bring it up.
  GetWalletHost().AddListener(&m_cmDelegate);
}

CLootBoxIntroDialog::~CLootBoxIntroDialog()
{
  GetWalletHost().RemoveListener(&m_cmDelegate);
  // Requests are sent with a pointer to m_getDelegate, so the wallet has to drop it before this
  // member is destroyed.
  if (CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr)
    wallet->ForgetRequestDelegate(&m_getDelegate);
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr) {
    // Handlers are added and removed under the dispatcher's lock, here as in OnShow and OnClosed.
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
  // The cards and the wheel hold layout objects: they go before the layout.
  m_pRewardsLayout.reset();
  m_pWheel.reset();
  m_pBox.reset();
}

void CLootBoxIntroDialog::OnWalletHostChanging(IWalletDialogHost& from, IWalletDialogHost& to)
{
  // The listener moves with the host, so one host at a time reports to m_cmDelegate and the
  // destructor removes it from the right one.
  from.RemoveListener(&m_cmDelegate);
  to.AddListener(&m_cmDelegate);
}

void CLootBoxIntroDialog::SetLootboxWallet(ILootboxWallet* wallet)
{
  // Null goes back to the wallet the dialog made for itself.
  m_pLootboxWallet = wallet ? wallet : m_pOwnLootboxWallet.get();
  // The old helper was built on the old wallet, so a new one replaces it. Rewards the old one had
  // parsed go with it; change the wallet before a box arrives.
  m_pHelper = std::make_unique<CRewardsHelper>(m_pOwner, m_pLootboxWallet, this);
}

IObject* CLootBoxIntroDialog::GetObject(const char* name) const
{
  const auto found = m_objects.find(name);
  return found == m_objects.end() ? nullptr : found->second;
}

// Layout binding.

void CLootBoxIntroDialog::RequestStagedObjects(const std::vector<IObject*>& roots)
{
  // Must exist before the loop, because BindIntro reaches BindRewards, which adds its containers
  // to it. Clear drops it, so each load makes a new one.
  if (!m_pRewardsLayout)
    m_pRewardsLayout = std::make_unique<CRewardsLayout>([this] { OnCardsDone(); });
  for (IObject* object : roots) {
    BindIntro(object);
    // Roots start hidden, and EnterIntro shows those that the first phase needs.
    object->SetVisible(false);
  }
  // The icon goes with the wheel group because that group stays loaded through all phases, while
  // the other three come and go.
  if (Ulmara::CResourceBase* gems = FindResource(kGemsIcon))
    m_groups[WheelGroup].extras.push_back(gems);
  // The participation and reveal groups wait for BeginOpening, so they cost nothing until a box is
  // opened.
  LoadGroup(IntroGroup);
  LoadGroup(WheelGroup);
}

void CLootBoxIntroDialog::AddToGroup(int group, IObject* object)
{
  if (object)
    m_groups[size_t(group)].objects.push_back(object);
}

void CLootBoxIntroDialog::LoadGroup(int group)
{
  // Call this only for a group that is not loaded. The flag is not tested here, and a second call
  // would add requests that a single ReleaseGroup does not take back.
  SResourceGroup& entry = m_groups[size_t(group)];
  for (IObject* object : entry.objects)
    RequestObjectWithWords(object);
  for (Ulmara::CResourceBase* extra : entry.extras)
    RequestResource(extra, true);
  entry.loaded = true;
}

void CLootBoxIntroDialog::ReleaseGroup(int group)
{
  SResourceGroup& entry = m_groups[size_t(group)];
  // Makes a repeated release harmless: ReleaseLayout and Clear both go through every group.
  if (!entry.loaded)
    return;
  for (IObject* object : entry.objects)
    ReleaseObjectWithWords(object);
  // An extra without any requests left is skipped, so its count is not taken below zero.
  for (Ulmara::CResourceBase* extra : entry.extras)
    if (extra->m_iRequestCount > 0)
      ReleaseResource(extra, true);
  entry.loaded = false;
}

void CLootBoxIntroDialog::BindIntro(IObject* object)
{
  // The part name decides everything: one table keeps objects for GetObject, one fills the text
  // lists, and one assigns resource groups. A name may stand in several tables, as "Intro_Bg" does
  // in the first and the last.
  const std::string part = StringProperty(object, "UI_LootBoxIntroPart");
  static const char* const kKept[] = {"Intro_Bg", "Participation_Bg", "Wheel_Animation", "FrameMask",
                                      "Bokech_Animation", "Intro_Obj", "Gems_Sound", "Jump_Sound", "Open_Sound"};
  static const std::pair<const char*, int> kGroups[] = {
      {"Intro_Bg", WheelGroup},         {"Participation_Bg", ParticipationGroup}, {"Wheel_Animation", WheelGroup},
      {"GemsAmmount_Text", IntroGroup}, {"Conversion_Text", IntroGroup},          {"Bokech_Animation", WheelGroup},
      {"Intro_Obj", IntroGroup},        {"Price", IntroGroup},                    {"Guaranteed_Text", IntroGroup},
      {"Rewards_Text", IntroGroup},     {"YouCanFind_Text", IntroGroup},          {"Icon", WheelGroup},
      {"Gems_Sound", WheelGroup},       {"Jump_Sound", WheelGroup},               {"Open_Sound", WheelGroup}};
  static const std::pair<const char*, int> kTexts[] = {{"GemsAmmount_Text", GemsAmount}, {"Conversion_Text", Conversion},
                                                       {"Price", Price}, {"Guaranteed_Text", Guaranteed},
                                                       {"Rewards_Text", Rewards}, {"YouCanFind_Text", YouCanFind}};
  // Tells whether the part is to be looked up in kGroups below. Buttons leave it false, since
  // BindButton assigns their groups itself.
  bool bound = false;
  for (const char* name : kKept)
    if (part == name) {
      m_objects[part] = object;
      bound = true;
    }
  for (const auto& [name, list] : kTexts)
    if (part == name) {
      m_textLists[size_t(list)].push_back(object);
      bound = true;
    }
  if (part == "Unlock_Button") {
    BindButton(UnlockButton, object);
  } else if (part == "Close_Button") {
    BindButton(CloseButton, object);
  } else if (part == "Icon") {
    const std::string type = StringProperty(object, "LootBoxRewardType");
    static const char* const kIconTypes[] = {"Apparatus", "Location", "Gems", "CupcakesRefill", "AutomaticMachine"};
    // A type that is not in the list takes the location slot. The index found is used directly for
    // m_icons, so "Gems" fills slot 2 and the list must keep the order of the icon enumerators.
    int icon = IconLocation;
    for (int i = 0; i < kIcons; ++i)
      if (type == kIconTypes[i])
        icon = i;
    m_icons[size_t(icon)] = object;
    bound = true;
  } else if (part == "Participation_Layout") {
    m_objects[part] = object;
    // The children of the nested layout carry a part property of their own, so they are bound by a
    // separate method and then hidden until their phase shows them.
    for (IObject* child : ChildrenOf(object)) {
      BindParticipation(child);
      child->SetVisible(false);
    }
  }
  if (part == "Gems_Sound")
    m_sounds[SoundGems] = object;
  else if (part == "Jump_Sound")
    m_sounds[SoundJump] = object;
  else if (part == "Open_Sound")
    m_sounds[SoundOpen] = object;
  if (bound)
    for (const auto& [name, group] : kGroups)
      if (part == name)
        AddToGroup(group, object);
}

void CLootBoxIntroDialog::BindParticipation(IObject* object)
{
  const std::string part = StringProperty(object, "UI_LootBoxParticipationPart");
  static const char* const kKept[] = {"LootBox_Bg_Anim", "LootBox_Animation", "LootBox_Open_Effect",
                                      "LootBox_Confetti_Effect"};
  // A part may belong to two groups. "LootBox_Animation" is requested by the intro and the
  // participation group, so when OnIntroFaded releases the intro group the box still has its other
  // request.
  static const std::pair<const char*, int> kGroups[] = {
      {"LootBox_Bg_Anim", ParticipationGroup},     {"LootBox_Bg_Anim", RevealGroup},
      {"LootBox_Animation", IntroGroup},           {"LootBox_Animation", ParticipationGroup},
      {"LootBox_Open_Effect", ParticipationGroup}, {"LootBox_Confetti_Effect", RevealGroup},
      {"YouWin_Text", RevealGroup},                {"MysteryBox_Text", IntroGroup},
      {"Gems_Effect", RevealGroup}};
  bool bound = false;
  for (const char* name : kKept)
    if (part == name) {
      m_objects[part] = object;
      bound = true;
    }
  if (part == "LootBox_Open_Effect" || part == "LootBox_Confetti_Effect") {
    StopLooping(object);
  } else if (part == "Gems_Effect") {
    StopLooping(object);
    m_gemEffects.push_back(object);
    bound = true;
  } else if (part == "YouWin_Text") {
    m_textLists[YouWin].push_back(object);
    bound = true;
  } else if (part == "MysteryBox_Text") {
    m_textLists[MysteryBox].push_back(object);
    bound = true;
  } else if (part == "TryAgain_Button") {
    BindButton(TryAgainButton, object);
  } else if (part == "Help_Button") {
    BindButton(HelpButton, object);
  } else if (part == "LootBox_TapZone") {
    // The position is taken as the centre of the zone. At (100, 50) with size (40, 20) the corners
    // are (80, 40), (120, 40), (120, 60) and (80, 60), listed in order around the edge for
    // IsPointInQuad.
    const Vector2 at = object->GetPosition(), size = object->GetSize();
    m_tapZone[0] = {at.x - size.x / 2.0f, at.y - size.y / 2.0f};
    m_tapZone[1] = {at.x + size.x / 2.0f, at.y - size.y / 2.0f};
    m_tapZone[2] = {at.x + size.x / 2.0f, at.y + size.y / 2.0f};
    m_tapZone[3] = {at.x - size.x / 2.0f, at.y + size.y / 2.0f};
  } else if (part == "Rewards") {
    BindRewards(object);
  }
  if (bound)
    for (const auto& [name, group] : kGroups)
      if (part == name)
        AddToGroup(group, object);
}

void CLootBoxIntroDialog::BindButton(int slot, IObject* object)
{
  SButtonSlot& entry = m_buttonSlots[size_t(slot)];
  // One slot gathers several layout objects of the same part, told apart by type: a container
  // becomes the button, a dummy widens the area that can be tapped, and a text becomes the title.
  const int kind = object->GetTypeID();
  if (IsContainerKind(kind)) {
    // The first container keeps the slot; another would put a second button on the list for the
    // same action.
    if (entry.button)
      return;
    entry.object = object;
    entry.button = new CButton(object->GetName(), object);
    entry.button->SetState(Available);
    entry.button->SelectSet(slot == UnlockButton || slot == TryAgainButton ? 1 : 0);
    std::function<void()> click;
    switch (slot) {
    case CloseButton: click = [this] { OnClose(); }; break;
    case UnlockButton: click = [this] { OnUnlock(); }; break;
    case TryAgainButton: click = [this] { OnTryAgain(); }; break;
    default: click = [this] { OnHelp(); }; break;
    }
    entry.button->SetCallback(MakeButtonCallback(click));
    m_buttons.PushBack(entry.button);
    // Held while the dialog is open, as the button keeps its layout's
    // objects; the faces inside are requested too, since a nested layout
    // loaded with the dialog's lists brings no pictures of its own.
    RequestStagedTree({object});
  } else if (kind == L::OBJECT_DUMMY && entry.button) {
    // A dummy counts only once the button exists, so the container has to come before it in the
    // layout.
    entry.button->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
  } else if (kind == L::OBJECT_TEXT) {
    entry.title = object;
    // Indexed by slot, so the order must follow the slot enumerators. Each title is loaded
    // together with the phase that shows it.
    static constexpr int kTitleGroups[kButtonSlots] = {WheelGroup, IntroGroup, RevealGroup, IntroGroup};
    AddToGroup(kTitleGroups[slot], object);
  }
}

void CLootBoxIntroDialog::BindRewards(IObject* container)
{
  m_rewardsSlots.push_back(container);
  // The card's layout is read now and held while the dialog is open, as are
  // nested layouts inside it (its help button keeps their objects); its own
  // pictures and texts come with the reveal, the items' with their tools.
  RequestStagedTree({container}, [](const IObject*) { return false; });
  // Dummies carry no picture and are passed over. Nested containers are held like the card itself,
  // and objects with a reward type are left out here because they belong to the tools.
  for (IObject* child : ChildrenOf(container)) {
    if (child->GetTypeID() == L::OBJECT_DUMMY)
      continue;
    if (IsContainerKind(child->GetTypeID()))
      RequestStagedTree({child});
    else if (!child->HasProperty("LootBoxRewardType"))
      AddToGroup(RevealGroup, child);
  }
  m_pRewardsLayout->AddLayout(container, [this](CButton* button) { m_buttons.PushBack(button); });
  if (!m_pHelper->IsSorted())
    m_pHelper->SortLayoutObjects(container);
}

// Building.

bool CLootBoxIntroDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  // m_pRewardsLayout comes from RequestStagedObjects, so a build before that stage is refused.
  if (!layout || !layout->GetRoot() || !m_pRewardsLayout)
    return false;
  CBaseDialogNode::BuildFromLayout();
  m_bClosed = false;
  // Without an offer the id keeps its earlier value; StartPurchase checks for an empty one.
  if (const RVSWrapper::SOffer* offer = LootboxOffer())
    m_productId = offer->descriptor.ProductID;
  // The flag outlives Clear, so after an answer without a box the next opening does not ask again
  // at this point.
  if (!m_bNoBoxWaiting)
    RequestState(kGetAttempts, false, false);
  SetHudButtons(false);

  for (int list : {Guaranteed, Conversion})
    for (IObject* object : m_textLists[size_t(list)])
      if (auto* text = dynamic_cast<L::CTextObject*>(object)) {
        text->SetRenderer(&m_iconRenderer);
        // Drops geometry that was made before the icon renderer was set.
        text->SetCachedGeometry(nullptr);
      }
  for (const auto& card : m_pRewardsLayout->GetLayouts())
    card->SetHelpTextRenderer(&m_iconRenderer);
  BindGemsIcon();

  MakeGlow();
  IObject* wheel = GetObject("Wheel_Animation");
  IObject* gemsText = m_textLists[GemsAmount].empty() ? nullptr : m_textLists[GemsAmount].front();
  // The wheel's fade callback keeps this reference, so the helper must outlive the wheel; Clear
  // resets the wheel first for that reason.
  CGlowHelper& glow = *m_pGlow;
  m_pWheel = std::make_unique<CWheel>(
      wheel, m_icons, gemsText, &m_iconRenderer, [this] { OnWheelJump(); },
      [&glow](IObject* object, const char* group, float alpha) { glow.AddFade(object, group, alpha); });
  m_pWheel->SetClipFrame(GetObject("FrameMask"));
  IObject* box = GetObject("LootBox_Animation");
  m_pBox = std::make_unique<CLootBox>(box, [this] { OnBoxOpened(); }, [this] { PlayOpenEffects(); });

  glow.AddFade(wheel, "Intro", 0.0f);
  for (int slot : {UnlockButton, HelpButton})
    glow.AddFade(m_buttonSlots[size_t(slot)].object, "Intro", 0.0f);
  for (int list : kIntroTextLists)
    for (IObject* object : m_textLists[size_t(list)])
      glow.AddFade(object, "Intro", 0.0f);
  glow.AddFade(GetObject("Intro_Obj"), "Intro", 0.0f);
  glow.AddFade(m_buttonSlots[CloseButton].object, "CloseButton", 255.0f);
  for (IObject* object : {m_buttonSlots[TryAgainButton].object, m_buttonSlots[TryAgainButton].title}) {
    // Starts transparent and hidden. EndReveal brings the button in, and only while the offer is
    // still available.
    SetAlpha(object, 0);
    if (object)
      object->SetVisible(false);
    glow.AddFade(object, "TryAgainButton", 255.0f);
  }
  glow.AddFade(GetObject("Intro_Bg"), "Background", 0.0f);
  SetAlpha(GetObject("Participation_Bg"), 0);
  glow.AddFade(GetObject("Participation_Bg"), "Background", 255.0f);
  for (IObject* object : m_textLists[YouWin]) {
    SetAlpha(object, 0);
    glow.AddFade(object, "YouWin", 255.0f);
  }
  glow.AddFade(box, "LootBox", 255.0f);

  SetTextList(Price, GetProductPrice(kPriceProduct));
  // Wallet answers may arrive before this line or after Clear, which is why other methods test
  // m_pPie for null.
  m_pPie = std::make_unique<CPieLoadingControl>(*this);
  EnterIntro();
  // Follows EnterIntro on purpose: BeginOpening moves the phase on to Loading and hides buttons
  // that EnterIntro makes available.
  if (m_bOpeningPending)
    BeginOpening();
  if (SSaveData* record = m_pOwner ? m_pOwner->GetSaveData() : nullptr)
    record->lootBoxIntroDue = 0;
  return true;
}

// 'l' and 'm' show the gem icon inside the guarantee and conversion texts,
// placed for the script of the saved language.
void CLootBoxIntroDialog::BindGemsIcon()
{
  struct SOffsets {
    float lx, ly, mx, my;
  };
  // The first pair places 'l', the second 'm'. Languages without a case use 0.04 and 0.19 for
  // both, while Japanese puts 'l' at -0.04, 0.25 and 'm' at 0.09, 0.25.
  SOffsets offsets{0.04f, 0.19f, 0.04f, 0.19f};
  switch (Zarn::g_CurrentLanguage) {
  case Zarn::LANG_JP: offsets = {-0.04f, 0.25f, 0.09f, 0.25f}; break;
  case Zarn::LANG_ZH_HANS:
  case Zarn::LANG_ZH_HANT: offsets = {0.02f, 0.25f, 0.09f, 0.23f}; break;
  case Zarn::LANG_KO: offsets = {-0.02f, 0.12f, -0.02f, 0.12f}; break;
  default: break;
  }
  m_pImageBinder = std::make_unique<Ulmara::ImageBinder>();
  m_pImageBinder->BindGemsIcon('l', 1.0f, offsets.lx, offsets.ly);
  m_pImageBinder->BindGemsIcon('m', 0.95f, offsets.mx, offsets.my);
  // This changes the fonts themselves and not single texts, so UnbindGemsIcon has to undo it when
  // the dialog is cleared.
  for (CFont* font : GemsIconFonts())
    m_pImageBinder->Apply(font, Ulmara::CResourceManager::GetInstance());
}

void CLootBoxIntroDialog::UnbindGemsIcon()
{
  if (!m_pImageBinder)
    return;
  // The fonts are found again through the text lists, so this must run before Clear empties them;
  // otherwise the images would stay in the fonts.
  for (CFont* font : GemsIconFonts())
    for (const auto& [character, binding] : m_pImageBinder->GetBindings())
      font->ClearCharImage(character);
  m_pImageBinder.reset();
}

// The bitmap fonts of the texts that show the icon; vector fonts draw
// their own glyphs only.
std::vector<CFont*> CLootBoxIntroDialog::GemsIconFonts() const
{
  std::vector<CFont*> fonts;
  for (int list : {Guaranteed, Conversion})
    for (IObject* object : m_textLists[size_t(list)]) {
      auto* text = dynamic_cast<L::CTextObject*>(object);
      Ulmara::CResourceFont* resource = text ? text->GetFontResource() : nullptr;
      CFont* font = resource && resource->GetFormat() == Ulmara::CResourceFont::LegacyFnt ? resource->m_pFont : nullptr;
      // Several texts can share one font; each font is listed once.
      if (font && std::find(fonts.begin(), fonts.end(), font) == fonts.end())
        fonts.push_back(font);
    }
  return fonts;
}

void CLootBoxIntroDialog::MakeGlow()
{
  m_pGlow = std::make_unique<CGlowHelper>();
  for (const char* group : kFadeGroups)
    m_pGlow->AddFadeGroup(std::make_unique<CGlowHelper::SFadeGroup>(group));
  using Member = Ulmara::FunctionMember<CLootBoxIntroDialog, void>;
  // Phase changes and button states hang on the ends of these four fades. "Background" and
  // "LootBox" get no callback, as nothing waits for them.
  m_pGlow->FindFadeGroup("Intro")->SetCallback(Member(this, &CLootBoxIntroDialog::OnIntroFaded));
  m_pGlow->FindFadeGroup("YouWin")->SetCallback(Member(this, &CLootBoxIntroDialog::OnYouWinFaded));
  m_pGlow->FindFadeGroup("CloseButton")->SetCallback(Member(this, &CLootBoxIntroDialog::OnCloseFaded));
  m_pGlow->FindFadeGroup("TryAgainButton")->SetCallback(Member(this, &CLootBoxIntroDialog::OnTryAgainFaded));
}

void CLootBoxIntroDialog::EnterIntro()
{
  m_iPhase = Intro;
  for (const char* name : {"Intro_Bg", "Intro_Obj", "Participation_Layout"})
    if (IObject* object = GetObject(name))
      object->SetVisible(true);
  // Used without a test, so EnterIntro may run only after BuildFromLayout has made the wheel.
  m_pWheel->SetVisible(true);
  PlaySpine(GetObject("Wheel_Animation"), "animation", true);
  if (IObject* bokeh = GetObject("Bokech_Animation")) {
    bokeh->SetVisible(true);
    PlaySpine(bokeh, "animation", true);
  }
  if (IObject* box = GetObject("LootBox_Animation"))
    box->SetVisible(true);
  for (int slot : {UnlockButton, CloseButton, HelpButton})
    SetButtonState(slot, Available);
  ShowButton(TryAgainButton, false);
  ShowIntroTexts(true);
  ShowPrizeText();
}

// The wallet server.

void CLootBoxIntroDialog::RequestState(int attempts, bool forced, bool hideButtons)
{
  // One request at a time, and none while an opening is put off, rewards are being consumed or a
  // loot-box call is queued. The forced flag lifts only the m_bOpeningPending test.
  if (m_bRequestInFlight || (m_bOpeningPending && !forced) || m_cmDelegate.deferredOpening ||
      m_pHelper->IsConsuming() || m_pLootboxWallet->IsLootboxQueued())
    return;
  // Cleared again by each way a request can end: an answer, a failure without a retry, or a
  // cancellation.
  m_bRequestInFlight = true;
  // A player who waits for a purchase, or has just paid, should not leave in the middle.
  // GiveUpWaiting makes the buttons available again if the wait fails.
  if (m_bWaitingToBuy || hideButtons) {
    SetButtonState(CloseButton, Hidden);
    SetButtonState(HelpButton, Hidden);
  }
  m_pLootboxWallet->SendLootbox("get", "", {}, attempts, &m_getDelegate);
}

void CLootBoxIntroDialog::OnGetAnswer()
{
  m_iFailedAttempts = 0;
  m_bRequestInFlight = false;
  std::string rewards, id;
  m_pLootboxWallet->TakeLootboxAnswer(rewards, id);
  if (!rewards.empty() && !id.empty()) {
    m_bNoBoxWaiting = false;
    // With an opening under way or put off, the new box is not parsed, so the rewards at hand are
    // not replaced. OnIntroFaded asks again when the dialog is back in its intro.
    if (m_bOpeningPending || m_cmDelegate.deferredOpening)
      return;
    m_pHelper->SetBoxId(id);
    // A box whose rewards cannot be read is logged and treated as no box at all.
    if (!m_pHelper->ParseRewards(rewards)) {
      Platform::System::LogTagged("LootBox", "box %s came with rewards that cannot be read", id.c_str());
      m_bNoBoxWaiting = true;
      return;
    }
    // Between a purchase and the arrival of the wallet's answers the box is only noted;
    // OnAnswersArrived or RunDeferredOpening opens it.
    if (m_cmDelegate.busy)
      m_cmDelegate.deferredOpening = true;
    else
      OpenBox();
    return;
  }
  m_bNoBoxWaiting = true;
  // The player tapped Unlock before it was known whether a box was waiting. There is none, so the
  // tap now turns into a purchase.
  if (m_bOpen && m_bWaitingToBuy)
    StartPurchase();
}

void CLootBoxIntroDialog::OnGetFailed(Currency::Request* request, bool willRetry)
{
  // The request is still alive during a retry, so m_bRequestInFlight stays set and no second one
  // can start.
  if (willRetry)
    return;
  // With the wallet on, a failure just ends the pie. With it off, the timeout dialog appears only
  // when no pie is shown, because CheckGiveUp deals with a waiting pie below.
  if (m_pLootboxWallet->IsWalletEnabled()) {
    if (m_pPie)
      m_pPie->Finish(CPieLoadingControl::NoAction);
  } else if (m_bOpen && !IsPieShown()) {
    GetWalletHost().ShowTimeoutDialog(nullptr);
  }
  m_bRequestInFlight = false;
  // A null request counts as attempt 0, which never leads to giving up.
  CheckGiveUp(request ? request->m_iAttempt : 0);
}

void CLootBoxIntroDialog::OnGetCancelled(Currency::Request* request, int reason)
{
  // Must be cleared before RequestState, which refuses to run while it is set.
  m_bRequestInFlight = false;
  CheckGiveUp(request ? request->m_iAttempt : 0);
  // Reasons 1 to 3 ask again and others end here. With the wallet on, a repeat also needs a
  // synchronised host.
  if (reason >= 1 && reason <= 3 && (!m_pLootboxWallet->IsWalletEnabled() || GetWalletHost().IsSynchronised()))
    RequestState(kGetAttempts, false, false);
}

bool CLootBoxIntroDialog::CheckGiveUp(int attempt)
{
  m_iFailedAttempts = attempt;
  // Giving up needs all of these at once: wallet off, dialog open, no opening, and a player
  // waiting behind the pie. Attempt 2 still waits and attempt 3 ends it.
  if (m_pLootboxWallet->IsWalletEnabled() || !m_bOpen || m_bOpeningPending || !m_bWaitingToBuy || !IsPieShown() ||
      attempt <= kGiveUpAttempt)
    return false;
  GiveUpWaiting();
  return true;
}

void CLootBoxIntroDialog::GiveUpWaiting()
{
  if (!m_bWaitingToBuy)
    return;
  // Cleared first, so a late answer without a box no longer starts a purchase for a wait that is
  // over.
  m_bWaitingToBuy = false;
  if (IsPieShown())
    m_pPie->Hide();
  for (int slot : {UnlockButton, CloseButton, HelpButton})
    if (m_iPhase == Intro)
      SetButtonState(slot, Available);
  ShowErrorDialog();
}

void CLootBoxIntroDialog::ShowErrorDialog()
{
  IWalletDialogHost& host = GetWalletHost();
  // The most specific cause comes first: a refused session, then an integrity problem. Only when
  // neither applies does the connection decide between the timeout and the no-internet dialog.
  if (host.GetLastFailureStatus() == kStatusNotAllowed)
    host.ShowSessionDialog(true);
  else if (host.IsIntegrityProblem())
    host.ShowIntegrityError();
  else if (IsOnline())
    host.ShowTimeoutDialog(nullptr);
  else
    ShowNoInternet();
}

void CLootBoxIntroDialog::ShowNoInternet()
{
  // Retry sets the offline time back to zero, which gives the connection another kOfflineDelay
  // before Update calls for this dialog again.
  const std::unique_ptr<ButtonCallback> retry(MakeButtonCallback([this] { m_fOfflineTimer = 0.0f; }));
  GetWalletHost().ShowNoInternetDialog(retry.get());
}

bool CLootBoxIntroDialog::IsOnline() const
{
  const IWalletDialogHost& host = GetWalletHost();
  return host.IsInternetAvailable() && host.IsHostReachable();
}

void CLootBoxIntroDialog::SCMDelegate::OnLoginSucceeded()
{
  // With the wallet on but not yet synchronised the request is put off, and the delegate's
  // OnGetAnswer sends it later.
  if (!dialog.m_pLootboxWallet->IsWalletEnabled() || dialog.GetWalletHost().IsSynchronised())
    dialog.RequestState(kGetAttempts, false, false);
  else
    dialog.m_bRequestAfterAnswers = true;
}

void CLootBoxIntroDialog::SCMDelegate::OnLoginFailed(int32_t status)
{
  // A failure count of 3 keeps the pie turning and 4 ends the wait. GiveUpWaiting shows an error
  // dialog itself, so the method returns before it could show another.
  if (!dialog.m_pLootboxWallet->IsWalletEnabled() && dialog.m_bOpen && !dialog.m_bOpeningPending &&
      dialog.m_bWaitingToBuy && dialog.IsPieShown() &&
      dialog.GetWalletHost().GetFailureCount() > kGiveUpLoginFailures) {
    dialog.GiveUpWaiting();
    return;
  }
  if (status != kLoginNoAnswer && dialog.m_bOpen)
    dialog.ShowErrorDialog();
}

void CLootBoxIntroDialog::SCMDelegate::RunDeferredOpening()
{
  if (!deferredOpening)
    return;
  // Cleared before the call, so the same box is not opened twice; RequestState also refuses to run
  // while it is set.
  deferredOpening = false;
  dialog.OpenBox();
}

void CLootBoxIntroDialog::SCMDelegate::OnGetAnswer(Currency::GetRequest*)
{
  // Nothing opens under the host's waiting animation. deferredOpening stays set for the next
  // answer or for OnAnswersArrived.
  if (dialog.GetWalletHost().IsWaitingAnimationShown())
    return;
  RunDeferredOpening();
  if (dialog.m_pLootboxWallet->IsWalletEnabled() && dialog.GetWalletHost().IsSynchronised() &&
      !dialog.m_bOpeningPending && dialog.m_bRequestAfterAnswers) {
    // Cleared before sending, so the request that was put off goes out once.
    dialog.m_bRequestAfterAnswers = false;
    dialog.RequestState(kGetAttempts, false, false);
  }
}

void CLootBoxIntroDialog::SCMDelegate::OnPurchaseFinished(int, int, int kind, int result)
{
  if (kind != kLootBoxPurchase || result != kPurchaseSucceeded)
    return;
  // From here until OnAnswersArrived a box that comes in is held back and StartPurchase refuses
  // another purchase.
  busy = true;
  deferredOpening = false;
  // The player has paid, so the request goes out with kUnlimitedAttempts, and Close and Help are
  // hidden while it runs.
  dialog.RequestState(kUnlimitedAttempts, false, true);
}

void CLootBoxIntroDialog::SCMDelegate::OnAnswersArrived()
{
  busy = false;
  // Read and cleared before acting, because RequestState would refuse to ask while an opening is
  // marked as put off.
  const bool opening = deferredOpening;
  deferredOpening = false;
  if (opening)
    dialog.OpenBox();
  else
    dialog.RequestState(kGetAttempts, false, false);
}

// Buying and opening.

void CLootBoxIntroDialog::OnUnlock()
{
  IWalletDialogHost& host = GetWalletHost();
  // Known problems are shown before anything is asked of the server, in the same order as in
  // ShowErrorDialog.
  if (!host.HasSessionToken() && host.GetLastFailureStatus() == kStatusNotAllowed) {
    host.ShowSessionDialog(true);
  } else if (host.IsIntegrityProblem()) {
    host.ShowIntegrityError();
  } else if (!IsOnline()) {
    ShowNoInternet();
  } else if (m_iPhase == Intro && !m_bOpeningPending && !m_bWaitingToBuy && !IsPieShown()) {
    // No request is sent here: without a session the login sends it once it succeeds, and during
    // consumption RequestState would turn it down.
    if (!host.HasSessionToken() || m_pHelper->IsConsuming()) {
      ShowPieAndWait();
    } else if (m_bNoBoxWaiting) {
      StartPurchase();
    } else {
      // Comes before the request, since RequestState reads m_bWaitingToBuy to hide the buttons and
      // OnGetAnswer reads it to go on to the purchase.
      ShowPieAndWait();
      RequestState(kGetAttempts, false, false);
    }
  }
}

void CLootBoxIntroDialog::ShowPieAndWait()
{
  m_bWaitingToBuy = true;
  if (m_pPie)
    m_pPie->Show();
  else
    SetButtonState(UnlockButton, Hidden);
}

void CLootBoxIntroDialog::StartPurchase()
{
  // A purchase went through but its answers are still to come, so no second one may start.
  if (m_cmDelegate.busy)
    return;
  m_bWaitingToBuy = false;
  // With the pie on screen nothing is bought in this call; the pie is told to finish with the
  // purchase as its action.
  if (IsPieShown()) {
    m_pPie->Finish(CPieLoadingControl::PurchaseAction);
    return;
  }
  if (m_iPhase == Intro)
    SetButtonState(UnlockButton, Available);
  if (m_productId.empty()) {
    Platform::System::LogTagged("LootBox", "no \"%s\" offer names a product to buy", kOfferId);
    return;
  }
  PurchaseProduct(m_productId);
}

void CLootBoxIntroDialog::OpenBox()
{
  if (m_bOpeningPending)
    return;
  // m_bOpeningPending is still false at this return, so the call that opens the box later is not
  // turned away.
  if (IsPieShown()) {
    m_pPie->Finish(CPieLoadingControl::OpenAction);
    return;
  }
  // Set before the dialog is brought up, because BuildFromLayout reads it to decide whether to
  // begin the opening.
  m_bOpeningPending = true;
  BringLootBoxDialogUp(m_pOwner);
  // Closed, the box opens once the dialog is built.
  if (m_pWheel)
    BeginOpening();
}

void CLootBoxIntroDialog::BeginOpening()
{
  SetButtonState(CloseButton, Hidden);
  SetButtonState(HelpButton, Hidden);
  m_pHelper->Resolve(!m_pLootboxWallet->IsWalletEnabled());
  LoadGroup(ParticipationGroup);
  LoadGroup(RevealGroup);
  m_pHelper->LoadCardResources();
  // Update takes over from here and starts the participation as soon as the loader is idle.
  m_iPhase = Loading;
  // In the background, with the fonts of the saved language only.
  QueueRequestedResources();
  m_bWaitingToBuy = false;
}

bool CLootBoxIntroDialog::IsLoaderIdle() const
{
  const Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance();
  // Without a manager there is nothing to wait for, so the phases can still move on.
  return !resources || resources->IsIdle();
}

void CLootBoxIntroDialog::StartParticipation()
{
  m_pWheel->SetVisible(false);
  PlaySpine(GetObject("Bokech_Animation"), "more_bokech", true);
  m_pBox->StartPopup();
  if (IObject* background = GetObject("LootBox_Bg_Anim")) {
    background->SetVisible(true);
    PlaySpine(background, "darkening_background", false);
    // A tiny step puts the object into the first pose of the new animation before it is next
    // drawn.
    if (Ulmara::CSpineAnimation* animation = AnimationOf(background))
      animation->Update(0.0001f);
  }
  // Only the states change, so nothing can be tapped during the fade. OnIntroFaded hides the
  // unlock and help objects when it is over.
  for (int slot = 0; slot < kButtonSlots; ++slot)
    SetButtonState(slot, Hidden);
  if (IObject* background = GetObject("Participation_Bg"))
    background->SetVisible(true);
  for (const char* group : {"Intro", "Background", "CloseButton"})
    StartFade(group);
  // The phase stays Loading until the intro has faded; without this flag Update would start the
  // participation again on each frame.
  m_bTransition = true;
}

void CLootBoxIntroDialog::OnBoxOpened()
{
  // Run from the box's own listener: the reveal clears the box's tracks, so
  // it waits for the dialog's next update.
  m_bRevealDue = true;
}

void CLootBoxIntroDialog::Reveal()
{
  m_bRevealDue = false;
  m_pHelper->ShowRewards();
  m_pRewardsLayout->SetCards(m_pHelper->GetCards());
  m_pRewardsLayout->Appear();
  m_iPhase = Revealed;
  m_bWarningNeeded = false;
  // The warning is for a player on the game screen, in level phase 0, who wins a tool for the
  // kitchen they stand in. A new apparatus for restaurant 3 sets it in location 3 but not in
  // location 2, and a reward that was exchanged never does.
  if (m_pOwner && m_pOwner->m_iCurrentAppStateKind == GameScreen && m_pOwner->m_iLevelPhase == 0)
    for (int slot = 0; slot < m_pHelper->GetRewardCount(); ++slot) {
      const SReward& reward = m_pHelper->GetReward(slot);
      const bool changesKitchen = reward.type == RewardAutomaticMachine || reward.type == RewardApparatus ||
                                  reward.type == RewardCupcakesUpgrade;
      if (changesKitchen && !m_pHelper->GetTool(reward.type).IsExchanged(reward) &&
          reward.restaurant == m_pOwner->m_iCurrentLocation)
        m_bWarningNeeded = true;
    }
  m_pHelper->Consume();
  if (IObject* box = GetObject("LootBox_Animation")) {
    box->SetVisible(false);
    if (Ulmara::CSpineAnimation* animation = AnimationOf(box)) {
      // With the tracks and both listeners gone, the finished box cannot report its end a second
      // time. StartPopup sets them anew for the next box; the "explosion" listener from the box's
      // constructor stays in place.
      animation->ClearAnimation();
      animation->SetStartListener(nullptr, nullptr);
      animation->SetCompleteListener(nullptr, nullptr);
    }
  }
  ShowTextList(YouWin, true);
  if (IObject* background = GetObject("Intro_Bg"))
    background->SetVisible(true);
  StartFade("Background");
  StartFade("YouWin");
  StartEffect(GetObject("LootBox_Confetti_Effect"));
}

void CLootBoxIntroDialog::OnCardsDone()
{
  const int count = m_pHelper->GetRewardCount();
  for (int slot = 0; slot < count; ++slot) {
    const SReward& reward = m_pHelper->GetReward(slot);
    // Only rewards that are gems, or were exchanged, get an effect.
    if (reward.type != RewardGems && !m_pHelper->GetTool(reward.type).IsExchanged(reward))
      continue;
    // Effects are laid out for each number of cards. The reward in slot 0 of 3 starts those with
    // place 1 and count 3.
    for (IObject* effect : m_gemEffects)
      if (GetPropertyPlaceNR(effect) == slot + 1 && GetPropertyCount(effect) == count)
        StartEffect(effect);
  }
  PlaySound(SoundGems);
  // Set even if no effect was started. Update then finds nothing playing, credits the gems and
  // ends the reveal.
  m_bGemEffectsRunning = true;
}

void CLootBoxIntroDialog::CreditGems()
{
  // Set before the early return, so Update tries only once in each reveal, even with no gems or no
  // HUD.
  m_bGemsCounted = true;
  const int total = m_pHelper->GetGemTotal();
  auto* hud = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  if (total <= 0 || !hud)
    return;
  hud->PlayEarnEffects(false, true);
  hud->StartGemCountDown(total);
}

void CLootBoxIntroDialog::EndReveal()
{
  for (IObject* effect : m_gemEffects)
    effect->SetVisible(false);
  StartFade("CloseButton");
  ShowButton(CloseButton, true);
  // The button is in view but cannot be used until OnCloseFaded makes it available. The try-again
  // button below is handled the same way.
  SetButtonState(CloseButton, Hidden);
  if (IsLootboxOffered()) {
    StartFade("TryAgainButton");
    ShowButton(TryAgainButton, true);
    SetButtonState(TryAgainButton, Hidden);
  }
  if (m_bWarningNeeded && m_pOwner)
    if (Ulmara::CEventDispatcher* dispatcher = m_pOwner->GetDispatcher()) {
      CDialogArg arg;
      arg.m_iDialogId = EDialogID::LootBoxWarning;
      dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
    }
  // Closes the gem step in Update, so EndReveal runs once.
  m_bGemEffectsRunning = false;
}

bool CLootBoxIntroDialog::IsLootboxOffered() const
{
  const RVSWrapper::SOffer* offer = LootboxOffer();
  return offer && offer->IsAvailable(false);
}

void CLootBoxIntroDialog::OnTryAgain()
{
  if (m_iPhase != Revealed)
    return;
  // The next box must be able to credit its gems again.
  m_bGemsCounted = false;
  m_pHelper->Reset();
  m_pHelper->ReleaseResources();
  // OnIntroFaded released this group when the box was opened, so it is requested anew before the
  // intro can return.
  LoadGroup(IntroGroup);
  m_iPhase = Returning;
  QueueRequestedResources();
  if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
    if (dialogs->IsDialogOpen(EDialogID::MysteryBoxPopup))
      dialogs->CloseDialog(EDialogID::MysteryBoxPopup, false);
}

void CLootBoxIntroDialog::ReturnToIntro()
{
  SetButtonState(TryAgainButton, Hidden);
  SetButtonState(CloseButton, Hidden);
  ShowButton(UnlockButton, true);
  ShowButton(HelpButton, true);
  m_pWheel->SetVisible(true);
  if (IObject* decoration = GetObject("Intro_Obj"))
    decoration->SetVisible(true);
  ShowIntroTexts(true);
  m_pRewardsLayout->Reset();
  m_pWheel->SetPrizePosition(CWheel::kStartPosition);
  if (IObject* background = GetObject("LootBox_Bg_Anim")) {
    if (Ulmara::CSpineAnimation* animation = AnimationOf(background))
      animation->ClearAnimation();
    background->SetVisible(false);
  }
  for (const char* name : {"Wheel_Animation", "Bokech_Animation"}) {
    PlaySpine(GetObject(name), "animation", true);
    // The wheel was already made visible through m_pWheel, so only the bokeh object is shown here.
    if (IObject* object = GetObject(name); object && std::string(name) != "Wheel_Animation")
      object->SetVisible(true);
  }
  if (IObject* box = GetObject("LootBox_Animation")) {
    if (Ulmara::CSpineAnimation* animation = AnimationOf(box))
      animation->ClearAnimation();
    box->SetVisible(true);
    SetAlpha(box, 255);
  }
  if (L::CEffectObject* confetti = LootBoxIntroDialogEffect(GetObject("LootBox_Confetti_Effect")); confetti && IsEmitting(confetti))
    confetti->EmitterStop();
  // The popup left the box at its larger scale; the next popup has to start from the base scale.
  m_pBox->ResetScale();
  ShowPrizeText();
  for (const char* group : {"Intro", "LootBox", "TryAgainButton", "YouWin"})
    StartFade(group);
  // Keeps Update from coming back here on each frame while the phase is still Returning.
  m_bTransition = true;
}

// Fades.

void CLootBoxIntroDialog::StartFade(const char* group)
{
  if (m_pGlow)
    m_pGlow->StartFadeGroup(group);
}

void CLootBoxIntroDialog::OnIntroFaded()
{
  // The same group fades out when a box is opened and back in on return, so the phase tells which
  // of the two has ended.
  if (m_iPhase == Loading) {
    m_iPhase = Participation;
    m_bTransition = false;
    m_pWheel->SetVisible(false);
    ShowButton(UnlockButton, false);
    ShowButton(HelpButton, false);
    if (IObject* decoration = GetObject("Intro_Obj"))
      decoration->SetVisible(false);
    ShowIntroTexts(false);
    // Waits for the end of the fade, since these pictures and texts were on screen until now.
    ReleaseGroup(IntroGroup);
  } else if (m_iPhase == Returning) {
    m_iPhase = Intro;
    m_bTransition = false;
    // The opening is over only at this point; until then OnUnlock and OpenBox turn further ones
    // away.
    m_bOpeningPending = false;
    for (int slot : {UnlockButton, HelpButton, CloseButton})
      SetButtonState(slot, Available);
    ShowButton(TryAgainButton, false);
    ShowTextList(YouWin, false);
    ReleaseGroup(ParticipationGroup);
    ReleaseGroup(RevealGroup);
    RequestState(kGetAttempts, true, false);
  }
}

void CLootBoxIntroDialog::OnYouWinFaded()
{
  // Hides the background that is no longer in front: the intro's while a box is being opened, the
  // participation's once the cards are revealed.
  if (m_iPhase == Loading || m_iPhase == Participation) {
    if (IObject* background = GetObject("Intro_Bg"))
      background->SetVisible(false);
  } else if (m_iPhase == Revealed) {
    if (IObject* background = GetObject("Participation_Bg"))
      background->SetVisible(false);
  }
}

void CLootBoxIntroDialog::OnCloseFaded()
{
  // This fade is also started by StartParticipation, in another phase; the test keeps the button
  // from becoming available then.
  if (m_iPhase == Revealed)
    SetButtonState(CloseButton, Available);
}

void CLootBoxIntroDialog::OnTryAgainFaded()
{
  // ReturnToIntro runs this fade too, and by then the phase is Returning, so the button stays
  // unavailable.
  if (m_iPhase == Revealed)
    SetButtonState(TryAgainButton, Available);
}

// The frame.

void CLootBoxIntroDialog::Update(float dt)
{
  // Without the glow helper the dialog has not been built, and the wheel, box and cards used below
  // may not exist.
  if (!m_bOpen || !m_pGlow)
    return;
  if (!m_pLootboxWallet->IsWalletEnabled() && !IsOnline()) {
    // Offline time adds up only while the wallet is off and stops at kOfflineDelay. From there the
    // dialog is asked for until Retry sets the time back or the connection returns.
    m_fOfflineTimer = std::min(m_fOfflineTimer + dt, kOfflineDelay);
    if (m_fOfflineTimer >= kOfflineDelay)
      ShowNoInternet();
  }
  if (m_pPie)
    m_pPie->Update(dt);
  m_pRewardsLayout->Update(dt);
  if (m_iPhase == Loading && !m_bTransition && IsLoaderIdle()) {
    if (m_pPie)
      m_pPie->Finish(CPieLoadingControl::NoAction);
    StartParticipation();
  }
  if (m_iPhase == Returning && !m_bTransition && IsLoaderIdle())
    ReturnToIntro();
  if (m_bGemEffectsRunning) {
    // One effect that is still short of kGemsCreditedAt turns past to false, so the slowest one
    // decides when the gems are credited.
    bool playing = false, past = true;
    for (IObject* effect : m_gemEffects)
      if (effect->IsVisible() && IsEmitting(effect)) {
        playing = true;
        past = past && EmitterOf(effect)->GetProgress() >= kGemsCreditedAt;
      }
    if (playing && past && !m_bGemsCounted)
      CreditGems();
    if (!playing) {
      // The effects may end, or never have started, before the mark was seen; the gems are then
      // credited here, ahead of EndReveal.
      if (!m_bGemsCounted)
        CreditGems();
      EndReveal();
    }
  }
  m_pGlow->Update(dt);
  m_pWheel->Tick(dt);
  // The wheel's Spine object advances through its user object.
  for (const char* name : {"LootBox_Bg_Anim", "Bokech_Animation", "LootBox_Animation", "LootBox_Confetti_Effect",
                           "LootBox_Open_Effect"})
    if (IObject* object = GetObject(name))
      object->Tick(dt);
  for (IObject* effect : m_gemEffects)
    if (effect->IsVisible())
      effect->Tick(dt);
  // Follows the Tick calls above, so the box is scaled by the track time of this frame.
  m_pBox->UpdateScale();
  // Runs after the animations have been ticked, outside their listeners, because Reveal clears the
  // box's tracks.
  if (m_bRevealDue)
    Reveal();
}

bool CLootBoxIntroDialog::OnPointerDown(const Vector2& point)
{
  // A tap in the zone exchanges the next card, and the press still goes on to the base class so
  // that buttons receive it.
  if (m_iPhase == Revealed && m_pRewardsLayout && m_pRewardsLayout->IsWaitingForTaps() &&
      IsPointInQuad(point, m_tapZone))
    m_pRewardsLayout->ExchangeNext();
  return CStagedLayoutDialog::OnPointerDown(point);
}

void CLootBoxIntroDialog::SetOffset(const Vector2& offset)
{
  CStagedLayoutDialog::SetOffset(offset);
  L::CLayout2D* layout = GetLayout();
  IObject* root = layout ? layout->GetRoot() : nullptr;
  if (!root)
    return;
  root->SetOffset(offset);
  // The root must have taken its new place before the wheel works out its clip from it.
  root->Update();
  if (m_pWheel)
    m_pWheel->UpdateClip(root);
}

void CLootBoxIntroDialog::OnShow()
{
  SetHudButtons(false);
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    for (EUserEventType event :
         {EUserEventType::DialogClosed, EUserEventType::DialogLoaded, EUserEventType::ResolutionChanged})
      dispatcher->AddHandler(this, int(event));
  }
}

void CLootBoxIntroDialog::OnEvent(const Ulmara::SEvent* event)
{
  // Another dialog may have made these HUD buttons available again, so each event heard here turns
  // them off once more.
  SetHudButtons(false);
  if (event && event->id == int(EUserEventType::ResolutionChanged) && m_pWheel)
    m_pWheel->RefreshClip();
  if (event && m_pPie)
    OnOtherDialog(*event);
}

// Another dialog over this one hides the pie until it closes again.
void CLootBoxIntroDialog::OnOtherDialog(const Ulmara::SEvent& event)
{
  if (event.id == int(EUserEventType::DialogLoaded) && m_pPie->IsShown()) {
    // Only the picture is hidden; the flag remembers that it has to come back.
    m_pPie->GetPie().Hide();
    m_bPieHiddenByDialog = true;
    return;
  }
  const auto* arg = dynamic_cast<const CDialogArg*>(event.args);
  // The closing of this dialog itself does not count, nor does a close event when no pie was
  // hidden.
  if (event.id != int(EUserEventType::DialogClosed) || !m_bPieHiddenByDialog || !arg ||
      arg->m_iDialogId == m_iKind)
    return;
  m_bPieHiddenByDialog = false;
  // A purchase was completed under the other dialog, so the pie has nothing left to wait for and
  // is stopped.
  if (m_cmDelegate.busy) {
    m_pPie->Stop();
    return;
  }
  m_pPie->GetPie().Show();
  // The pie was already on its way out when it was hidden, so it gets its finishing speed again
  // after Show.
  if (m_pPie->IsFinishing())
    m_pPie->GetPie().m_fSpeed = CPieLoadingControl::kFinishSpeed;
}

void CLootBoxIntroDialog::OnClosed()
{
  SetHudButtons(true);
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
  ISoundLoader* sounds = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr;
  for (Ulmara::SSoundHandle& handle : m_soundHandles)
    if (sounds && !handle.invalid)
      sounds->StopUISound(handle);
  // Forced, because m_bOpeningPending may still be set when the dialog closes. A box found by this
  // request can bring the dialog up again.
  RequestState(kGetAttempts, true, false);
}

void CLootBoxIntroDialog::OnClose()
{
  // Closing is allowed only in the two resting phases; in the others a load, a fade or the box
  // animation is under way.
  if ((m_iPhase != Intro && m_iPhase != Revealed) || GetWalletHost().IsWaitingAnimationShown())
    return;
  if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
    if (dialogs->IsDialogOpen(EDialogID::MysteryBoxPopup))
      dialogs->CloseDialog(EDialogID::MysteryBoxPopup, false);
  Close(false);
}

void CLootBoxIntroDialog::OnHelp()
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr) {
    CDialogArg arg;
    arg.m_iDialogId = EDialogID::LootBoxDisclosure;
    dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
  }
}

void CLootBoxIntroDialog::ShowPrizeText()
{
  if (!m_pWheel)
    return;
  // Prize kind 2 gives "LOOTBOX_FIND_2". If the dictionary has no such text, a plain text shows
  // this id itself.
  const std::string phrase = "LOOTBOX_FIND_" + std::to_string(m_pWheel->GetPrizeKind());
  const CDictionaryList* dictionaries = m_pOwner ? m_pOwner->GetDictionaryList() : nullptr;
  const char* text = dictionaries ? dictionaries->GetText(phrase.c_str()) : nullptr;
  // A phrase source looks the phrase up itself; a plain one shows the text.
  for (IObject* object : m_textLists[Rewards])
    if (auto* textObject = dynamic_cast<L::CTextObject*>(object)) {
      if (auto* source = dynamic_cast<L::CPhraseText*>(textObject->GetTextSource()))
        source->SetPhraseID(phrase.c_str());
      else
        SetPlainText(object, text ? text : phrase.c_str());
      // Without this the text could go on showing geometry made for the previous prize.
      textObject->SetCachedGeometry(nullptr);
    }
}

void CLootBoxIntroDialog::OnWheelJump()
{
  PlaySpine(GetObject("LootBox_Animation"), "jump", false);
  PlaySound(SoundJump);
  ShowPrizeText();
}

void CLootBoxIntroDialog::PlayOpenEffects()
{
  PlaySound(SoundOpen);
  StartEffect(GetObject("LootBox_Open_Effect"));
}

void CLootBoxIntroDialog::PlaySound(int sound)
{
  ISoundLoader* sounds = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr;
  // The handle is kept for each sound so that OnClosed can stop what is still playing.
  if (auto* object = dynamic_cast<L::CSoundObject*>(m_sounds[size_t(sound)]); object && sounds)
    sounds->PlaySoundObject(object, &m_soundHandles[size_t(sound)], 0);
}

void CLootBoxIntroDialog::SetHudButtons(bool available)
{
  auto* hud = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  // While the HUD keeps its buttons locked they are left alone, both when turning them off and
  // when giving them back.
  if (!hud || hud->AreButtonsLocked())
    return;
  for (unsigned part : {ButtonAddCoins, ButtonAddGems})
    if (CButtonNode* button = hud->GetButton(part))
      button->SetState(available ? Available : Disabled);
}

void CLootBoxIntroDialog::SetButtonState(int slot, int state)
{
  // A layout without this button leaves the slot null, and the call does nothing.
  if (CButton* button = m_buttonSlots[size_t(slot)].button)
    button->SetState(EButtonState(state));
}

void CLootBoxIntroDialog::ShowButton(int slot, bool shown)
{
  const SButtonSlot& entry = m_buttonSlots[size_t(slot)];
  for (IObject* object : {entry.object, entry.title})
    if (object)
      object->SetVisible(shown);
  // Hiding also changes the state, but showing does not: callers choose the state themselves, as
  // EndReveal does to keep a button out of use during its fade.
  if (!shown)
    SetButtonState(slot, Hidden);
}

void CLootBoxIntroDialog::SetTextList(int list, const std::string& text)
{
  for (IObject* object : m_textLists[size_t(list)])
    if (auto* textObject = dynamic_cast<L::CTextObject*>(object)) {
      // A phrase source takes the argument as a phrase id, any other source as the text to show.
      if (auto* source = dynamic_cast<L::CPhraseText*>(textObject->GetTextSource()))
        source->SetPhraseID(text.c_str());
      else
        SetPlainText(object, text.c_str());
      textObject->SetCachedGeometry(nullptr);
    }
}

void CLootBoxIntroDialog::ShowTextList(int list, bool shown)
{
  std::vector<IObject*>& objects = m_textLists[size_t(list)];
  for (IObject* object : objects)
    object->SetVisible(shown);
  // In these two lists the first object is for certain scripts only. Of three objects, English
  // shows the second and third, Japanese all three.
  if (shown && (list == MysteryBox || list == YouWin) && !objects.empty() && !ShowsFirstOfEveryList())
    objects.front()->SetVisible(false);
}

void CLootBoxIntroDialog::ShowIntroTexts(bool shown)
{
  for (int list : kIntroTextLists)
    ShowTextList(list, shown);
}

void CLootBoxIntroDialog::ReleaseLayout()
{
  // Groups and card resources are given back only if the layout was loaded, and before the base
  // class lets go of the layout.
  if (m_bLoaded) {
    for (int group = 0; group < kResourceGroups; ++group)
      ReleaseGroup(group);
    m_pHelper->ReleaseResources();
  }
  CStagedLayoutDialog::ReleaseLayout();
}

void CLootBoxIntroDialog::Clear()
{
  if (SSaveData* record = m_pOwner ? m_pOwner->GetSaveData() : nullptr)
    record->lootBoxIntroDue = 0;
  SetHudButtons(true);
  // The wheel and the cards take their objects out of the layout first.
  m_pWheel.reset();
  m_pBox.reset();
  m_pRewardsLayout.reset();
  CStagedLayoutDialog::Clear();
  m_pPie.reset();
  m_bPieHiddenByDialog = false;
  for (int group = 0; group < kResourceGroups; ++group) {
    ReleaseGroup(group);
    // Emptied as well as released, since the next load binds the layout again and would list each
    // object twice.
    m_groups[size_t(group)] = SResourceGroup{};
  }
  if (L::CLayout2D* layout = GetLayout(); layout && layout->GetRoot()) {
    // SetOffset moved the root itself, so it is put back for the next opening.
    layout->GetRoot()->SetOffset({0.0f, 0.0f});
    layout->GetRoot()->Update();
  }
  std::fill(std::begin(m_tapZone), std::end(m_tapZone), Vector2{0.0f, 0.0f});
  // Needs the text lists to find its fonts, so it comes before they are emptied.
  UnbindGemsIcon();
  m_objects.clear();
  m_icons.fill(nullptr);
  m_buttonSlots.fill(SButtonSlot{});
  for (auto& list : m_textLists)
    list.clear();
  m_gemEffects.clear();
  m_rewardsSlots.clear();
  m_sounds.fill(nullptr);
  m_pHelper->ResetTools();
  m_pHelper->Reset();
  if (m_pGlow)
    m_pGlow->Clear();
  m_pGlow.reset();
  m_fOfflineTimer = 0.0f;
  // m_bNoBoxWaiting and the delegate's busy and deferredOpening are left as they are: they
  // describe the wallet, whose answers still arrive while the dialog is closed.
  m_bOpeningPending = m_bGemEffectsRunning = m_bGemsCounted = m_bTransition = false;
  m_bRequestInFlight = m_bWaitingToBuy = m_bRevealDue = false;
  m_iPhase = Idle;
}

} // namespace Ovenfly
