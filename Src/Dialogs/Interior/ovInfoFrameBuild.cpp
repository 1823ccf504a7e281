// How the info dialog turns its layout into tagged render data, draws it
// and counts the resources of what it shows.
#include "Src/Dialogs/Interior/ovInfoFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Dialogs/Kit/ovScissor.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Sorts the layout's objects by role name, batches them into a tree of typed arrays under m_Root,
// and draws that tree. BuildFromLayout starts the work: BuildContainerRenderData tags the objects
// and calls itself for nested scenes through AddLayoutObject, while ClaimLayoutObject takes
// buttons and bonus bars out of the tree. The element pointers cached afterwards point into
// m_Root, so they have to be looked up again after each build. Render walks the tree with
// RenderArray, puts the buttons back at their place in the order, and draws the bars last.
// Resource counts are taken and given back over the same choice of location objects.
struct SInfoFrameBuildRole {
  const char* name;
  int kind;
};

// A kind of 0 marks a role without a flag of its own: Timer_Upgrade_Part is reached only through
// the timer group that Classify adds. Kinds are single bits, because elements are later tested
// with a bitwise and.
constexpr SInfoFrameBuildRole kInfoFrameBuildRoles[] = {
    {"Button_Close", CInfoFrame::Button_Close},
    {"StarYellow", CInfoFrame::StarYellow},
    {"StarWhite", CInfoFrame::StarWhite},
    {"Text_Name", CInfoFrame::Text_Name},
    {"Text_XPReward", CInfoFrame::Text_XPReward},
    {"Effect_Timer", CInfoFrame::Effect_Timer},
    {"Button_Upgrade", CInfoFrame::Button_Upgrade},
    {"StarXP", CInfoFrame::StarXP},
    {"StarXP_Effect", CInfoFrame::StarXP_Effect},
    {"Clock", CInfoFrame::Clock},
    {"Text_FinishNow", CInfoFrame::Text_FinishNow},
    {"Text_UpgradeLevel", CInfoFrame::Text_UpgradeLevel},
    {"Location_Items", CInfoFrame::Location_Items},
    {"Bar_ExitTime", CInfoFrame::Bar_ExitTime},
    {"Bar_ExtraClient", CInfoFrame::Bar_ExtraClient},
    {"Bar_Tips", CInfoFrame::Bar_Tips},
    {"Bar_TipTime", CInfoFrame::Bar_TipTime},
    {"Coins", CInfoFrame::Coins},
    {"Gems", CInfoFrame::Gems},
    {"StatsPie", CInfoFrame::StatsPie},
    {"Text_Coins", CInfoFrame::Text_Coins},
    {"Text_CoinsGems", CInfoFrame::Text_CoinsGems},
    {"Text_Gems", CInfoFrame::Text_Gems},
    {"Text_InteriorCompleted", CInfoFrame::Text_InteriorCompleted},
    {"Text_SaleSticker", CInfoFrame::Text_SaleSticker},
    {"Text_Timer_Discount", CInfoFrame::Text_Timer_Discount},
    {"Text_UpgradePercent", CInfoFrame::Text_UpgradePercent},
    {"Text_Upgrade", CInfoFrame::Text_Upgrade},
    {"Text_Timer_Upgrade", CInfoFrame::Text_Timer_Upgrade},
    {"Timer_Upgrade_Part", 0},
    {"Timer_Upgrade_Part_Fill", CInfoFrame::Timer_Upgrade_Part_Fill},
};

// The role's kind, group and parameter.
SObjectTags Classify(const IObject* object)
{
  const char* role = GetPropertyUIEnvInfoFrame(object);
  SObjectTags tags;
  for (const SInfoFrameBuildRole& entry : kInfoFrameBuildRoles)
    if (std::strcmp(role, entry.name) == 0)
      tags.flags = entry.kind;
  // The parameter's meaning depends on the kind: a level for stars, a restaurant for location
  // items, a place number for coins and gems. Code that reads the layer has to check the kind
  // first.
  switch (tags.flags) {
  case CInfoFrame::StarYellow:
  case CInfoFrame::StarWhite: tags.layer = GetPropertyUpgradeLevel(object); break;
  case CInfoFrame::Location_Items: tags.layer = GetPropertyLocUpgrades(object); break;
  case CInfoFrame::Coins:
  case CInfoFrame::Gems: tags.layer = GetPropertyPlaceNR(object); break;
  default: break;
  }
  // Comparing 18 characters matches both Timer_Upgrade_Part and Timer_Upgrade_Part_Fill, but not
  // Timer_Upgrade_Bounds, which differs at the 15th character.
  if (std::strncmp(role, "Timer_Upgrade_Part", 18) == 0 || tags.flags == CInfoFrame::Text_Timer_Upgrade)
    tags.id |= CInfoFrame::TimerGroup;
  // This runs after the switch on purpose of order: for a discount object the place number
  // replaces whatever parameter its kind had set. The group is or-ed in, so an object can be in
  // the timer and discount groups at once.
  if (std::strcmp(GetPropertyOccasion(object), "Discount") == 0) {
    tags.id |= CInfoFrame::DiscountGroup;
    tags.layer = GetPropertyPlaceNR(object);
  }
  return tags;
}

bool IsRole(const IObject* object, const char* role) { return std::strcmp(GetPropertyUIEnvInfoFrame(object), role) == 0; }

// Position minus and plus half the size.
void SetClipFromObject(SScissorRect& clip, const IObject& object)
{
  // The position is taken as the centre. An object at (0.5, 0.2) with size (0.4, 0.1) gives a clip
  // from (0.3, 0.15) to (0.7, 0.25).
  const Vector2 at = object.GetPosition(), size = object.GetSize();
  clip.SetFromCorners({at.x - size.x / 2, at.y - size.y / 2}, {at.x + size.x / 2, at.y + size.y / 2});
}

// Walks the tree depth first and calls f for the elements of arrays of one object kind. The cast
// is unchecked, so TArray must be the class that belongs to objectKind. Only layout arrays are
// descended into; the bonus bars are not reached, as they are kept outside the tree.
template <class TArray, class F>
void InfoFrameBuildForEachElement(CRenderDataArray* array, int objectKind, F f)
{
  if (!array)
    return;
  if (array->m_iObjectKind == objectKind) {
    auto* typed = static_cast<TArray*>(array);
    for (int i = 0; i < typed->m_iCount; ++i)
      if (auto* element = typed->GetElement(i))
        f(*element);
    return;
  }
  if (array->m_iObjectKind == L::OBJECT_LAYOUT2D)
    for (auto* node = array->m_children.head; node; node = node->next)
      InfoFrameBuildForEachElement<TArray>(node->payload, objectKind, f);
}

// Returns the first match in tree order, or null. The kind is tested as a bit, so passing several
// flags or-ed together finds the first element with at least one of them.
template <class TArray, class TElement>
TElement* FindElement(CRenderDataArray* root, int objectKind, int kind)
{
  TElement* found = nullptr;
  InfoFrameBuildForEachElement<TArray>(root, objectKind, [&](TElement& element) {
    if (!found && (element.flags & kind))
      found = &element;
  });
  return found;
}

} // namespace

// ---- building ------------------------------------------------------------

void CInfoFrame::PrepareContainer(std::vector<SObjectTags>& tags, L::CLayout2D* layout, IObject*)
{
  // Tag i belongs to child i of the layout's root. The loop stops at the shorter of the two, so a
  // tags vector of another size is not overrun.
  const std::vector<IObject*>& objects = layout->GetRoot()->GetChildren();
  for (size_t i = 0; i < objects.size() && i < tags.size(); ++i)
    tags[i] = Classify(objects[i]);
}

void CInfoFrame::BuildContainerRenderData(CRenderDataArray* list, L::CLayout2D* layout, IObject* parent)
{
  if (!list || !layout)
    return;
  const std::vector<IObject*>& objects = layout->GetRoot()->GetChildren();
  std::vector<SObjectTags> tags(objects.size());
  PrepareContainer(tags, layout, parent);
  // The clip rectangles come from marker objects, read in a pass of their own so that their
  // position among the siblings does not matter.
  for (IObject* object : objects) {
    if (IsRole(object, "Location_Scissors")) {
      SetClipFromObject(m_ItemsClip, *object);
      // The pictures are drawn in the whole of their box.
      m_ItemsClip.SetVisibleFraction(1.0f);
    } else if (IsRole(object, "Timer_Upgrade_Bounds")) {
      // The marker only supplies a rectangle. It is hidden before the second pass, which still
      // builds an element for it like for its neighbours.
      object->SetVisible(false);
      SetClipFromObject(m_TimerClip, *object);
    }
  }
  // Child arrays start from the transform of the list they are added to, so a nested scene's
  // arrays carry on the one given to the scene's array.
  const SRenderTransform transform = list->GetTransform();
  // Neighbours of one type share an array, while each nested layout gets its own. Sprite, sprite,
  // text, layout, layout gives arrays of 2, 1, 1, 1 and 1 objects. Only neighbours are joined,
  // because children are drawn in list order and a wider grouping would change what lies on top.
  for (size_t start = 0; start < objects.size();) {
    const int kind = objects[start]->GetTypeID();
    size_t end = start + 1;
    if (kind != L::OBJECT_LAYOUT2D)
      while (end < objects.size() && objects[end]->GetTypeID() == kind)
        ++end;
    // The array as a whole takes the tags of the run's first object, while each element keeps its
    // own tags below. Showing or hiding a single role in a mixed run therefore has to work on
    // elements.
    const SObjectTags& first = tags[start];
    const bool locationItems = first.flags == Location_Items;
    // Location items of other restaurants get no render data at all, so m_pLocationItems refers to
    // the current restaurant's pictures only.
    if (locationItems && first.layer != CurrentRestaurant()) {
      start = end;
      continue;
    }
    // A claimed run is skipped as a whole and leaves no array in the list; ClaimLayoutObject sees
    // only its first object.
    if (!ClaimLayoutObject(objects[start], list, first.id, first.flags, first.layer))
      if (CRenderDataArray* array = CreateRenderDataArray(kind, int(end - start), objects[start], first.id,
                                                          first.flags, first.layer, transform)) {
        // A scene's objects already stand where the scene places them: its
        // array moves them by nothing more, as the bars' arrays do.
        if (kind == L::OBJECT_LAYOUT2D)
          array->m_pObject = nullptr;
        list->AddChild(array);
        for (size_t i = start; i < end; ++i)
          AddLayoutObject(array, objects[i], tags[i].id, tags[i].flags, tags[i].layer);
        if (locationItems)
          m_pLocationItems = array;
      }
    start = end;
  }
}

void CInfoFrame::AddLayoutObject(CRenderDataArray* list, IObject* object, int group, int kind, int parameter)
{
  if (!list || !object)
    return;
  // A scene's own tags are not passed on: its array already has them, and the nested objects are
  // classified by their own properties. A scene without a layout leaves its array empty.
  if (auto* scene = dynamic_cast<L::CSceneObject*>(object))
    BuildContainerRenderData(list, scene->GetLayout(), scene);
  else
    list->AddElement(object, group, kind, parameter);
}

// Returns true when the object needs no array in the list, either because it became a button or a
// bar, or because it is a bar without a nested layout and has nothing to draw.
bool CInfoFrame::ClaimLayoutObject(IObject* first, CRenderDataArray* list, int, int kind, int)
{
  if (kind == Button_Close || kind == Button_Upgrade) {
    const bool close = kind == Button_Close;
    CButtonNode* button = CreateButton(close ? "ButtonClose" : "Button_Upgrade", first,
                                       int(close ? EUserEventType::CloseDialog : EUserEventType::EnvStartUpgrade),
                                       nullptr);
    (close ? m_pCloseButton : m_pUpgradeButton) = button;
    // Drawn where it stands in the layout, so the captions after it lie on its face.
    m_apButtonAfter[close ? 0 : 1] = list && list->m_children.tail ? list->m_children.tail->payload : nullptr;
    return true;
  }
  const int* bar = std::find(std::begin(kBarKinds), std::end(kBarKinds), kind);
  if (bar == std::end(kBarKinds))
    return false;
  SInfoBar& target = m_aBars[bar - std::begin(kBarKinds)];
  auto* scene = dynamic_cast<L::CSceneObject*>(first);
  L::CLayout2D* nested = scene ? scene->GetLayout() : nullptr;
  if (!nested)
    return true;
  // Place numbers 1, 2 and 3 select the frame, the preview and the current value. Other places and
  // children that are not sprites are left out.
  std::vector<IObject*> parts[3];
  for (IObject* child : nested->GetRoot()->GetChildren())
    if (const int place = GetPropertyPlaceNR(child); place >= 1 && place <= 3 && child->GetTypeID() == L::OBJECT_SPRITE2D)
      parts[place - 1].push_back(child);
  // The parts' own positions already hold the bar object's place: the arrays
  // take the transform of the list they stand in, as the root's arrays do.
  target.m_transform = list ? list->GetTransform() : SRenderTransform{};
  CSpriteDataArray** arrays[3] = {&target.m_pFrame, &target.m_pPreview, &target.m_pCurrent};
  for (int i = 0; i < 3; ++i) {
    // The bar owns these arrays, so a rebuild has to free the earlier ones before storing new
    // ones.
    delete *arrays[i];
    auto* array = new CSpriteDataArray(int(parts[i].size()));
    for (IObject* part : parts[i])
      array->AddElement(part, 0, kind, i + 1);
    array->SetTransform(target.m_transform);
    *arrays[i] = array;
  }
  // The clips span the visible parts' screen corners.
  const auto spanOf = [](CSpriteDataArray* array, SScissorRect& clip) {
    // The bounds start inverted so that the first corner replaces both. Two sprites reaching from
    // -0.2 to 0.1 and from 0.1 to 0.4 in x give -0.2 to 0.4. With no visible sprite the corners
    // stay at 99 and -99.
    Vector2 low{99.0f, 99.0f}, high{-99.0f, -99.0f};
    for (int i = 0; i < array->m_iCount; ++i)
      if (SSpriteElement* element = array->GetElement(i); element && element->visible)
        for (const Vector2& corner : element->corners) {
          low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
          high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
    clip.SetFromCorners(low, high);
  };
  spanOf(target.m_pPreview, target.m_PreviewClip);
  spanOf(target.m_pCurrent, target.m_CurrentClip);
  return true;
}

bool CInfoFrame::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // The old tree goes first, together with the pointer to its location array; the element pointers
  // are fetched anew once the new tree stands.
  m_Root.Clear();
  m_pLocationItems = nullptr;
  BuildContainerRenderData(&m_Root, layout, nullptr);
  m_Root.UpdateFromLayout();
  m_Root.SetVisible(true);
  for (CButtonNode* button : {m_pCloseButton, m_pUpgradeButton})
    if (button)
      button->RecalculateHitBox();
  const auto text = [&](int kind) { return FindTextElement(&m_Root, kAny, kind, kAny); };
  m_pTextGems = text(Text_Gems);
  m_pTextName = text(Text_Name);
  m_pTextSaleSticker = text(Text_SaleSticker);
  m_pTextTimerDiscount = text(Text_Timer_Discount);
  m_pTextTimerUpgrade = text(Text_Timer_Upgrade);
  m_pTextUpgradePercent = text(Text_UpgradePercent);
  m_pTextUpgradeLevel = text(Text_UpgradeLevel);
  m_pTextXPReward = text(Text_XPReward);
  // The coin texts come in a plain and a sale variant (the discount group).
  InfoFrameBuildForEachElement<CTextDataArray>(&m_Root, L::OBJECT_TEXT, [&](STextElement& element) {
    const bool sale = (element.id & DiscountGroup) != 0;
    if (element.flags & Text_Coins)
      (sale ? m_pTextCoinsSale : m_pTextCoins) = &element;
    else if (element.flags & Text_CoinsGems)
      (sale ? m_pTextCoinsGemsSale : m_pTextCoinsGems) = &element;
  });
  m_pStatsPie = FindElement<CSpineDataArray, SSpineElement>(&m_Root, L::OBJECT_SPINEANIM, StatsPie);
  // The name is checked before the animation is set, and the pie then stands at time 0 without
  // looping.
  if (m_pStatsPie && m_pStatsPie->animation && m_pStatsPie->animation->DoesAnimationExist("animation")) {
    m_pStatsPie->animation->SetAnimation("animation", false, 0);
    m_pStatsPie->animation->SetTrackTime(0, 0.0f);
  }
  m_pTimerEffect = FindElement<CEffectDataArray, SEffectElement>(&m_Root, L::OBJECT_EFFECT, Effect_Timer);
  // The HUD gets a pointer to an element inside m_Root, or null when the layout has no such
  // effect, so it has to be handed over again at each build.
  if (CHUD* hud = Hud())
    hud->SetInfoFrameFlightEffect(FindElement<CEffectDataArray, SEffectElement>(&m_Root, L::OBJECT_EFFECT, StarXP_Effect));
  if (m_pTimerEffect && m_pTimerEffect->emitter) {
    m_pTimerEffect->emitter->Restart();
    m_pTimerEffect->emitter->SetLoopMode(1);
  }
  return true;
}
void CInfoFrame::RenderSprites(CSpriteDataArray* sprites)
{
  const CInfoBottom* panel = m_pItem ? m_pItem->GetPanel() : nullptr;
  // With 2 levels earned, yellow stars 1 and 2 are opaque, star 3 blinks and later ones are
  // skipped; white stars 1 and 2 are skipped, and white star 3 stays drawn with the blinking one.
  // Without a panel the level counts as 0 and the blink alpha is 0.
  const int earned = panel ? panel->m_nLevel : 0;
  for (int i = 0; i < sprites->m_iCount; ++i) {
    SSpriteElement* element = sprites->GetElement(i);
    if (!element || !element->visible)
      continue;
    if (element->flags & StarYellow) {
      if (element->layer > earned + 1)
        continue;
      // The star being earned blinks with the panel's (no alpha while no upgrade runs).
      const bool blinking = element->layer == earned + 1;
      const float blink = panel ? std::clamp(panel->m_fBlinkAlpha, 0.0f, 1.0f) : 0.0f;
      // The alpha is written on each draw, also for earned stars, since a star that has just
      // stopped blinking would otherwise keep its last partial value. The clamp keeps the product
      // within a byte: 0.5 becomes 127.
      element->color.a = blinking ? uint8_t(blink * 255.0f) : 255;
    } else if ((element->flags & StarWhite) && element->layer <= earned) {
      continue;
    }
    if (element->flags & Timer_Upgrade_Part_Fill) {
      DrawScissored(m_TimerClip, [&] { RenderSpriteElement(*element); });
    } else {
      RenderSpriteElement(*element);
    }
  }
}

void CInfoFrame::DrawButtonsAfter(const CRenderDataArray* array)
{
  // The order, close then upgrade, must match the indices ClaimLayoutObject uses for
  // m_apButtonAfter.
  CButtonNode* const buttons[2] = {m_pCloseButton, m_pUpgradeButton};
  for (int i = 0; i < 2; ++i)
    if (buttons[i] && m_apButtonAfter[i] == array && buttons[i]->IsVisible())
      buttons[i]->Draw();
}

void CInfoFrame::RenderArray(CRenderDataArray* array)
{
  if (!array->m_bVisible)
    return;
  switch (array->m_iObjectKind) {
  case L::OBJECT_LAYOUT2D:
    // A null predecessor means that nothing stood before the button in its list; such a button is
    // drawn here, beneath the whole tree.
    if (array == &m_Root)
      DrawButtonsAfter(nullptr);
    for (auto* node = array->m_children.head; node; node = node->next) {
      // The location pictures are drawn by their own Render inside the clip, so the star and timer
      // rules of RenderSprites do not apply to them.
      if (node->payload == m_pLocationItems) {
        if (m_pLocationItems->m_bVisible)
          DrawScissored(m_ItemsClip, [this] { m_pLocationItems->Render(); });
      } else {
        RenderArray(node->payload);
      }
      // Called even when the array before it is hidden, so hiding that array does not hide the
      // button. A hidden parent layout does, as the loop is then never reached.
      DrawButtonsAfter(node->payload);
    }
    break;
  case L::OBJECT_SPRITE2D: RenderSprites(static_cast<CSpriteDataArray*>(array)); break;
  case L::OBJECT_TEXT:
  case L::OBJECT_EFFECT:
  case L::OBJECT_SPINEANIM: array->Render(); break;
  default: break;
  }
}

void CInfoFrame::Render()
{
  if (!m_Root.m_bVisible)
    return;
  RenderArray(&m_Root);
  // The bars are outside m_Root and so lie over everything in it. Within a bar the current value
  // comes last and covers the preview where both are visible.
  for (SInfoBar& bar : m_aBars) {
    if (bar.m_pFrame)
      bar.m_pFrame->Render();
    if (bar.m_pPreview)
      DrawScissored(bar.m_PreviewClip, [&bar] { bar.m_pPreview->Render(); });
    if (bar.m_pCurrent)
      DrawScissored(bar.m_CurrentClip, [&bar] { bar.m_pCurrent->Render(); });
  }
}
// ---- resources and lifecycle ---------------------------------------------

template <class F>
void CInfoFrame::ForEachChosenLocationObject(F f)
{
  // Which objects are visited depends on the current restaurant and the shown item, so a request
  // and its release balance only if both are the same at the two calls.
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  for (IObject* root : layout->GetRoot()->GetChildren()) {
    if (!IsRole(root, "Location_Items") || GetPropertyLocUpgrades(root) != CurrentRestaurant())
      continue;
    for (IObject* object : GetSceneChildren(root))
      if (IsLocationObjectChosen(object))
        f(object);
  }
}

void CInfoFrame::RequestLayoutResources(bool containersOnly)
{
  if (!m_pGameData || m_pGameData->m_iCurrentAppStateKind != EDialogID::EnvironmentUpgrade || !m_pLayoutResource)
    return;
  // The containers are requested in a call of their own; the leaves and the chosen location
  // objects are counted only in the other call.
  if (containersOnly) {
    RequestResourceContainers(m_pLayoutResource);
    return;
  }
  RequestResourceLeaves(m_pLayoutResource);
  ForEachChosenLocationObject([](IObject* object) {
    Ulmara::CResourceBase* resource = GetObjectResource(object);
    // A nested layout is given back with its pictures, so it takes them so.
    if (object->GetTypeID() == L::OBJECT_LAYOUT2D)
      return RequestObjectResource(object);
    // A font other screens share is not counted: the release gives it up
    // only when forced.
    if (resource && !(object->GetTypeID() == L::OBJECT_TEXT && resource->m_bLoadExplicitly))
      ++resource->m_iRequestCount;
  });
}

void CInfoFrame::ReleaseLayout()
{
  // The flag lets the counts be given back once per load; a second call does nothing.
  if (!m_bLoaded)
    return;
  m_bLoaded = false;
  if (m_pLayoutResource) {
    ReleaseResourceContainers(m_pLayoutResource);
    ReleaseResourceLeaves(m_pLayoutResource);
  }
  ForEachChosenLocationObject([](IObject* object) { ReleaseObjectResource(object, false, false); });
  // The item is dropped only after the walk above, which needs it to choose the objects. While the
  // dialog is open the item is kept.
  if (!m_bOpen)
    m_pItem = nullptr;
}

} // namespace Ovenfly
