// How the heads-up display turns its layout into parts, buttons and
// references.
#include <algorithm>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovKitchenFit.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::OBJECT_CONTAINER;
using Ulmara::Layout::OBJECT_DUMMY;
using Ulmara::Layout::OBJECT_EFFECT;
using Ulmara::Layout::OBJECT_LAYOUT2D;
using Ulmara::Layout::OBJECT_SPINEANIM;
using Ulmara::Layout::OBJECT_SPRITE2D;
using Ulmara::Layout::OBJECT_TEXT;

// Pairs a layout property value with its EHUDPart bit.
struct SRole {
  const char* name;
  int flag;
};

// Roles that tag an element with their bit.
constexpr SRole kRoles[] = {
    {"XP_FillBar", XP_FillBar},
    {"Effect_Star", Effect_Star},
    {"Coins_FillBar", Coins_FillBar},
    {"Effect_CoinsUsed", Effect_CoinsUsed},
    {"Effect_CoinsGet", Effect_CoinsGet},
    {"Effect_DiamondsUsed", Effect_DiamondsUsed},
    {"Effect_PointsOverflow", Effect_PointsOverflow},
    {"Spine_Timer", Spine_Timer},
    {"Effect_XP_Bar", Effect_XP_Bar},
    {"Effect_CoinsEarned", Effect_CoinsEarned},
    {"Effect_DiamondsEarned", Effect_DiamondsEarned},
};

// Values of "UI_BadgeIconPart".
constexpr SRole kBadgeRoles[] = {{"Text_Count", Text_Count}, {"1_Digit", Badge_1_Digit}, {"2_Digit", Badge_2_Digit}};

// Unknown names give 0, which the rest of the build treats as an element without a role.
int FlagOf(const char* role, const SRole* table, size_t count)
{
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(role, table[i].name) == 0)
      return table[i].flag;
  return 0;
}

bool IsContainer(int kind) { return kind == OBJECT_LAYOUT2D || kind == OBJECT_CONTAINER; }
// Flags are compared whole, not masked, because an element carries a single role value here.
bool IsFillBar(int flags) { return flags == Coins_FillBar || flags == XP_FillBar; }
bool IsBadgeFlag(int flags) { return flags == Text_Count || flags == Badge_1_Digit || flags == Badge_2_Digit; }
// An element without an object gets -1, so it does not join a run with one that has an object.
int KindOf(const SRenderElement& e) { return e.object ? e.object->GetTypeID() : -1; }

// Whether a new array starts between two neighbouring elements.
bool EndsRun(const SRenderElement& previous, const SRenderElement& next)
{
  // An array holds objects of one kind. A container ends the run even after another container, so
  // each button gets an array of its own.
  const int kind = KindOf(next);
  if (kind != KindOf(previous) || IsContainer(kind))
    return true;
  // Fill bars are kept apart from plain neighbours because CreatePartArray gives the whole array
  // one flag value. Sprites flagged 0, 0, 0x400, 0 become three arrays.
  if ((IsFillBar(previous.flags) && next.flags == 0) || (IsFillBar(next.flags) && previous.flags == 0))
    return true;
  // Badge pieces are split from whatever has another flag, so the count text and the one- and
  // two-digit pieces each have their own array flag.
  return previous.flags != next.flags && (IsBadgeFlag(previous.flags) || IsBadgeFlag(next.flags));
}

// Visits the non-null elements of the arrays of one kind. The cast is unchecked, so TArray must be
// the class used for that kind.
template <class TArray, class F>
void ForEachElementOf(const Ulmara::CList<CRenderDataArray*>& part, int kind, F f)
{
  for (auto* node = part.head; node; node = node->next) {
    if (node->payload->m_iObjectKind != kind)
      continue;
    auto* array = static_cast<TArray*>(node->payload);
    for (int i = 0; i < array->m_iCount; ++i)
      if (auto* element = array->GetElement(i))
        f(*element);
  }
}

} // namespace

void CHUD::Build(Ulmara::CResourceBase* resource)
{
  // A missing resource, or one of another type, leaves the display empty and m_bBuilt false.
  auto* layoutResource = dynamic_cast<Ulmara::CResourceLayout2D*>(resource);
  Ulmara::Layout::CLayout2D* layout = layoutResource ? layoutResource->GetLayout() : nullptr;
  if (!layout)
    return;
  // Narrower than 16:9 the display shrinks as the kitchens do, about the
  // point it draws at the top edge's centre, so the bar stays along that
  // edge; the menu's caption, drawn without the drop offset, about that
  // centre itself.
  m_fFitScale = CurrentKitchenFitScale();
  FitLayoutAbout(layout, m_fFitScale, [](const IObject& object) {
    const bool caption = std::strcmp(GetPropertyUIHUDPart(&object), "Text_Menu") == 0;
    return Vector2{0.0f, caption ? 1.0f : 1.0f - kDropOffset};
  });
  // Objects are first gathered into flat lists in layout order and grouped into arrays afterwards.
  // The badge gets its own list so that its arrays stay apart from the general part.
  std::vector<SRenderElement> general, game, menu, badge;
  for (IObject* object : layout->GetRoot()->GetChildren()) {
    // Only top-level objects are asked for their type; nested ones go into the list of their
    // top-level ancestor. Objects of another type are left out.
    const char* type = GetPropertyUIHUDType(object);
    if (std::strcmp(type, "HUD_General") == 0) {
      // The spelling "BagdeIcon" is the value compared with the layout's data, so changing it here
      // alone would move the badge into the general part.
      const bool isBadge = std::strcmp(GetPropertyUIHUDPart(object), "BagdeIcon") == 0;
      CollectElement(object, 0.0f, 0.0f, 1.0f, 1.0f, isBadge ? badge : general, kPartGeneral);
    } else if (std::strcmp(type, "HUD_Game") == 0) {
      CollectElement(object, 0.0f, 0.0f, 1.0f, 1.0f, game, kPartGame);
    } else if (std::strcmp(type, "HUD_Menu") == 0) {
      CollectElement(object, 0.0f, 0.0f, 1.0f, 1.0f, menu, kPartMenu);
    }
  }
  // Must follow the collection above: CreatePartArray looks up the buttons that CollectContainer
  // creates.
  BuildPartArrays(general, m_generalPart);
  BuildPartArrays(game, m_gamePart);
  BuildPartArrays(menu, m_menuPart);
  BuildPartArrays(badge, m_badgePart);
  m_bBuilt = true;
}

void CHUD::CollectElement(IObject* object, float x, float y, float sx, float sy, std::vector<SRenderElement>& list,
                          uint32_t part)
{
  const int kind = object->GetTypeID();
  // Dummies are not listed for drawing. Two of them give the rectangles that clip the fill bars;
  // the others are skipped.
  if (kind == OBJECT_DUMMY) {
    const char* name = GetPropertyUIHUDPart(object);
    const bool coins = std::strcmp(name, "Coins_FillBounds") == 0;
    if (!coins && std::strcmp(name, "XP_FillBounds") != 0)
      return;
    SScissorRect& clip = coins ? m_coinClip : m_xpClip;
    (coins ? m_pCoinBounds : m_pXPBounds) = object;
    // The enclosing offset and scale are passed along, as the object itself knows only its place
    // in its own layout.
    clip.SetFromObject(*object, {sx, sy}, {x, y});
    // The coin bar starts empty, while the XP bar starts at the saved ratio.
    clip.SetVisibleFraction(coins ? 0.0f : m_pGameData ? m_pGameData->GetXPRatio() : 0.0f);
    return;
  }
  if (IsContainer(kind)) {
    CollectContainer(object, x, y, sx, sy, list, part);
    return;
  }
  if (kind != OBJECT_SPRITE2D && kind != OBJECT_TEXT && kind != OBJECT_EFFECT && kind != OBJECT_SPINEANIM)
    return;
  // Done before the roles are looked at, so the list also holds the menu caption, which returns
  // early below.
  if (kind == OBJECT_TEXT)
    m_textObjects.push_back(object);
  const char* role = GetPropertyUIHUDPart(object);
  int flags = FlagOf(role, kRoles, std::size(kRoles));
  int index = -1;
  // One layout object becomes three elements with ids 1 to 3. FindReferences stores them in
  // m_overflows, which lets several overflow effects run at the same time.
  if (std::strcmp(role, "Effect_PointsOverflow") == 0) {
    for (int i = 1; i <= 3; ++i)
      list.emplace_back(object, x, y, sx, sy, i, flags, 0);
    return;
  }
  if (std::strcmp(role, "Text_Menu") == 0) {
    // The layout lists "Button_Menu" before its caption.
    if (m_pMenu) {
      m_pMenu->m_pTitle = object;
      m_pMenu->m_bTitlePresent = true;
    }
    // The caption belongs to the menu button as its title and is not added to the display's own
    // list.
    return;
  }
  // Fills index for stars only; other elements keep -1.
  CollectRole(object, role, flags, index);
  // A badge property that is not empty replaces the role's flag, even with 0 when its value is
  // unknown.
  if (const char* badge = GetPropertyUIBadgeIconPart(object); *badge)
    flags = FlagOf(badge, kBadgeRoles, std::size(kBadgeRoles));
  list.emplace_back(object, x, y, sx, sy, index, flags, 0);
}

void CHUD::CollectRole(IObject* object, const char* role, int flags, int& index)
{
  if (flags == Effect_Star) {
    // The layout numbers the stars from 1; FindReferences checks the range before using it as an
    // index.
    index = GetPropertyPlaceNR(object);
    return;
  }
  if (std::strcmp(role, "Effect_Confetti") == 0) {
    // Only remembered here, because its effect element does not exist until the arrays are built.
    m_occasionObjects.push_back(object);
    return;
  }
  for (STextRole& text : m_texts) {
    if (std::strcmp(role, text.role) != 0)
      continue;
    auto* textObject = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
    if (!textObject)
      return;
    // If several text objects share a role, the last one collected is kept and receives the later
    // text changes.
    text.object = object;
    text.source = new Ulmara::Layout::CPlainText();
    // The text object takes ownership of the source; the display keeps a plain pointer for
    // changing the text.
    textObject->SetTextSource(text.source);
    return;
  }
}

void CHUD::CollectContainer(IObject* object, float x, float y, float sx, float sy, std::vector<SRenderElement>& list,
                            uint32_t part)
{
  // Layouts store names with their path ("HUD/Button_Menu").
  const char* name = object->GetName() ? object->GetName() : "";
  if (const char* slash = std::strrchr(name, '/'))
    name = slash + 1;
  // Ties a container's name to its flag and to the members that hold its button and event
  // argument, so one loop serves all four.
  struct SButtonRole {
    const char* name;
    int bit;
    CButtonNode* CHUD::*button;
    CDialogArg CHUD::*arg;
  };
  static constexpr SButtonRole kButtons[] = {{"Button_Menu", ButtonMenu, &CHUD::m_pMenu, &CHUD::m_menuArg},
                                             {"Button_Task", ButtonTasks, &CHUD::m_pTask, &CHUD::m_taskArg},
                                             {"Button_AddCoins", ButtonAddCoins, &CHUD::m_pAddCoins,
                                              &CHUD::m_addCoinsArg},
                                             {"Button_AddGems", ButtonAddGems, &CHUD::m_pAddGems,
                                              &CHUD::m_addGemsArg}};
  for (const SButtonRole& role : kButtons) {
    if (std::strcmp(name, role.name) != 0)
      continue;
    CButtonNode*& button = this->*role.button;
    // The first container of a name wins. A repeated one is neither built nor listed, so the
    // existing button is not overwritten and lost.
    if (button) {
      Platform::System::LogTagged("HUD", "A second %s is ignored", name);
      return;
    }
    button = CreateButton(object, role.bit, this->*role.arg);
    (role.bit == ButtonMenu || role.bit == ButtonTasks ? m_generalButtons : m_menuButtons).push_back(button);
    // The flag is what CreatePartArray later uses to find the button. The container's children are
    // not collected here; the button brings its own arrays.
    list.emplace_back(object, x, y, sx, sy, -1, role.bit, 0);
    return;
  }
  const Vector2 at = object->GetPosition();
  const Vector2 own = object->GetScale();
  // Adds the nested layout's place to the enclosing one: offset 0.2 and scale 0.5 with a position
  // of 0.4 give 0.2 + 0.4 * 0.5 = 0.4. Scales multiply.
  const float cx = x + at.x * sx, cy = y + at.y * sy;
  const float csx = own.x * sx, csy = own.y * sy;
  if (auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(object)) {
    if (Ulmara::Layout::CLayout2D* nested = scene->GetLayout())
      for (IObject* child : nested->GetRoot()->GetChildren())
        CollectElement(child, cx, cy, csx, csy, list, part);
  } else if (auto* container = dynamic_cast<Ulmara::Layout::CContainerObject*>(object)) {
    // Children of a plain container get the enclosing offset and scale unchanged, unlike those of
    // a nested layout.
    for (IObject* child : container->GetChildren())
      CollectElement(child, x, y, sx, sy, list, part);
  }
}

CButtonNode* CHUD::CreateButton(IObject* container, int, CDialogArg& arg)
{
  auto* button = new CButtonNode(container->GetName());
  button->Build(container, container->GetPosition(), container->GetScale());
  button->m_iEventId = int(EUserEventType::ShowDialog);
  // The button keeps a pointer to a member of the display, so the argument must outlive the
  // button.
  button->m_pEventArg = &arg;
  button->SetVisible(true);
  return button;
}

void CHUD::BuildPartArrays(const std::vector<SRenderElement>& elements, Ulmara::CList<CRenderDataArray*>& arrays)
{
  std::vector<SRenderElement> run;
  // Turns the current run into an array. A run for which no array can be made is dropped, and an
  // empty one is ignored.
  auto close = [&] {
    if (run.empty())
      return;
    if (CRenderDataArray* array = CreatePartArray(run))
      arrays.PushBack(array);
    run.clear();
  };
  for (const SRenderElement& element : elements) {
    // Only neighbours are compared, so the arrays keep the layout's order even when that means
    // several arrays of one kind.
    if (!run.empty() && EndsRun(run.back(), element))
      close();
    run.push_back(element);
  }
  // The last run has no following element to end it.
  close();
}

CRenderDataArray* CHUD::CreatePartArray(const std::vector<SRenderElement>& run)
{
  const SRenderElement& first = run.front();
  const int kind = KindOf(first);
  CRenderDataArray* array = nullptr;
  // EndsRun guarantees that such a run holds one element. Its array refers to the button's own
  // list, so the button must live as long as the array.
  if (IsContainer(kind)) {
    CButtonNode* button = GetButton(unsigned(first.flags));
    if (!button)
      return nullptr;
    array = new CRenderListData(&button->m_allArrays);
  } else {
    // Created from the first element's values; the loop below then sets every element, the first
    // included.
    array = CreateRenderDataArray(kind, int(run.size()), first.object, first.id, first.flags, first.layer, {});
    if (!array)
      return nullptr;
    for (size_t i = 0; i < run.size(); ++i) {
      const SRenderElement& e = run[i];
      array->SetElement(int(i), e.object, {e.x, e.y}, {e.scaleX, e.scaleY}, e.id, e.flags, e.layer);
    }
    array->m_iCount = int(run.size());
  }
  // A run may mix roles, such as neighbouring effects, and then the array shows only the last
  // flag. Search by element flags for anything that is not split off by EndsRun.
  array->m_iFlags = run.back().flags;
  return array;
}

void CHUD::FindReferences()
{
  // Run this after the arrays are built. The pointers kept here lead into array elements and their
  // emitters, so they hold only as long as those arrays do.
  for (auto* part : {&m_generalPart, &m_gamePart, &m_menuPart})
    ForEachElementOf<CEffectDataArray>(*part, OBJECT_EFFECT, [&](SEffectElement& e) {
      if (std::find(m_occasionObjects.begin(), m_occasionObjects.end(), e.object) == m_occasionObjects.end())
        return;
      // Hidden in its array because the display draws occasion effects itself; otherwise it would
      // appear twice.
      e.visible = false;
      m_occasionEffects.push_back(&e);
    });
  ForEachElementOf<CEffectDataArray>(m_generalPart, OBJECT_EFFECT, [&](SEffectElement& e) {
    if (e.flags == Effect_XP_Bar)
      m_pXPBar = e.emitter;
  });
  ForEachElementOf<CEffectDataArray>(m_gamePart, OBJECT_EFFECT, [&](SEffectElement& e) {
    // The id comes from layout data, so it is checked before it selects a slot: id 2 goes to index
    // 1. When two elements claim one slot, the later one wins.
    if (e.flags == Effect_Star && e.id >= 1 && e.id <= 3)
      m_stars[e.id - 1] = &e;
    else if (e.flags == Effect_PointsOverflow && e.id >= 1 && e.id <= 3)
      m_overflows[e.id - 1] = &e;
    else if (e.flags == Effect_CoinsGet)
      m_pCoinsGet = e.emitter;
    else if (e.flags == Effect_CoinsUsed)
      m_pGameCoinsUsed = e.emitter;
  });
  ForEachElementOf<CSpineDataArray>(m_gamePart, OBJECT_SPINEANIM, [&](SSpineElement& e) {
    if (e.flags == Spine_Timer)
      m_pTimer = &e;
  });
  ForEachElementOf<CEffectDataArray>(m_menuPart, OBJECT_EFFECT, [&](SEffectElement& e) {
    // The same role also exists in the game part, and each part keeps its own emitter for spent
    // coins.
    if (e.flags == Effect_CoinsUsed)
      m_pMenuCoinsUsed = e.emitter;
    else if (e.flags == Effect_DiamondsUsed)
      m_pDiamondsUsed = e.emitter;
    else if (e.flags == Effect_CoinsEarned)
      m_pCoinsEarned = e.emitter;
    else if (e.flags == Effect_DiamondsEarned)
      m_pDiamondsEarned = e.emitter;
  });
  ForEachElementOf<CTextDataArray>(m_badgePart, OBJECT_TEXT, [&](STextElement& e) {
    if (e.flags == Text_Count)
      m_pBadgeCount = &e;
  });
}

CButtonNode* CHUD::GetButton(unsigned part) const
{
  // Expects exactly one button bit; a combination of bits gives null, as does a button the layout
  // did not provide.
  switch (part) {
  case ButtonMenu:
    return m_pMenu;
  case ButtonTasks:
    return m_pTask;
  case ButtonAddCoins:
    return m_pAddCoins;
  case ButtonAddGems:
    return m_pAddGems;
  default:
    return nullptr;
  }
}

} // namespace Ovenfly
