/*
 * Shows the experience levels a player has gained, pays each level's bonus and opens the
 * restaurants tied to it. A level is taken from the owner's pending queue before loading, because
 * it decides which pictures are requested. Building sorts the layout's objects into lists, and
 * showing pays the whole bonus at once and chooses what is visible. Updates then merely count the
 * paid sums up on screen, coins before gems, and hand them to the HUD after a short delay. If
 * another level is due, the OK button keeps the dialog open, loads that level's objects and runs
 * the showing again.
 */
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutNodeParts.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameConfig.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Src/TextObject/ovCombinedText.h"
#include "ZarN/ZLanguage.h"

#include <tinyxml2.h>

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Ulmara::MagicParticles::CEmitter;

constexpr const char* kLevelUpDialogDictionary = "Dictionary:Configs.Dictionary";
// The restaurant whose name needs a smaller Japanese text, and the one whose
// name goes to the text of frame 2 whatever the unlock count.
constexpr int kSmallJapaneseName = 26;
constexpr float kSmallJapaneseSize = 19.0f;
constexpr int kSecondFrameName = 15;
// Texts of this level use frame 2 whatever the unlock count.
constexpr int kSecondFrameLevel = 36;
// The most the display's counters advance per frame while the dialog shows.
constexpr int kDisplayCoinStep = 10;
constexpr int kDisplayGemStep = 1;

// Turns the layout's state name into one bit, plus the map bit for objects meant for restaurant
// selection. "Unlocked" with "RestaurantSelection" gives StateUnlocked | StateMap; an unknown name
// gives StateOther.
int StateBits(const std::string& state, const char* appState)
{
  int bits = state == "Frame"      ? CLevelUpDialog::StateFrame
             : state == "General"  ? CLevelUpDialog::StateGeneral
             : state == "Unlocked" ? CLevelUpDialog::StateUnlocked
                                   : CLevelUpDialog::StateOther;
  if (std::string(appState) == "RestaurantSelection")
    bits |= CLevelUpDialog::StateMap;
  return bits;
}

const char* LevelUpDialogPhrase(const char* id)
{
  // A missing resource, dictionary or phrase ends in an empty string, so callers can build a
  // std::string from the result without a null check.
  auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(kLevelUpDialogDictionary));
  const Ulmara::CDictionary* dictionary = resource ? resource->GetDictionary() : nullptr;
  const char* text = dictionary ? dictionary->GetText(id, dictionary->GetCurrentLanguage()) : nullptr;
  return text ? text : "";
}

// The phrase is content: the format fills in only the values it expects.
void ShowPhrase(IObject* object, const std::function<std::string(const char*)>& format)
{
  // An object that yields no combined text is left as it is.
  CCombinedText* source = TakeCombinedText(object);
  if (!source)
    return;
  L::CPhraseText* phrase = source->GetPhrase();
  source->SetText(format(phrase ? phrase->GetText() : nullptr).c_str());
  if (auto* text = dynamic_cast<L::CTextObject*>(object))
    text->SetCachedGeometry(nullptr);
}

// Filters the root's children for RequestObjects. A kind outside this list, such as a plain
// container, is neither requested nor remembered for release.
bool IsRequestedKind(int kind)
{
  switch (kind) {
  case L::OBJECT_SPRITE2D:
  case L::OBJECT_TEXANIM:
  case L::OBJECT_TEXT:
  case L::OBJECT_EFFECT:
  case L::OBJECT_SOUND:
  case L::OBJECT_SPINEANIM:
  case L::OBJECT_LAYOUT2D: // the buttons' faces
    return true;
  default:
    return false;
  }
}

void SetHelpPage(CGameData* game, int page)
{
  // Has no effect if the game, its dialog manager or a help dialog of the expected type is absent.
  IDialogManager* dialogs = game ? game->GetDialogManager() : nullptr;
  if (auto* help = dialogs ? dynamic_cast<IHelpDialog*>(dialogs->FindDialog(EDialogID::HelpInfo)) : nullptr)
    help->SetPage(page);
}

} // namespace

SLevelUpBonus ReadLevelUpBonus(int level)
{
  using tinyxml2::XMLElement;
  SLevelUpBonus bonus;
  const XMLElement* root = RequireXmlDocument(kGameConfig)->FirstChildElement();
  const XMLElement* table = root ? root->FirstChildElement("XPLevels") : nullptr;
  const XMLElement* row = nullptr;
  // The loop runs through the whole table even after the row is found, because the highest level
  // number is collected on the way. If a number occurs twice, its first row counts.
  Xml::ForEachChild(table, "Level", [&](const XMLElement* e) {
    const int nr = Xml::Int(e, "Nr");
    bonus.highestLevel = std::max(bonus.highestLevel, nr);
    if (nr == level && !row)
      row = e;
  });
  if (row) {
    bonus.coins = Xml::Int(row, "BonusCoins");
    bonus.gems = Xml::Int(row, "BonusGems");
    Xml::ForEachChild(row, "Unlocked", [&](const XMLElement* e) {
      bonus.unlocked.emplace_back(Xml::Int(e, "ButtonNr"), Xml::Text(e, "ButtonInfo"));
    });
  }
  const XMLElement* fallback = table ? table->FirstChildElement("DefaultLevel") : nullptr;
  // The default replaces both sums as soon as one of them is 0: a row with 500 coins and 0 gems
  // takes its coins from the default as well. The list of unlocks stays the row's own.
  if (fallback && (bonus.coins == 0 || bonus.gems == 0)) {
    bonus.coins = Xml::Int(fallback, "BonusCoins");
    bonus.gems = Xml::Int(fallback, "BonusGems");
  }
  return bonus;
}

CLevelUpDialog::CLevelUpDialog(CGameData* gameData) : CBaseDialogNode("Level Up", EDialogID::LevelUpXp, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  m_bLoadsInSteps = true;
}

CLevelUpDialog::~CLevelUpDialog() { CLevelUpDialog::Clear(); }

std::vector<CButtonNode*> CLevelUpDialog::GetHelpButtons() const
{
  std::vector<CButtonNode*> buttons;
  for (const SHelpButton& help : m_helpButtons)
    buttons.push_back(help.button);
  return buttons;
}

void CLevelUpDialog::PublishScriptTable()
{
  PublishScriptButtonTable("LevelUp", {{"ButtonHelp", ButtonHelp}, {"ButtonOK", ButtonOK}});
}

// Takes the next level off the queue and brings the save into line with it. Returns -1 when there
// is no owner or the queue is empty.
int CLevelUpDialog::PopPendingLevel()
{
  if (!m_pOwner)
    return -1;
  std::list<int>& pending = m_pOwner->GetPendingLevelUps();
  int level = -1;
  if (!pending.empty()) {
    level = pending.front();
    pending.pop_front();
  }
  // The save holds only how many levels are still pending, not which ones.
  if (SSaveData* save = m_pOwner->GetSaveData())
    save->pendingLevelUps = int32_t(pending.size());
  m_pOwner->SetSaveDirty();
  return level;
}

// Has to run before the resources are requested, as RequestObjects compares each picture's level
// with this one.
void CLevelUpDialog::BeforeLoad() { m_iShownLevel = PopPendingLevel(); }

void CLevelUpDialog::RequestLayoutResources(bool whole)
{
  if (whole)
    RequestResourceContainers(m_pLayoutResource);
  else
    RequestObjects(m_iShownLevel);
}

void CLevelUpDialog::RequestObjects(int level)
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  for (IObject* object : layout->GetRoot()->GetChildren()) {
    if (!IsRequestedKind(object->GetTypeID()))
      continue;
    // The pictures of what other levels unlock stay unloaded.
    const int objectLevel = GetPropertyUILevelUpXPLevel(object);
    // While level 7 is shown, an item for level 9 is skipped, but one for level 7 or with level -1
    // is requested.
    if (std::string(GetPropertyUILevelUpXPScreenPart(object)) == "Unlocked_Item" && objectLevel != -1 &&
        objectLevel != level)
      continue;
    RequestObjectResource(object);
    // Remembered so that ReleaseObjects can give back exactly what was requested.
    m_requested.push_back(object);
  }
}

// Empties the list it is given, so releasing the same list again does nothing.
void CLevelUpDialog::ReleaseObjects(std::vector<IObject*>& objects)
{
  for (IObject* object : objects)
    ReleaseObjectResource(object, false, false);
  objects.clear();
}

void CLevelUpDialog::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  ReleaseObjects(m_requested);
  // Holds objects only between AdvanceToNextLevel and ShowNextLevel. A dialog unloaded during that
  // wait must still release them.
  ReleaseObjects(m_previousRequested);
  ReleaseResourceContainers(m_pLayoutResource);
  m_bLoaded = false;
}

bool CLevelUpDialog::BuildFromLayout()
{
  // Collect appends to the lists, so a rebuild without this would mix in objects of the previous
  // build.
  ForgetParts();
  return CBaseDialogNode::BuildFromLayout();
}

// The state of 0 marks a root object; Collect tells roots from children by it.
void CLevelUpDialog::AddLayoutRootObject(IObject* object) { Collect(object, {nullptr, 0, -1, -1, nullptr}); }

// Walks the object tree and stores each leaf with the state, level and frame that decide its
// visibility. Values pass down from container to child, and a child's own value replaces the
// inherited one.
void CLevelUpDialog::Collect(IObject* object, const SElement& inherited)
{
  if (!object || object->GetTypeID() == L::OBJECT_SOUND || !AcceptLayoutObject(object))
    return;
  const std::string state = GetPropertyUILevelUpXPState(object);
  // Root objects need a state; children take their container's values
  // unless they carry their own.
  if (!inherited.state && state.empty())
    return;
  SElement element = inherited;
  element.object = object;
  element.button = nullptr;
  if (!state.empty())
    element.state = StateBits(state, GetPropertyAppState(object));
  // Asking for the property itself tells a missing value from an explicit -1. In a container for
  // level 5, a child without the property stays at 5, while one that says -1 fits every level.
  if (object->HasProperty("UI_LevelUpXPLevel") || !inherited.state)
    element.level = GetPropertyUILevelUpXPLevel(object);
  if (object->HasProperty("UI_LevelUpXPFrame") || !inherited.state)
    element.frame = GetPropertyUILevelUpXPFrame(object);
  const std::string part = GetPropertyUILevelUpXPScreenPart(object);
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_CONTAINER || kind == L::OBJECT_LAYOUT2D) {
    // Only the first OK button becomes a button; a further one is treated as an ordinary object. A
    // button's children are not collected, since it is shown or hidden as a whole.
    if ((part == "Button_Ok" && !m_pOkButton) || part == "Button_Help") {
      AddButton(object, element, part.c_str());
      return;
    }
    // A container gets no entry of its own, so visibility is decided child by child.
    if (auto* container = dynamic_cast<L::CContainerObject*>(object)) {
      for (IObject* child : container->GetChildren())
        Collect(child, element);
      return;
    }
  } else if (kind == L::OBJECT_TEXT) {
    if (part == "Unlocked_Text")
      m_unlockTexts.emplace_back(object, element.frame);
    else if (part == "Dummy_LevelName")
      m_levelNames.push_back(object);
    else if (part == "Dummy_Coins")
      m_coinTexts.push_back(object);
    else if (part == "Dummy_Gems")
      m_gemTexts.push_back(object);
  } else if (kind == L::OBJECT_EFFECT) {
    if (part == "Effect_Coins")
      m_coinEffects.push_back(object);
    else if (part == "Effect_Gems")
      m_gemEffects.push_back(object);
  }
  // Texts and effects put into the lists above are entered here too, since ApplyVisibility goes
  // through m_elements alone.
  m_elements.push_back(element);
}

void CLevelUpDialog::AddButton(IObject* object, const SElement& element, const char* part)
{
  SElement entry = element;
  if (std::string(part) == "Button_Ok") {
    // The dialog owns the argument and the button keeps a bare pointer to it, so it has to live as
    // long as the button. Clear therefore deletes the buttons first.
    m_pOkArg = std::make_unique<CDialogArg>();
    m_pOkArg->m_iDialogId = m_iKind;
    m_pOkButton = entry.button = CreateButton(part, object, int(EUserEventType::CloseDialog), m_pOkArg.get());
  } else {
    // A help button carries no event of its own: OnPointerUp finds its page and sends the event.
    entry.button = CreateButton(part, object, 0, nullptr);
    m_helpButtons.push_back({entry.button, GetPropertyUILevelUpXPButtonNr(object), element.frame, {}});
  }
  if (!entry.button->m_pDispatcher && m_pOwner)
    entry.button->m_pDispatcher = m_pOwner->GetDispatcher();
  DrawButtonForObject(m_pLayoutNode, object, entry.button);
  m_elements.push_back(entry);
}

bool CLevelUpDialog::IsShown(const SElement& element) const
{
  const int kind = element.object->GetTypeID();
  const bool drawn = kind == L::OBJECT_SPRITE2D || kind == L::OBJECT_TEXT || kind == L::OBJECT_EFFECT ||
                     kind == L::OBJECT_LAYOUT2D || kind == L::OBJECT_CONTAINER;
  // Kinds that are not listed here are left switched on whatever the level or state.
  if (!drawn)
    return true;
  if (element.level != -1 && element.level != m_iShownLevel)
    return false;
  const bool anyFrame = element.frame == -1;
  // Effects need the exact state mask, where other kinds need just one shared bit. On a map with
  // something unlocked the mask is StateUnlocked | StateMap, so an effect marked only
  // StateUnlocked stays hidden while a sprite marked so is shown.
  if (kind == L::OBJECT_EFFECT)
    return (element.state == m_iStateMask || element.state == StateFrame) &&
           (anyFrame || element.frame == m_iUnlockedCount);
  const bool state = (element.state & m_iStateMask) != 0 || element.state == StateFrame;
  // At level 36 with a single unlock, the texts of frame 2 are shown and those of frame 1 are not.
  if (kind == L::OBJECT_TEXT)
    return state && (anyFrame || element.frame == (m_iShownLevel == kSecondFrameLevel ? 2 : m_iUnlockedCount));
  // A help button needs a frame equal to the unlock count. A frame of -1, which elsewhere fits any
  // count, does not pass here.
  if (element.button && element.button != m_pOkButton)
    return state && element.frame == m_iUnlockedCount;
  if (element.button)
    return state;
  return state && (anyFrame || element.frame == m_iUnlockedCount);
}

void CLevelUpDialog::ApplyVisibility()
{
  for (const SElement& element : m_elements) {
    const bool shown = IsShown(element);
    // A hidden button neither draws nor takes the pointer.
    if (element.button)
      element.button->SetVisible(shown);
    element.object->SetVisible(shown);
  }
}

void CLevelUpDialog::OnShow()
{
  if (!m_pOwner)
    return;
  // Lets Update report the level once for this showing.
  m_bLevelReported = false;
  if (m_pOkButton && m_pOkArg) {
    if (m_iOpenedFrom == EDialogID::LocationCompleted) {
      // Coming from a completed location, OK leads to the saved selection screen, or to restaurant
      // selection if none was saved. Otherwise it simply closes the dialog.
      const SAppStateEntry* map = m_pOwner->GetSavedSelectionState();
      m_pOkButton->m_iEventId = int(EUserEventType::ShowAppState);
      m_pOkArg->m_iStateId = map ? map->kind : RestaurantSelection;
    } else {
      m_pOkButton->m_iEventId = int(EUserEventType::CloseDialog);
    }
    m_pOkArg->m_bFlag = false;
  }
  IHUD* hud = m_pOwner->GetHUD();
  auto* display = dynamic_cast<CHUD*>(hud);
  // The next pending level shows in place once the display has reached it.
  const std::list<int>& pending = m_pOwner->GetPendingLevelUps();
  // This must follow the choice above because it replaces the event. -1 makes OnPointerUp load the
  // next level in place. With level 8 pending, this happens if the HUD already shows 8, but not
  // while it shows 7. The level is only looked at here and stays in the queue.
  if (!pending.empty() && hud && hud->GetLevel() >= pending.front() && m_pOkButton)
    m_pOkButton->m_iEventId = -1;
  // ShowNextLevel runs this method again without closing, so the flag keeps the HUD from being
  // hidden a second time. OnClosed undoes it.
  if (display && !m_bDisplayHidden) {
    display->SetHiddenByDialog(true);
    m_bDisplayHidden = true;
  }

  const SLevelUpBonus bonus = ReadLevelUpBonus(m_iShownLevel);
  m_iUnlockedCount = int(bonus.unlocked.size());
  // The same buttons serve several levels in a row, so the previous level's info must go first.
  for (SHelpButton& help : m_helpButtons)
    help.info.clear();
  // The info goes to the button with the right number in the frame laid out for this many unlocks:
  // with two unlocks, only buttons of frame 2 receive any.
  for (const auto& [number, info] : bonus.unlocked)
    for (SHelpButton& help : m_helpButtons)
      if (help.number == number && help.frame == m_iUnlockedCount)
        help.info = info;
  // The sums stay blank until ShowCount has at least 1 to show.
  for (IObject* text : m_coinTexts)
    SetPlainText(text, "");
  for (IObject* text : m_gemTexts)
    SetPlainText(text, "");

  // Needs m_iUnlockedCount from above, because the text's frame is picked by it. The restaurants
  // are opened first, and the number returned names the one in the text.
  ShowUnlockText(UnlockRestaurants(bonus.highestLevel));
  // Opened with nothing pending, the title names the level the player has.
  const SSaveDataView* save = m_pOwner->GetSaveView();
  // With nothing pending the shown level is -1: a saved level of 4 is then the title, and a
  // missing save or a level of 0 gives 1.
  const int titled = m_iShownLevel >= 1 ? m_iShownLevel : std::max(save ? int(save->ExperienceLevel()) : 1, 1);
  for (IObject* name : m_levelNames)
    ShowPhrase(name, [titled](const char* format) { return FormatNumbers(format, {titled}); });

  m_iStateMask = (m_iUnlockedCount > 0 ? StateUnlocked : StateGeneral) |
                 (IsMapScreen(m_pOwner->m_iCurrentAppStateKind) ? int(StateMap) : 0);
  m_iTotalCoins = bonus.coins;
  m_iTotalGems = bonus.gems;
  // The rates make a sum of any size take the same time, so a larger bonus counts faster and not
  // longer.
  m_fCoinRate = float(bonus.coins) / kCoinCountTime;
  m_fGemRate = float(bonus.gems) / kGemCountTime;
  if (display)
    display->OnDialogShown(m_iKind);
  // Uses the totals set above and fills the counters that Update runs down. The money is in the
  // save from here on; the counting is only for show.
  Pay();
  ApplyVisibility();

  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  if (display) {
    display->StopXPBarEffect();
    display->SetCoinCountDownMaxStep(kDisplayCoinStep);
    display->SetGemCountDownMaxStep(kDisplayGemStep);
  }
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Level_Up, 0);
  m_pOwner->m_bLevelUpPending = false;
  m_bShown = true;
  m_pOwner->GetOffersMan()->Refresh();
}

int CLevelUpDialog::UnlockRestaurants(int highestLevel)
{
  // Opens nothing when no level was pending or when the level lies beyond the config's table.
  if (m_iShownLevel < 1 || m_iShownLevel > highestLevel)
    return 0;
  int last = 0;
  for (const SLocation& location : m_pOwner->GetLocations()) {
    SLocationSave* block = location.XPLevel == m_iShownLevel ? m_pOwner->GetLocationSave(location.Nr) : nullptr;
    if (!block)
      continue;
    const bool casino = location.Nr == kCasino;
    // Only a locked one opens: one a reward opened, or a second showing of
    // the level, must not lock it again.
    if (block->access == 2)
      block->access = casino ? 0 : 1;
    // Set even if the restaurant was already open, so the text can still name it. When several
    // share a level, the last one is named.
    last = location.Nr;
    const int screen = m_pOwner->m_iCurrentAppStateKind;
    // A casino refreshes only the restaurant selection, other restaurants any map screen, and only
    // if that screen is the current one.
    if (casino ? screen == RestaurantSelection : IsMapScreen(screen))
      if (auto* map = dynamic_cast<IAppStateScreen*>(m_pOwner->GetCurrentAppState()))
        map->Refresh();
    QueueRequestedResources();
    m_pOwner->SetSaveDirty();
  }
  return last;
}

void CLevelUpDialog::ShowUnlockText(int restaurant)
{
  // The phrase ID holds the number with at least two digits: restaurant 7 gives
  // "RESTAURANT_07_UNLOCKED". The casino has an ID without a number, and 0 leads to an empty name.
  std::string id = "CASINO_UNLOCKED";
  if (restaurant != kCasino)
    FormatString(id, "RESTAURANT_%02d_UNLOCKED", restaurant);
  const std::string name = restaurant > 0 ? LevelUpDialogPhrase(id.c_str()) : "";
  const SSaveData* save = m_pOwner->GetSaveData();
  const bool japanese = save && save->language == Zarn::LANG_JP;
  for (const auto& [object, frame] : m_unlockTexts) {
    auto* text = dynamic_cast<L::CTextObject*>(object);
    if (japanese && frame == 1 && restaurant == kSmallJapaneseName && text) {
      // The size belongs to the layout object, so it is noted before being changed and Clear can
      // put it back.
      m_savedTextSizes.emplace(object, text->m_pFontSize->GetValue());
      text->m_pFontSize->SetValue(kSmallJapaneseSize);
    }
    // Only the first text that fits gets the name. The usual frame is the unlock count, but
    // restaurant 15 accepts frame 2 with any count.
    if (frame == m_iUnlockedCount || (frame == 2 && restaurant == kSecondFrameName)) {
      m_pUnlockSource = TakeCombinedText(object);
      ShowPhrase(object, [&name](const char* format) { return FormatText(format, name.c_str()); });
      break;
    }
  }
}

void CLevelUpDialog::Pay()
{
  // A negative value in the config counts as no bonus and takes nothing from the player.
  const int coins = std::max(m_iTotalCoins, 0);
  const int gems = std::max(m_iTotalGems, 0);
  if (IDialogManager* dialogs = m_pOwner->GetDialogManager(); dialogs && coins > 0)
    dialogs->AddToResultScreens(coins);
  // Posts event 69 with 0 and gives achievement 11 the coins.
  if (coins > 0)
    m_pOwner->AddCoins(coins, false, false);
  if (gems > 0)
    m_pOwner->AddGems(gems, false, false);
  m_pOwner->SetSaveDirty();
  // The counters start at the full sums and run down to 0. Timers at 0 mean that nothing waits to
  // be handed over; the previous level's sums were already passed on by HandOverNow.
  m_iCoinsLeft = coins;
  m_iGemsLeft = gems;
  m_fCoinRemainder = m_fGemRemainder = m_fCoinTick = 0.0f;
  m_fCoinHandOver = m_fGemHandOver = 0.0f;
}

void CLevelUpDialog::Update(float dt)
{
  if (!m_pOwner)
    return;
  if (m_bShown && !m_bLevelReported) {
    CCurrencyManager* wallet = m_iShownLevel >= 1 ? m_pOwner->GetCurrencyManager() : nullptr;
    if (wallet)
      wallet->SendLevelUp(m_iShownLevel);
    // Set even when there is no wallet or level to report, so the attempt is made once per
    // showing.
    m_bLevelReported = true;
  }
  // While the next level loads, nothing is counted. Otherwise the gems begin only when no coins
  // are left.
  if (m_bWaiting) {
    if (IsResourceLoaderIdle())
      ShowNextLevel();
  } else if (m_iCoinsLeft > 0) {
    CountCoins(dt);
  } else if (m_iGemsLeft > 0) {
    CountGems(dt);
  }
  // Runs outside the branches above because the coins' delay has to pass while the gems are
  // already counting.
  HandOver(dt);
  for (const std::vector<IObject*>* effects : {&m_coinEffects, &m_gemEffects})
    for (IObject* effect : *effects)
      if (CEmitter* emitter = EmitterOf(effect))
        emitter->Update(dt);
}

void CLevelUpDialog::CountCoins(float dt)
{
  m_fCoinTick += dt;
  m_fCoinRemainder += m_fCoinRate * dt;
  // Whole coins are taken and the fraction is carried over. At 100 coins a second and steps of
  // 0.016 s, the first step gives 1.6, so 1 is counted and 0.6 kept; the next gives 2.2, so 2 are
  // counted.
  if (m_fCoinRemainder >= 1.0f) {
    // Limited to what is left, so a long frame cannot push the counter below 0.
    const int whole = int(std::min(std::floor(m_fCoinRemainder), float(m_iCoinsLeft)));
    m_iCoinsLeft -= whole;
    m_fCoinRemainder -= float(whole);
    ShowCount(m_coinTexts, m_iTotalCoins, m_iCoinsLeft);
    if (m_iCoinsLeft == 0) {
      RestartEffects(m_coinEffects);
      m_fCoinHandOver = kHandOverDelay;
    }
  }
  // Taking off the interval instead of zeroing keeps the extra time, so the ticks do not drift
  // with the frame rate. One call plays at most one.
  if (m_fCoinTick >= kTickInterval) {
    m_fCoinTick -= kTickInterval;
    m_pOwner->GetSoundLoader()->PlayUISound(Sound_Money_Counter, 0);
  }
}

void CLevelUpDialog::CountGems(float dt)
{
  m_fGemRemainder += m_fGemRate * dt;
  if (m_fGemRemainder < 1.0f)
    return;
  // Gems sound at each counted step, without the separate tick timer the coins use.
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Money_Counter, 0);
  const int whole = int(std::min(std::floor(m_fGemRemainder), float(m_iGemsLeft)));
  m_iGemsLeft -= whole;
  m_fGemRemainder -= float(whole);
  ShowCount(m_gemTexts, m_iTotalGems, m_iGemsLeft);
  if (m_iGemsLeft == 0) {
    RestartEffects(m_gemEffects);
    m_fGemHandOver = kHandOverDelay;
  }
}

void CLevelUpDialog::ShowCount(const std::vector<IObject*>& texts, int total, int left)
{
  // The texts count upwards while the counter falls: a total of 500 with 380 left shows 120. Below
  // 1 the text is blank.
  const int counted = total - left;
  const std::string text = counted < 1 ? std::string() : std::to_string(counted);
  for (IObject* object : texts)
    SetPlainText(object, text.c_str());
}

void CLevelUpDialog::RestartEffects(const std::vector<IObject*>& effects)
{
  for (IObject* effect : effects)
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->Restart();
}

void CLevelUpDialog::HandOver(float dt)
{
  // The timer is reduced only while it runs, so 0 means idle. GiveToDisplay resets it, which makes
  // each sum go over once.
  if (m_fCoinHandOver > 0.0f && (m_fCoinHandOver -= dt) <= 0.0f)
    GiveToDisplay(true);
  if (m_fGemHandOver > 0.0f && (m_fGemHandOver -= dt) <= 0.0f)
    GiveToDisplay(false);
}

void CLevelUpDialog::GiveToDisplay(bool coins)
{
  (coins ? m_fCoinHandOver : m_fGemHandOver) = 0.0f;
  auto* display = dynamic_cast<CHUD*>(m_pOwner->GetHUD());
  if (!display)
    return;
  // The HUD gets the level's whole sum and not the part still uncounted, since it has been given
  // none of it before.
  const int total = coins ? m_iTotalCoins : m_iTotalGems;
  if (coins)
    display->StartCoinCountDown(total);
  else
    display->StartGemCountDown(total);
  display->PlayEarnEffects(coins && total != 0, !coins && total != 0);
}

void CLevelUpDialog::HandOverNow()
{
  // Covers both a count still running and a finished one whose delay has not passed. A sum that
  // already went over has neither and is not given twice.
  if (m_iCoinsLeft > 0 || m_fCoinHandOver > 0.0f)
    GiveToDisplay(true);
  if (m_iGemsLeft > 0 || m_fGemHandOver > 0.0f)
    GiveToDisplay(false);
  m_iCoinsLeft = m_iGemsLeft = 0;
}

void CLevelUpDialog::GetPendingBonus()
{
  auto* display = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  if (!display || !save)
    return;
  // Pay has already put the whole bonus into the save, so the uncounted rest is taken off for
  // display. With 1500 coins saved and 200 left to count, the HUD shows 1300.
  if (m_iCoinsLeft > 0)
    display->SetCoins(save->coins - uint32_t(m_iCoinsLeft));
  if (m_iGemsLeft > 0)
    display->SetGems(save->gems - uint32_t(m_iGemsLeft));
}

bool CLevelUpDialog::OnPointerDown(const Vector2& point)
{
  // No press is taken while the next level loads, so OK cannot advance twice.
  if (m_bWaiting || !m_bVisible)
    return false;
  for (auto* node = m_buttons.head; node; node = node->next) {
    CButtonNode* button = node->payload;
    if (!button || !button->OnPointerDown(point))
      continue;
    if (button == m_pOkButton)
      return true;
    // A press on a help button counts only if its frame matches the current unlock count;
    // otherwise the search goes on to the next button.
    for (const SHelpButton& help : m_helpButtons)
      if (help.button == button && help.frame == m_iUnlockedCount)
        return true;
  }
  return false;
}

bool CLevelUpDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* button = ReleasedButton(point);
  if (!button)
    return false;
  if (button == m_pOkButton) {
    // -1 is the value OnShow sets when another level can follow in place.
    if (button->m_iEventId == -1)
      AdvanceToNextLevel();
    return true;
  }
  for (const SHelpButton& help : m_helpButtons) {
    if (help.button != button || help.frame != m_iUnlockedCount)
      continue;
    const int page = help.info == "LocationHelp" ? Dialog_Unlock_Location
                     : help.info == "CasinoHelp" ? Dialog_Unlock_Casino
                                                 : -1;
    // Info with no page opens nothing, yet the release still counts as handled.
    if (page < 0)
      break;
    // The page is chosen before the event is sent, so the help dialog opens on it.
    SetHelpPage(m_pOwner, page);
    CDialogArg arg;
    arg.m_iDialogId = EDialogID::HelpInfo;
    if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
      dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
    break;
  }
  return true;
}

void CLevelUpDialog::AdvanceToNextLevel()
{
  const int next = PopPendingLevel();
  if (next < 0) {
    // Nothing left to show after all.
    Close(false);
    return;
  }
  // Must come before the next OnShow, which overwrites the totals this level still owes the HUD.
  HandOverNow();
  // The old level's objects are kept until ShowNextLevel, after the new requests are made, so that
  // anything both levels use remains requested throughout.
  m_previousRequested.insert(m_previousRequested.end(), m_requested.begin(), m_requested.end());
  m_requested.clear();
  RequestResourceContainers(m_pLayoutResource);
  // The level is passed in because m_iShownLevel does not become the next level until loading has
  // finished.
  RequestObjects(next);
  // Kept apart from the shown level, which meanwhile stays one lower: with level 9 loading,
  // m_iShownLevel is 8.
  m_iNextLevel = next;
  // The display keeps its old level meanwhile.
  m_iShownLevel = next - 1;
  QueueRequestedResources();
  m_bShown = false;
  m_bWaiting = true;
  if (auto* display = dynamic_cast<CHUD*>(m_pOwner->GetHUD()))
    display->RefreshForTopDialog();
}

void CLevelUpDialog::ShowNextLevel()
{
  m_iShownLevel = m_iNextLevel;
  m_iNextLevel = -1;
  m_bWaiting = false;
  ReleaseObjects(m_previousRequested);
  // Gives back the extra container request made in AdvanceToNextLevel; the one from the first load
  // remains.
  ReleaseResourceContainers(m_pLayoutResource);
  OnShow();
}

void CLevelUpDialog::OnClosed()
{
  // The next opener says where it comes from again.
  m_iOpenedFrom = EDialogID::LevelUpXp;
  if (CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr;
      wallet && wallet->GetSessionToken().empty())
    m_bCloudSignInPending = true;
  auto* display = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  if (!display)
    return;
  // Undone only if this dialog hid the HUD itself.
  if (m_bDisplayHidden)
    display->SetHiddenByDialog(false);
  m_bDisplayHidden = false;
  display->ReleaseXPBar();
  // Closing in the middle of a count would leave the HUD short, so it is set to the saved sums,
  // which include the whole bonus.
  if (save) {
    display->SetCoins(save->coins);
    display->SetGems(save->gems);
  }
}

void CLevelUpDialog::SetUIActiveObj(bool enabled, int id)
{
  // The help ID reaches only the first help button. An unknown ID, or a button the layout lacks,
  // changes nothing.
  CButtonNode* button = id == ButtonOK                                  ? m_pOkButton
                        : id == ButtonHelp && !m_helpButtons.empty() ? m_helpButtons.front().button
                                                                     : nullptr;
  if (button)
    button->m_bInputEnabled = enabled;
}

void CLevelUpDialog::Clear()
{
  CBaseDialogNode::Clear();
  // Writes to the layout's text objects, so the layout must still be loaded when this runs.
  for (const auto& [object, size] : m_savedTextSizes)
    if (auto* text = dynamic_cast<L::CTextObject*>(object))
      text->m_pFontSize->SetValue(size);
  m_savedTextSizes.clear();
  // Released only after the base has deleted the OK button that points to it.
  m_pOkArg.reset();
  ForgetParts();
  m_bShown = false;
  m_bWaiting = false;
  m_iNextLevel = -1;
}

void CLevelUpDialog::ForgetParts()
{
  // The buttons are the base's; Clear has deleted them.
  m_pOkButton = nullptr;
  // These lists hold references only, so emptying them deletes no layout object or button.
  m_helpButtons.clear();
  m_elements.clear();
  m_pUnlockSource = nullptr;
  m_unlockTexts.clear();
  m_levelNames.clear();
  m_coinTexts.clear();
  m_gemTexts.clear();
  m_coinEffects.clear();
  m_gemEffects.clear();
}

} // namespace Ovenfly
