/*
 * Runs the loading screen from building its layout to fading it out. Build sorts the layout's
 * objects into animated art, language flags, box parts and hint text, and takes the last two out
 * of the layout's own drawing. AcquireResources requests what those lists need, Show picks a hint
 * and makes the screen opaque, Update plays the animations and fades, and Render draws the layout,
 * then the box, then the text. Resources must be acquired and loaded before the screen is shown,
 * and m_currentFlags names the flags whose requests are held.
 */
#include "Src/Dialogs/Kit/ovOvenflyLoading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/Kit/ovTextViewElement.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "ZarN/Font.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
using namespace Ulmara::Layout;

constexpr const char* kDictionary = "Dictionary:Configs.LoadingScreenDictionary";
// The order must match EBoxPart, because the index found here is used directly as the part number.
constexpr const char* kBoxPartNames[COvenflyLoading::kBoxParts] = {
    "Box_Center", "Box_Left", "Box_Right", "Box_Top", "Box_Bottom",
    "Box_Left_Top", "Box_Right_Top", "Box_Left_Bottom", "Box_Right_Bottom"};

// Gives -1 for a name that is no box part, the empty one included. The name must not be null.
int BoxPartOf(const char* name)
{
  for (int i = 0; i < COvenflyLoading::kBoxParts; ++i)
    if (std::strcmp(name, kBoxPartNames[i]) == 0)
      return i;
  return -1;
}

} // namespace

COvenflyLoading::COvenflyLoading(CGameData* game)
  : m_pGame(game), m_pNode(std::make_unique<Ulmara::CQuickNode>("LoadingScreen", this))
{
}

// The scene refers to the node by plain pointer, so the node leaves it before it is destroyed. The
// objects' resources go back before the layout, since releasing them still reads the layout's
// objects.
COvenflyLoading::~COvenflyLoading()
{
  if (Ulmara::g_pRenderModule)
    Ulmara::g_pRenderModule->GetSceneManager().RemoveNode(m_pNode.get());
  ReleaseResources();
  if (m_bBuilt)
    ReleaseResource(m_pLayout);
}

SSpriteElement* COvenflyLoading::GetBoxPart(int part) const { return m_pBox ? m_pBox->GetElement(part) : nullptr; }

STextElement* COvenflyLoading::GetHintElement() const { return m_pHintText ? m_pHintText->GetElement(0) : nullptr; }

// m_bBuilt is set only once the layout is there, so a failed call can be repeated while a later
// call after success does nothing. A suffix of "_A", for example, looks for "LoadingScreen_A".
void COvenflyLoading::Build(const std::string& suffix)
{
  if (m_bBuilt)
    return;
  m_pDictionary = FindResource(kDictionary);
  const std::string name = "LoadingScreen" + suffix;
  m_pLayout = FindResource(name.c_str());
  auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(m_pLayout);
  if (!resource) {
    Platform::System::Log("Loading screen: no layout \"%s\"; it shows nothing", name.c_str());
    return;
  }
  // Loads on the spot, because the objects are read right below.
  if (!resource->IsLoaded()) {
    resource->BeginLoad();
    resource->EndLoad();
  }
  CLayout2D* layout = resource->GetLayout();
  if (!layout) {
    Platform::System::Log("Loading screen: layout \"%s\" does not load; it shows nothing", name.c_str());
    return;
  }
  m_bBuilt = true;
  // The screen keeps the layout's objects until it is deleted; an unload in
  // between would free them under it.
  RequestResource(m_pLayout);
  m_pLayoutNode = std::make_unique<CLayout2DNode>("LoadingNode", m_pLayout);
  m_pBox = std::make_unique<CSpriteDataArray>(kBoxParts);
  m_pHintText = std::make_unique<CTextDataArray>(1);
  for (int i = 0; i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    if (!object || object == static_cast<IObject*>(layout->GetRoot()))
      continue;
    // An object refused for this aspect ratio is hidden and joins no list, so its resource is not
    // requested.
    if (!IsAspectRatioAllowed(object)) {
      object->SetVisible(false);
      continue;
    }
    const char* part = GetPropertyUILoadingScreenPart(object);
    switch (object->GetTypeID()) {
    case OBJECT_SPINEANIM: {
      const char* code = GetPropertyUILangSelectionFlag(object);
      // A flag is kept out of m_used, so that only the flags of the language on show are requested
      // and loaded.
      if (*code) {
        m_flags.push_back({LanguageFromCode(code), object});
      } else {
        m_animated.push_back(object);
        m_used.push_back(object);
      }
      break;
    }
    case OBJECT_SPRITE2D:
      m_used.push_back(object);
      if (const int box = BoxPartOf(part); box >= 0)
        ReadBoxPart(box, object);
      break;
    case OBJECT_TEXT:
      m_used.push_back(object);
      if (std::strcmp(part, "Hint_Text") == 0)
        ReadHintText(object);
      break;
    default:
      break;
    }
  }
  // Hints need the text and all nine parts; a single gap turns them off as a whole. The later
  // methods rely on this one flag instead of testing each pointer.
  m_bHasHintBox = m_pHintObject != nullptr;
  for (IObject* object : m_boxObjects)
    m_bHasHintBox = m_bHasHintBox && object;
  if (!m_bHasHintBox)
    Platform::System::Log("Loading screen \"%s\": without all nine box parts and \"Hint_Text\" it shows no hints",
                          name.c_str());
}

// The first object for a part wins. A second one with the same part is left to the layout's own
// drawing.
void COvenflyLoading::ReadBoxPart(int part, IObject* object)
{
  if (m_boxObjects[part])
    return;
  m_boxObjects[part] = object;
  m_pBox->SetElement(part, object, {0.0f, 0.0f}, {1.0f, 1.0f}, 0, 0, -1);
  m_pBox->GetElement(part)->visible = false;
  // Remembered because SetAlpha overwrites the object's own alpha, while the box parts have to
  // keep theirs as a factor.
  m_boxAlpha[part] = object->GetAlphaF();
  // Hidden in the layout so that the layout node skips it; m_pBox draws it instead, over the
  // layout.
  object->SetVisible(false);
  if (part == Box_Center) {
    m_centerOffset = object->GetOffset();
    m_centerSize = object->GetSize();
  } else if (part == Box_Left_Top) {
    // Half of this one corner stands for all four corners and for the thickness of the edges in
    // LayoutHintBox.
    m_cornerHalf = {object->GetSize().x / 2, object->GetSize().y / 2};
  }
}

void COvenflyLoading::ReadHintText(IObject* object)
{
  if (m_pHintObject)
    return;
  m_pHintObject = object;
  m_pHintText->AddElement(object, 0, 0, -1);
  GetHintElement()->visible = false;
  object->SetVisible(false);
  auto* text = static_cast<CTextObject*>(object);
  // The text, its size and its place change with each hint, so geometry cached from the layout's
  // own text must not be used again.
  text->SetGeometryCaching(false);
  text->SetCachedGeometry(nullptr);
  m_hintSize = object->GetSize();
  m_hintOffset = object->GetOffset();
  // The layout's size stays as the fallback for hints that bring no size of their own.
  m_fLayoutFontSize = m_fHintFontSize = text->m_pFontSize->GetValue();
}

std::vector<IObject*> COvenflyLoading::FlagsOf(int language) const
{
  std::vector<IObject*> flags;
  for (const SFlag& flag : m_flags)
    if (flag.language == language)
      flags.push_back(flag.object);
  // A language without flags gets the US and UK ones together. The result is empty only if those
  // are missing too.
  if (flags.empty())
    for (const SFlag& flag : m_flags)
      if (flag.language == Zarn::LANG_US || flag.language == Zarn::LANG_UK)
        flags.push_back(flag.object);
  return flags;
}

// The held flag pairs each round of requests with one release, so repeated calls do not pile up.
// The requested resources still have to be loaded, as ShowNow does next.
void COvenflyLoading::AcquireResources()
{
  if (m_bResourcesHeld)
    return;
  m_bResourcesHeld = true;
  RequestResource(m_pDictionary);
  for (IObject* object : m_used)
    RequestObjectResource(object);
  const SSaveData* save = m_pGame ? m_pGame->GetSaveData() : nullptr;
  m_playerFlags = FlagsOf(save ? save->language : Zarn::LANG_UK);
  for (IObject* flag : m_playerFlags)
    RequestObjectResource(flag);
  // The record's language is still the automatic choice until the player picks one.
  m_systemFlags.clear();
  // Left empty once the player has chosen a language, and RefreshLanguage takes an empty list as
  // nothing to switch. These flags are not requested until that switch.
  if (m_pGame && save && !save->languageChosen)
    m_systemFlags = FlagsOf(m_pGame->DetectSystemLanguage());
  m_currentFlags = m_playerFlags;
}

// Works on m_currentFlags, so it must run before that list is replaced; otherwise the old flags
// would keep their requests.
void COvenflyLoading::HideFlags(bool release)
{
  for (IObject* flag : m_currentFlags) {
    flag->SetVisible(false);
    if (release)
      ReleaseObjectResource(flag, false, true);
  }
}

// Clearing the held flag also makes IsDrawing false, so nothing is drawn without its resources.
void COvenflyLoading::ReleaseResources()
{
  if (!m_bResourcesHeld)
    return;
  m_bResourcesHeld = false;
  HideFlags(true);
  for (IObject* object : m_used)
    ReleaseObjectResource(object, false, true);
  ReleaseResource(m_pDictionary);
}

// Returns a pointer into the save record, so that Show's advance of the index is kept there.
int32_t* COvenflyLoading::HintIndex() const
{
  SSaveData* save = m_pGame ? m_pGame->GetSaveData() : nullptr;
  if (!save)
    return nullptr;
  // The record keeps them in the order restaurant, any, map.
  switch (m_iScreenType) {
  case ToRestaurant: return &save->nextHint[0];
  case ToMap: return &save->nextHint[2];
  default: return &save->nextHint[1];
  }
}

// All four conditions must hold. Without game data or a save, the player counts as being at
// location 0 with level 0 and experience level 0.
bool COvenflyLoading::Fits(const SHint& hint) const
{
  // A hint for the map is refused on the way to a restaurant, but a screen of type AnyScreen takes
  // hints for either place.
  if (hint.place != m_iScreenType && hint.place != AnyScreen && m_iScreenType != AnyScreen)
    return false;
  const int restaurant = m_pGame ? m_pGame->m_iCurrentLocation : 0;
  // A location below 1 means the hint fits everywhere.
  if (hint.location >= 1 && hint.location != restaurant)
    return false;
  const SSaveDataView* save = m_pGame ? m_pGame->GetSaveView() : nullptr;
  if (hint.minXP > (save ? save->ExperienceLevel() : 0))
    return false;
  return hint.level <= (m_pGame ? m_pGame->GetCurrentLevelNr() : 0);
}

bool COvenflyLoading::FindNextHint(int32_t& index) const
{
  const int count = int(m_hints.size());
  // A saved index can lie past the end when the list is now shorter: 12 with 10 hints starts again
  // at 0.
  if (index < 0 || index >= count)
    index = 0;
  // With 3 hints and a start at 2 this tests 2, 0, 1 and 2 again. If none fits, the index ends one
  // past its start. The count test keeps an empty list away from the modulo.
  for (int tries = 0; tries <= count && count > 0; ++tries) {
    if (Fits(m_hints[size_t(index)]))
      return true;
    index = (index + 1) % count;
  }
  return false;
}

// The loading screen's own dictionary is asked first and the game's list second.
const char* COvenflyLoading::LookUpHint(const std::string& id) const
{
  if (id == "EMPTY")
    return nullptr;
  if (auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(m_pDictionary))
    if (const char* text = SLoadedDictionary(resource, resource->GetDictionary()).GetText(id.c_str()))
      return text;
  const CDictionaryList* list = m_pGame ? m_pGame->GetDictionaryList() : nullptr;
  return list ? list->GetText(id.c_str()) : nullptr;
}

void COvenflyLoading::Show(bool show)
{
  m_bShown = show;
  // Hiding only sets the target. The resources stay held so that Update can fade the picture out.
  if (!show) {
    m_fAlphaTarget = 0.0f;
    m_bLoadingBlocked = false;
    return;
  }
  int32_t* index = HintIndex();
  // Without a save record the search begins at 0 on each show, so the same first fitting hint
  // returns.
  int32_t local = 0;
  if (!index)
    index = &local;
  if (m_hints.empty() || !FindNextHint(*index)) {
    SetHintText(nullptr);
  } else {
    // The font size has to be set before SetHintText, which measures the text with it. An "EMPTY"
    // hint takes its turn but hides the box. Afterwards the index moves on, so with 5 hints 4 is
    // followed by 0.
    const SHint& hint = m_hints[size_t(*index)];
    if (hint.hintId != "EMPTY") {
      m_fHintFontSize = hint.fontSize > 0.0f ? hint.fontSize : m_fLayoutFontSize;
      m_currentHint = hint.hintId;
    }
    SetHintText(LookUpHint(hint.hintId));
    *index = (*index + 1) % int32_t(m_hints.size());
  }
  // The index just advanced is part of the save record.
  if (!m_hints.empty() && m_pGame)
    m_pGame->SetSaveDirty();

  for (IObject* object : m_animated)
    RestartSpine(object);
  // All flags are hidden first, so that none of another language stays visible beside the current
  // ones.
  for (const SFlag& flag : m_flags)
    flag.object->SetVisible(false);
  for (IObject* flag : m_currentFlags) {
    flag->SetVisible(true);
    RestartSpine(flag);
  }
  // The screen appears at full opacity at once; only hiding fades.
  m_fAlphaTarget = m_fAlpha = 1.0f;
  SetAlpha(1.0f);
  // The timer counts from showing, and hiding does not restart it. With a delay of 2 seconds, a
  // screen hidden after 3 starts to fade immediately.
  m_fFadeTimer = 0.0f;
}

void COvenflyLoading::Hide()
{
  Show(false);
  m_fAlpha = 0.0f;
  SetAlpha(0.0f);
  ReleaseResources();
}

// The order matters: requests, then loading, then new frames for the box, then the layout of the
// hint box, which needs the font loaded to measure the text. Show comes last because it restarts
// the loaded animations.
void COvenflyLoading::ShowNow()
{
  m_fAlphaTarget = 1.0f;
  m_bLoadingBlocked = false;
  AcquireResources();
  LoadRequestedResourcesNow();
  // A release may have unloaded the box's texture; the reload is a new one,
  // and a padded picture takes only its part of it.
  if (m_pBox)
    m_pBox->RefreshFrames();
  LayoutHintBox();
  Show(true);
  m_bShownByState = false;
}

void COvenflyLoading::AddToLayer(const char* layer)
{
  if (!Ulmara::g_pRenderModule)
    return;
  // Each screen rebuilds its layers and drops their entries, so the node is
  // added anew on every screen; removing it first keeps it there once.
  Ulmara::CSceneManager& scene = Ulmara::g_pRenderModule->GetSceneManager();
  scene.RemoveNode(m_pNode.get());
  scene.AddNode(layer, m_pNode.get(), 0);
}

void COvenflyLoading::ShowOnLayer(const char* layer)
{
  AddToLayer(layer);
  RefreshLanguage();
  ShowNow();
}

// Unlike Show, this picks no new hint and restarts no animation; Update brings the opacity up from
// its present value. It requests nothing, so resources must already be held for anything to be
// drawn.
void COvenflyLoading::ShowKeepingOpacity(const char* layer)
{
  AddToLayer(layer);
  m_bShown = true;
  m_fAlphaTarget = 1.0f;
  SetAlpha(m_fAlpha);
}

void COvenflyLoading::RestartSpine(IObject* object)
{
  Ulmara::CSpineAnimation* animation = SpineOf(object);
  if (!animation)
    return;
  animation->ClearAnimation();
  animation->SetToSetupPose();
  animation->SetAnimation("animation", true, 0);
  // A tiny step applies the first frame, so the setup pose is not what gets drawn first.
  animation->Update(0.001f);
}

// The text is stored before the box is laid out, because the layout measures the stored text. Null
// or empty text hides the text and all nine parts together.
void COvenflyLoading::SetHintText(const char* text)
{
  if (!m_bHasHintBox)
    return;
  const bool show = text && *text;
  STextElement* element = GetHintElement();
  if (show)
    STextElement::SetText(*element, text);
  element->visible = show;
  for (int part = 0; part < kBoxParts; ++part)
    GetBoxPart(part)->visible = show;
  if (show)
    LayoutHintBox();
}

void COvenflyLoading::LayoutHintBox()
{
  if (!m_bHasHintBox)
    return;
  auto* text = static_cast<CTextObject*>(m_pHintObject);
  // Set before the font is read and measured, since the box takes its size from the result.
  text->m_pFontSize->SetValue(m_fHintFontSize);
  // Starts from the layout's offset on each call, so repeated layouts do not add up. The text
  // stays here if its layout width is 0.
  PlaceLayoutObject(text, m_hintOffset);
  STextElement* element = GetHintElement();
  element->ReadFont();
  float width = 0.0f, height = 0.0f;
  // The two kinds of font are measured in different ways. Without a text of its own, the element
  // leaves both sizes at 0.
  if (element->font && element->ownText && !element->text.empty()) {
    text->ApplyToFont(element->font, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
    element->font->GetTextSize(element->text.c_str(), 0, &width, &height);
  } else if (element->ownText && !element->text.empty()) {
    MeasureTextViewText(*text, element->text.c_str(), width, height);
  }
  const float aspect = GetScreenAspect();
  // Only the width gets the margin of 10 and the aspect. A text 246 wide and 64 high at an aspect
  // of 1.5 gives a box 1.5 by 0.25.
  const Vector2 box{(width + 10.0f) * aspect / 256.0f, height / 256.0f};
  // The horizontal offset shrinks or grows with the box: at half the layout width, an offset of
  // 0.4 becomes 0.2.
  if (m_hintSize.x != 0.0f)
    PlaceLayoutObject(text, {box.x / m_hintSize.x * m_hintOffset.x, m_hintOffset.y});
  // The view was laid out where the text stood before.
  if (IsTextViewFont(text->GetFontResource()))
    text->BuildTextView();

  // c is the centre, h half of the stretched middle and k half of a corner. An edge or corner
  // therefore sits h + k from the centre: with 0.75 and 0.1 the left column is 0.85 to the left,
  // touching the middle without overlap.
  const Vector2 c = m_centerOffset, h{box.x / 2, box.y / 2}, k = m_cornerHalf;
  struct SPlace {
    Vector2 at;
    bool stretchX, stretchY;
  };
  // Listed in the order of EBoxPart. Edges stretch along the box only and corners keep their size.
  const SPlace places[kBoxParts] = {
      {{c.x, c.y}, true, true},
      {{c.x - h.x - k.x, c.y}, false, true},
      {{c.x + h.x + k.x, c.y}, false, true},
      {{c.x, c.y + h.y + k.y}, true, false},
      {{c.x, c.y - h.y - k.y}, true, false},
      {{c.x - h.x - k.x, c.y + h.y + k.y}, false, false},
      {{c.x + h.x + k.x, c.y + h.y + k.y}, false, false},
      {{c.x - h.x - k.x, c.y - h.y - k.y}, false, false},
      {{c.x + h.x + k.x, c.y - h.y - k.y}, false, false},
  };
  for (int part = 0; part < kBoxParts; ++part) {
    IObject* object = m_boxObjects[part];
    const Vector2 size = object->GetSize();
    object->SetSize({places[part].stretchX ? box.x : size.x, places[part].stretchY ? box.y : size.y});
    PlaceLayoutObject(object, places[part].at);
    // The element is what gets drawn, so it must take over the object's new size and place.
    SSpriteElement::UpdateGeometry(*GetBoxPart(part));
  }
}

void COvenflyLoading::Update(float seconds)
{
  // A hidden screen costs nothing once its fade has ended at 0.
  if (!m_bShown && m_fAlpha <= 0.0f)
    return;
  for (IObject* object : m_animated)
    if (Ulmara::CSpineAnimation* animation = SpineOf(object))
      animation->Update(seconds);
  for (IObject* object : m_currentFlags)
    if (Ulmara::CSpineAnimation* animation = SpineOf(object))
      animation->Update(seconds);
  m_fFadeTimer += seconds;
  // The delay holds back only the fade-out; a shown screen moves to its target at once.
  if (m_fAlpha != m_fAlphaTarget && (m_bShown || m_fFadeTimer >= m_fFadeDelay)) {
    // Each step covers a share of the remaining distance: at 0.02 seconds a tenth, so 1.0 goes to
    // 0.9 and then 0.81.
    m_fAlpha += (m_fAlphaTarget - m_fAlpha) * 5.0f * seconds;
    // Such steps only approach the target, so the last bit is skipped. Otherwise the fade would
    // linger and the early return above would come late.
    if (std::fabs(m_fAlpha - m_fAlphaTarget) < 0.001f)
      m_fAlpha = m_fAlphaTarget;
    SetAlpha(m_fAlpha);
  }
}

// Sets the opacity on the objects without storing it in m_fAlpha; callers keep that in step.
void COvenflyLoading::SetAlpha(float alpha)
{
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(m_pLayout);
  if (CLayout2D* layout = m_bBuilt && resource ? resource->GetLayout() : nullptr)
    for (int i = 0; i < layout->GetObjectCount(); ++i)
      if (IObject* object = layout->GetObject(i); object && object != layout->GetRoot()) {
        object->SetColorAlphaI(uint8_t(a * 255.0f));
        object->UpdateColor();
      }
  for (int part = 0; part < kBoxParts; ++part)
    if (SSpriteElement* element = GetBoxPart(part))
      element->color.a = uint8_t(m_boxAlpha[part] * a * 255.0f);
}

bool COvenflyLoading::IsDrawing() const { return (m_bShown || m_fAlpha > 0.0f) && m_bResourcesHeld && m_pLayoutNode; }

// Drawn from back to front: the art, the box over it and the text on top.
void COvenflyLoading::Render()
{
  if (!IsDrawing())
    return;
  m_pLayoutNode->Render();
  if (!m_bHasHintBox)
    return;
  m_pBox->Render();
  m_pHintText->Render();
}

void COvenflyLoading::RefreshLanguage()
{
  // Only a language the player has not chosen is switched. Old flags and text resources are
  // released before UnloadUnused, so that the requests after it load them anew for the applied
  // language.
  if (!m_systemFlags.empty()) {
    HideFlags(true);
    for (IObject* object : m_used)
      if (object->GetTypeID() == OBJECT_TEXT)
        ReleaseObjectResource(object, false, true);
    if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
      manager->UnloadUnused();
    m_currentFlags = m_systemFlags;
    for (IObject* object : m_used)
      if (object->GetTypeID() == OBJECT_TEXT)
        RequestObjectResource(object);
    for (IObject* flag : m_currentFlags)
      RequestObjectResource(flag);
    // The animations must be loaded before RestartSpine can find them.
    LoadRequestedResourcesNow();
    for (IObject* flag : m_currentFlags) {
      RestartSpine(flag);
      flag->SetVisible(true);
    }
  }
  LayoutHintBox();
  // Looks up the same hint again in the new language, without moving the saved index.
  if (!m_currentHint.empty())
    SetHintText(LookUpHint(m_currentHint));
  // The flags just switched in have not had the screen's present opacity yet.
  SetAlpha(m_fAlpha);
}

} // namespace Ovenfly
