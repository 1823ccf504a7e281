/*
 * Shows the notice that a restaurant map needs a higher experience level, and closes itself once
 * the level is reached. SetMapName names the map, BuildFromLayout sorts the layout objects into
 * buttons, requirement parts and map parts, and Refresh compares the required level with the HUD's
 * to set their visibility. m_mapName ties these together: it selects the required level, the text
 * and the map picture, and while it is empty Refresh does nothing.
 */
#include "Src/Dialogs/Progress/ovUnlockRestSelDialog.h"

#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovLayoutNodeParts.h"
#include "Src/Dialogs/Kit/ovPhraseFormat.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kUnlockRestSelDialogHelpXpRequirePage = 0;

// Null both for an object that isn't a text and for a text without a source.
const L::ITextSource* UnlockRestSelDialogSourceOf(IObject* object)
{
  auto* text = dynamic_cast<L::CTextObject*>(object);
  return text ? text->GetTextSource() : nullptr;
}

} // namespace

CUnlockRestSelDialog::CUnlockRestSelDialog(CGameData* gameData)
  : CBaseDialogNode("UnlockRestSel", EDialogID::UnlockRestaurantSelection, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  m_infoArg.m_iDialogId = EDialogID::HelpInfo;
  // Subscribed for the dialog's whole life and not per showing; a language change before the
  // layout is built is harmless, because ShowExperience returns without a text object.
  if (m_pDispatcher) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->AddHandler(this, int(EUserEventType::LanguageChanged));
  }
}

CUnlockRestSelDialog::~CUnlockRestSelDialog()
{
  // Mirrors the constructor, so no language event can reach a destroyed dialog.
  if (m_pDispatcher) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
}

void CUnlockRestSelDialog::OnEvent(const Ulmara::SEvent* event)
{
  // The level's words in the newly chosen language while the notice shows.
  if (event && event->id == int(EUserEventType::LanguageChanged))
    ShowExperience();
}

// False when no map is named, there is no owner or the map isn't registered; level is then left
// untouched, so callers must look at the result first.
bool CUnlockRestSelDialog::RequiredLevel(int& level) const
{
  SAppStateEntry* entry = m_pOwner && !m_mapName.empty() ? m_pOwner->FindAppStateByName(m_mapName.c_str()) : nullptr;
  if (!entry)
    return false;
  level = entry->xpLevel;
  return true;
}

// Null counts as no map. The text is updated at once if the layout is built; otherwise
// BuildFromLayout does it at its end.
void CUnlockRestSelDialog::SetMapName(const char* name)
{
  m_mapName = name ? name : "";
  ShowExperience();
}

void CUnlockRestSelDialog::ShowExperience()
{
  const std::string format = m_experienceFormat.Get();
  // The format is empty when the layout's text had no "%d"; such a text stays just as the layout
  // wrote it.
  if (!m_pExperienceText || format.empty())
    return;
  int required = 0;
  if (RequiredLevel(required)) {
    // The text comes from content: only its one number is filled in.
    SetPlainText(m_pExperienceText, FormatNumbers(format.c_str(), {required}).c_str());
    return;
  }
  // Opened for no map (by its id alone) the format would show its bare
  // conversion: the phrase that names no level stands instead.
  CDictionaryList* words = m_pOwner ? m_pOwner->GetDictionaryList() : nullptr;
  auto* text = dynamic_cast<L::CTextObject*>(m_pExperienceText);
  if (L::ITextSource* phrase = words && text ? words->CreatePhraseText(kNoLevelPhrase) : nullptr)
    text->SetTextSource(phrase);
  else
    SetPlainText(m_pExperienceText, "");
}

bool CUnlockRestSelDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  delete m_pLayoutNode;
  // The node has to exist before the objects are visited, since AddLayoutRootObject hands it the
  // buttons to draw.
  m_pLayoutNode = new CLayout2DNode(kLayoutNodeName, m_pLayoutResource);
  m_buttonPieces.clear();
  for (IObject* object : layout->GetRoot()->GetChildren())
    AddLayoutRootObject(object);
  // A second pass, because a piece may stand in the layout before the button it belongs to. The
  // piece names its button in the part property: one marked "Button_Close" joins the button of
  // that name.
  for (IObject* piece : m_buttonPieces)
    for (auto* node = m_buttons.head; node; node = node->next)
      if (std::strcmp(node->payload->m_name.c_str(), GetPropertyUIRestUnlockScreenPart(piece)) == 0)
        AddButtonPiece(node->payload, piece);
  m_buttonPieces.clear();
  ShowExperience();
  return true;
}

void CUnlockRestSelDialog::AddLayoutRootObject(IObject* object)
{
  // The old pointers are kept to see whether this visit created a button, which may sit deeper
  // inside the root object. The button is then drawn at the root object's place in the order.
  CButtonNode* close = m_pClose;
  CButtonNode* info = m_pInfo;
  VisitLayoutObject(*this, object, [this](IObject* visited) { AddObject(visited); });
  // A button built from this root object is drawn in its place.
  if (m_pClose != close)
    DrawButtonForObject(m_pLayoutNode, object, m_pClose);
  if (m_pInfo != info)
    DrawButtonForObject(m_pLayoutNode, object, m_pInfo);
}

// The first matching tag wins, so an object with a map tag is treated as a map part even if it
// also names a screen part.
void CUnlockRestSelDialog::AddObject(IObject* object)
{
  const char* part = GetPropertyUIRestUnlockScreenPart(object);
  if (Is(GetPropertyUIRestSelectionScreenPart(object), "Button_Dummy")) {
    object->SetVisible(false);
    m_buttonPieces.push_back(object);
  } else if (*GetPropertyRestaurantSelection(object)) {
    // Hidden until Refresh knows the map and shows the part that carries its name.
    object->SetVisible(false);
    m_mapParts.push_back(object);
  } else if (Is(part, "Button_Close")) {
    object->SetVisible(true);
    m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
  } else if (Is(part, "Button_Info")) {
    object->SetVisible(true);
    auto* dialogs = m_pOwner ? dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager()) : nullptr;
    if (auto* help = dialogs ? dynamic_cast<IHelpDialog*>(dialogs->FindDialog(EDialogID::HelpInfo)) : nullptr)
      help->SetPage(kUnlockRestSelDialogHelpXpRequirePage);
    m_pInfo = CreateButton("Button_Info", object, int(EUserEventType::ShowDialog), &m_infoArg);
    // The info button explains the level, so it is shown and hidden with the other requirement
    // parts; the close button is not among them and stays.
    m_requirementParts.push_back(object);
  } else if (Is(part, "XPRequired_Size")) {
    m_pExperienceText = object;
    // The shown text becomes a plain one filled in: the phrase it came from
    // is remembered, so each showing reads it in the current language.
    const L::ITextSource* source = UnlockRestSelDialogSourceOf(object);
    // Only a text with a "%d" is taken as a format, as there would be no place for the number
    // otherwise.
    if (const char* text = source ? source->GetText() : nullptr; text && std::strstr(text, "%d"))
      m_experienceFormat.Take(object);
    m_requirementParts.push_back(object);
  } else if (Is(part, "FrameRed")) {
    object->SetVisible(true);
    m_requirementParts.push_back(object);
  } else if (*GetPropertyUIRestUnlockRequireState(object)) {
    object->SetVisible(false);
  }
}

// Applies the level check to the built layout, so it needs both a map name and the objects
// collected by AddObject.
void CUnlockRestSelDialog::Refresh()
{
  if (m_mapName.empty())
    return;
  const std::string name = m_mapName;
  SetMapName(name.c_str());
  IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  // Without a HUD the player counts as level 1.
  const int level = hud ? hud->GetLevel() : 1;
  int required = 0;
  // A map nobody registered has a requirement nobody meets.
  const bool met = RequiredLevel(required) && level >= required;
  if (met && m_pInfo)
    m_pInfo->SetState(Disabled, true);
  for (IObject* object : m_requirementParts)
    object->SetVisible(!met);
  // Of the map parts, those tagged with this map's name appear, and just while the level is
  // missing.
  for (IObject* object : m_mapParts)
    object->SetVisible(!met && m_mapName == GetPropertyRestaurantSelection(object));
  // A met requirement implies that RequiredLevel found an owner, so m_pOwner can be used here
  // directly.
  if (met)
    if (Ulmara::CEventDispatcher* dispatcher = m_pOwner->GetDispatcher())
      dispatcher->Send(int(EUserEventType::CloseDialog));
}

bool CUnlockRestSelDialog::OnPointerUp(const Vector2& point)
{
  // The buttons post their own events; the release goes on.
  CBaseDialogNode::OnPointerUp(point);
  return false;
}

// As with the release, the buttons see the movement but it isn't claimed.
bool CUnlockRestSelDialog::OnPointerMove(const Vector2& point)
{
  CBaseDialogNode::OnPointerMove(point);
  return false;
}

void CUnlockRestSelDialog::Clear()
{
  CBaseDialogNode::Clear();
  // These pointers and the lists below refer to buttons and layout objects the dialog doesn't keep
  // past this point, so none may remain.
  m_pClose = m_pInfo = nullptr;
  m_requirementParts.clear();
  m_mapParts.clear();
  m_buttonPieces.clear();
  // After this Refresh does nothing until SetMapName is called again.
  m_mapName.clear();
  m_pExperienceText = nullptr;
}

} // namespace Ovenfly
