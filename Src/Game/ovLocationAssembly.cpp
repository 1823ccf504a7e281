// The restaurant data built from the restaurant layout "%02d_Location": each
// root object is sorted into its role by its properties; the customer places
// made; the restaurant's resources requested and released; the clear.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderNode.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovKitchenFit.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationBackground.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Nodes/ovCustomerNode.h"

namespace Ovenfly {
namespace {

// Gives null both for a null resource and for one that is not a layout, so callers need only one
// test.
Ulmara::Layout::CLayout2D* LayoutOf(Ulmara::CResourceBase* resource)
{
  auto* layoutResource = dynamic_cast<Ulmara::CResourceLayout2D*>(resource);
  return layoutResource ? layoutResource->GetLayout() : nullptr;
}

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// The result is cut at 63 characters, so patterns must stay short. Number 7 in "%02d_Location"
// gives "07_Location".
std::string Format(const char* pattern, int number)
{
  char text[64];
  std::snprintf(text, sizeof text, pattern, number);
  return text;
}

int Kind(const IObject* object) { return object->GetTypeID(); }

// The object's resource raised, with its dependencies (shared ones only
// when forced); a font only while it is not loaded.
void RequestObject(const IObject* object, bool force)
{
  Ulmara::CResourceBase* resource = GetObjectResource(object);
  if (!resource || (Kind(object) == Ulmara::Layout::OBJECT_TEXT && resource->IsLoaded()))
    return;
  RequestResource(resource, true, force);
}

// The list is emptied after the release, so a second call on it releases nothing twice.
void ReleaseAll(std::vector<IObject*>& objects, bool withDependencies, bool force)
{
  for (IObject* object : objects)
    ReleaseObjectResource(object, withDependencies, force);
  objects.clear();
}

// An object's position is taken as its centre: centre (100, 50) with size 40 by 20 gives 80, 40,
// 120, 60.
SPlaceRect RectOf(const IObject* object)
{
  const Vector2 centre = object->GetPosition();
  const Vector2 half{object->GetSize().x / 2.0f, object->GetSize().y / 2.0f};
  return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

// The first zone of the list whose place is the one asked for.
const IObject* ZoneOf(const std::vector<IObject*>& zones, int place)
{
  for (const IObject* zone : zones)
    if (GetPropertyPlaceNR(zone) == place)
      return zone;
  return nullptr;
}

Vector2 PositionOf(const std::vector<IObject*>& zones, int place)
{
  const IObject* zone = ZoneOf(zones, place);
  return zone ? zone->GetPosition() : Vector2{};
}

// Requesting and releasing share this walk and act on placement.current as it stands at that
// moment. If the current object changes in between, the release reaches a different resource from
// the one requested.
void ForEachPlacement(CRequestBubble& bubble, void (*action)(Ulmara::CResourceBase*))
{
  for (int map = 0; map < CRequestBubble::kRows * CRequestBubble::kColumns; ++map)
    for (const auto& [index, placement] : bubble.GetMap(map))
      action(GetObjectResource(placement.current));
}

} // namespace

// Widens the rectangle to cover both: (0, 0, 10, 10) with (5, -2, 20, 8) becomes (0, -2, 20, 10).
// It never shrinks, which is why Clear has to reset the place rectangles.
void SPlaceRect::Include(const SPlaceRect& other)
{
  minX = std::min(minX, other.minX);
  minY = std::min(minY, other.minY);
  maxX = std::max(maxX, other.maxX);
  maxY = std::max(maxY, other.maxY);
}

// Places count from 1 and the array from 0, so place 1 is entry 0. Callers take null as the sign
// to leave the object out of their lists.
SPlaceRect* CLocationData::PlaceRect(const IObject* object)
{
  const int place = GetPropertyPlaceNR(object);
  if (place >= 1 && place <= kPlaceCount)
    return &m_placeRects[place - 1];
  // The restaurant data keeps four places; another number has no rectangle.
  Platform::System::LogTagged("Restaurant", "%s: PlaceNR %d is not a customer place; skipped",
                              object->GetName() ? object->GetName() : "(unnamed)", place);
  return nullptr;
}

// Creates the layout's nodes and renderer, then walks the root's children once. After its
// LocationPart is handled, an object is also offered to SortZone, BindToApparatus and
// BindToIngredient, so one object can have several roles.
void CLocationData::BuildFromLayout()
{
  const int restaurant = GetLocationNr();
  m_pLayoutResource = FindResource(Format("Layout2D:%02d_Location", restaurant).c_str());
  Ulmara::Layout::CLayout2D* layout = LayoutOf(m_pLayoutResource);
  m_pApparatusLayoutNode.reset(m_pNodes->CreateApparatusLayoutNode(m_pLayoutResource));
  if (m_pApparatusLayoutNode)
    m_pApparatusLayoutNode->m_uFlags &= ~uint32_t(Ulmara::ISceneNode::Flag_Drawn);
  m_pApparatusRenderNode = std::make_unique<Ulmara::CRenderNode>();
  m_pApparatusRenderNode->m_sName = "ApparatusLayout";
  m_pApparatusRenderNode->m_uFlags = Ulmara::ISceneNode::Flags_Default;
  m_pLayoutRenderable = std::make_unique<Ulmara::CLayout2DRenderer>(layout);
  // The render node is handed a bare pointer; m_pLayoutRenderable stays the owner of the renderer.
  m_pApparatusRenderNode->m_renderers.push_back(m_pLayoutRenderable.get());
  m_pSoundObjects = std::make_unique<CApparatusSounds>(m_pGameData);
  if (!layout || !layout->GetRoot()) {
    // Nothing of the restaurant can be sorted without its layout.
    Platform::System::LogTagged("Restaurant", "%02d_Location is missing or not loaded; nothing built", restaurant);
    // Set even though nothing was sorted, because ReleaseResources checks this flag before it
    // releases the restaurant's task resource.
    m_bBuilt = true;
    return;
  }
  // Before anything reads a place or a zone: they are read where they are shown.
  FitKitchenLayout(layout, CurrentKitchenFitScale());
  const std::string apparatusKey = Format("Apparatus_Loc%02d", restaurant);
  const std::string ingredientKey = Format("Ingredient_Loc%02d", restaurant);
  // Objects may be put beside others (substitutes) while the walk goes on.
  const std::vector<IObject*> objects = layout->GetRoot()->GetChildren();
  for (IObject* object : objects) {
    if (Kind(object) == Ulmara::Layout::OBJECT_USEROBJECT)
      continue;
    if (auto* sound = dynamic_cast<Ulmara::Layout::CSoundObject*>(object))
      m_pSoundObjects->Add(sound);
    // Objects start hidden, and the branches below show again the ones that are drawn from the
    // start, such as backgrounds and table parts. A part that no branch knows stays hidden unless
    // a later binding shows it.
    object->SetVisible(false);
    const char* part = object->GetStringPropertyValue("LocationPart");
    if (Is(part, "Table")) {
      // True from AddTableObject means the object is dealt with, being tied to an appliance or to
      // an occasion that is not active, so the binding steps below are skipped. A decoration, or
      // an object ruled out by its aspect ratio, goes on to them.
      if (IsAspectRatioAllowed(object) && AddTableObject(object, apparatusKey))
        continue;
    } else if (Is(part, "PrerenderedBackground")) {
      if (!m_pBackground)
        m_pBackground = std::make_unique<CLocationBackground>(m_pGameData);
      if (Kind(object) == Ulmara::Layout::OBJECT_LAYOUT2D)
        AttachSubstituteDelegate(LayoutOf(m_pLayoutResource), object, m_pBackground.get());
      m_pBackground->AddObject(object);
    } else if (Is(part, "Background")) {
      if (IsAspectRatioAllowed(object)) {
        object->SetVisible(true);
        m_decorations.push_back(object);
      }
    } else if (Is(part, "CoinsEffect")) {
      object->SetVisible(true);
      m_pCoinsEffectObject = object;
      m_pCoinsEffects->SetLayoutRoot(object);
    } else if (Is(part, "RefillLayout")) {
      m_pRefillPanel.reset(m_pNodes->CreateRefillPanel(m_pGameData, object));
      if (m_pRefillPanel)
        m_pRefillPanel->SetShown(false);
    } else if (Is(part, "ButtonRefill")) {
      IRestaurantUIParts* ui = m_pGameData ? m_pGameData->GetRestaurantUI() : nullptr;
      m_pRefillButton = ui ? ui->MakeRefillButton(object) : nullptr;
      // The button's object joins the decorations even when no button was made, so its resource is
      // requested and released along with theirs.
      m_decorations.push_back(object);
      if (m_pRefillButton)
        AttachSubstituteDelegate(LayoutOf(m_pLayoutResource), object, m_pRefillButton->AsDelegate());
    } else if (Is(part, "ButtonRefillSelectionZone")) {
      // The layouts give the button before its zones; a zone before it is lost.
      if (m_pRefillButton)
        m_pRefillButton->AddZone(object);
    }
    SortZone(object, part);
    BindToApparatus(object, part);
    BindToIngredient(object);
  }
  m_bBuilt = true;
}

// Files a zone under its customer place or hands a bubble object to the dish or cupcake bubble.
// The selection and bubble zones also widen the place's rectangle, which PlaceCustomers later
// copies into the customer record as its bounds.
void CLocationData::SortZone(IObject* object, const char* part)
{
  if (Is(part, "CharSelectionZone")) {
    if (SPlaceRect* rect = PlaceRect(object)) {
      m_customerSelectionZones.push_back(object);
      // This is the highest place number, not the number of zones: zones for places 1 and 3 give
      // 3, and CreateCustomers then makes records for 1, 2 and 3.
      m_iCustomerPlaceCount = std::max(m_iCustomerPlaceCount, GetPropertyPlaceNR(object));
      rect->Include(RectOf(object));
    }
  } else if (Is(part, "CharInputZone")) {
    // An input zone replaces the rectangle, while the other zones widen it, so the order in the
    // layout counts: what was gathered before the input zone is dropped, and what follows is added
    // to it.
    if (SPlaceRect* rect = PlaceRect(object))
      *rect = RectOf(object);
  } else if (Is(part, "CoinsSelectionZone")) {
    // PlaceRect serves only as a check of the place number here; a coins zone does not widen the
    // rectangle.
    if (PlaceRect(object)) {
      m_pCoinsEffects->SetTableZone(GetPropertyPlaceNR(object), object);
      m_coinsSelectionZones.push_back(object);
    }
  } else if (Is(part, "BubblePlace") || Is(part, "BubbleCupcakesPlace")) {
    if (SPlaceRect* rect = PlaceRect(object)) {
      (Is(part, "BubblePlace") ? m_bubblePlaces : m_cupcakeBubblePlaces).push_back(object);
      rect->Include(RectOf(object));
    }
  } else if (Is(part, "RequestBubble")) {
    m_dishBubble.AddBaseObjects(object);
  } else if (Is(part, "RequestBubbleCupcakes")) {
    m_cupcakeBubble.AddBaseObjects(object);
  } else if (Is(part, "RequestDishes")) {
    m_dishBubble.Build(object);
  } else if (Is(part, "RequestCupcakes")) {
    m_cupcakeBubble.Build(object);
  }
}

void CLocationData::BindToApparatus(IObject* object, const char* part)
{
  const char* name = GetPropertyApparatusLoc(object, GetLocationNr());
  // The name is read without a null test, so the property helper must return a string; an empty
  // one means the object belongs to no appliance.
  IApparatus* apparatus = *name ? FindApparatus(name) : nullptr;
  if (!apparatus)
    return;
  // The request is paired with an entry in m_boundSceneObjects, which ReleaseResources releases
  // later. A Repairman is left out of both but is still bound below.
  if (Kind(object) == Ulmara::Layout::OBJECT_LAYOUT2D && !Is(part, "Repairman")) {
    RequestObject(object, false);
    m_boundSceneObjects.push_back(object);
  }
  apparatus->BindLayoutObject(object, LayoutOf(m_pLayoutResource));
}

void CLocationData::BindToIngredient(IObject* object)
{
  const char* name = GetPropertyIngredientLoc(object, GetLocationNr());
  CIngredient* ingredient = *name ? FindIngredient(name) : nullptr;
  if (!ingredient)
    return;
  // An object bound to an appliance as well as an ingredient is requested twice and listed twice,
  // so its releases still balance.
  if (Kind(object) == Ulmara::Layout::OBJECT_LAYOUT2D) {
    RequestObject(object, false);
    m_boundSceneObjects.push_back(object);
  }
  ingredient->AddUpgradeEffect(object);
}

// Shows a table object and files it as a decoration or as a part tied to an appliance. Returns
// true when the caller has nothing more to do with it and false for a decoration. It calls itself
// for the children of a nested layout, whose answers are not used.
bool CLocationData::AddTableObject(IObject* object, const std::string& apparatusKey)
{
  const char* occasion = object->GetStringPropertyValue("Occasion");
  // An object with an occasion is shown only while that occasion is in the active list. Without
  // game data the test is passed over and the object is shown.
  if (occasion && *occasion && m_pGameData) {
    const std::list<std::string>& active = m_pGameData->GetOccasions();
    if (std::find(active.begin(), active.end(), occasion) == active.end()) {
      object->SetVisible(false);
      return true;
    }
  }
  object->SetVisible(true);
  const char* apparatus = object->GetStringPropertyValue(apparatusKey.c_str());
  // Only a null value makes a decoration; a property that is present but empty counts as tied to
  // an appliance.
  if (!apparatus) {
    switch (Kind(object)) {
    case Ulmara::Layout::OBJECT_LAYOUT2D:
      // The children are sorted one by one, each with its own aspect ratio test, while the nested
      // layout itself enters none of the decoration lists.
      for (IObject* child : GetSceneChildren(object)) {
        if (!IsAspectRatioAllowed(child))
          child->SetVisible(false);
        else
          AddTableObject(child, apparatusKey);
      }
      break;
    case Ulmara::Layout::OBJECT_EFFECT:
      m_effectDecorations.push_back(object);
      break;
    case Ulmara::Layout::OBJECT_SPINEANIM:
      m_spineDecorations.push_back(object);
      break;
    default:
      m_decorations.push_back(object);
      break;
    }
    return false;
  }
  // Effects and sprites get an entry in m_lockedTableObjects. Other kinds tied to an appliance get
  // none and simply stay visible.
  if (Kind(object) == Ulmara::Layout::OBJECT_EFFECT) {
    auto reveal = std::make_unique<CLockedTableApparatusEffect>(object, apparatus);
    // The pointer given here stays good after the move below, since moving a unique_ptr leaves the
    // object at its address.
    AttachSubstituteDelegate(LayoutOf(m_pLayoutResource), object, reveal.get());
    m_lockedTableObjects.push_back(std::move(reveal));
  } else if (Kind(object) == Ulmara::Layout::OBJECT_SPRITE2D) {
    m_lockedTableObjects.push_back(std::make_unique<CLockedTableApparatusLayoutObj>(object, apparatus));
  }
  return true;
}

// Makes one record for each place from 1 to m_iCustomerPlaceCount, with a standing and a moving
// node that are given a pointer to it. BuildFromLayout must have run first, because SortZone
// raises the count. The records have to outlive the nodes, and Clear keeps to that order.
void CLocationData::CreateCustomers()
{
  for (int place = 1; place <= m_iCustomerPlaceCount; ++place) {
    auto record = std::make_unique<SCustomerState>(m_fDishTimeIncrement, m_fCustomerPairValue, m_iCustomerPairWord,
                                                   &m_moodTimes, place);
    record->m_pGameData = m_pGameData;
    record->m_pLocation = this;
    record->m_pDishBubble = &m_dishBubble;
    record->m_pCupcakeBubble = &m_cupcakeBubble;
    Ulmara::ISceneNode* move =
        m_pNodes->CreateCustomerNode(Format("CustomerMoveNode_%d", place).c_str(), 1, record.get());
    Ulmara::ISceneNode* stand =
        m_pNodes->CreateCustomerNode(Format("CustomerStandNode_%d", place).c_str(), 0, record.get());
    // Both nodes start undrawn and go into m_customerNodes; the stand and move lists are further
    // views of the same nodes. A node that could not be created is left out, but its place still
    // gets a record.
    for (Ulmara::ISceneNode* node : {stand, move})
      if (node) {
        node->m_uFlags &= ~uint32_t(Ulmara::ISceneNode::Flag_Drawn);
        m_customerNodes.emplace_back(node);
      }
    if (stand)
      m_standNodes.push_back(stand);
    if (move)
      m_moveNodes.push_back(move);
    m_customerStates.push_back(std::move(record));
  }
}

// The force flags mirror those in ReleaseResources: true for the three decoration lists, false for
// the locked table objects. Change both sides together, or the request counts of shared
// dependencies no longer match.
void CLocationData::RequestResources()
{
  if (m_pBackground)
    m_pBackground->RequestResources();
  for (const std::vector<IObject*>* list : {&m_decorations, &m_spineDecorations, &m_effectDecorations})
    for (IObject* object : *list)
      RequestObject(object, true);
  for (const auto& item : m_lockedTableObjects)
    RequestObject(item->GetObject(), false);
  ForEachPlacement(m_dishBubble, &RequestResourceContainers);
  ForEachPlacement(m_cupcakeBubble, &RequestResourceContainers);
}

// Gives back what the build and RequestResources raised, working from the lists they filled. It
// must therefore run before those lists, the background and the bubbles are cleared, as Clear
// does.
void CLocationData::ReleaseResources()
{
  const int restaurant = GetLocationNr();
  if (m_pBackground)
    m_pBackground->ReleaseResources();
  for (IApparatus* apparatus : m_activeApparatus)
    apparatus->ReleaseResources();
  for (CIngredient* ingredient : m_ingredients)
    ingredient->ReleaseUpgradeEffects();
  ReleaseAll(m_unnamedObjects, true, false);
  ReleaseAll(m_decorations, true, true);
  ReleaseAll(m_spineDecorations, true, true);
  ReleaseAll(m_effectDecorations, true, true);
  // These are released but stay listed, unlike the lists handed to ReleaseAll; Clear drops the
  // entries afterwards.
  for (const auto& item : m_lockedTableObjects)
    ReleaseObjectResource(item->GetObject(), true, false);
  ReleaseAll(m_boundSceneObjects, true, false);
  m_dishBubble.ReleaseObjects();
  m_cupcakeBubble.ReleaseObjects();
  if (m_pCoinsEffectObject) {
    ReleaseObjectResource(m_pCoinsEffectObject, true, true);
    m_pCoinsEffectObject = nullptr;
  }
  if (Ulmara::CResourceBase* layout = m_pLayoutResource; layout && layout->m_iRequestCount > 0) {
    ReleaseResourceContainers(layout);
    // Once for the one request the restaurant's list made: each further
    // release would drive its textures below zero, and the next visit's
    // request would then never load them.
    if (layout->HasDependencies()) {
      ReleaseResourceLeaves(layout);
    } else if (!layout->m_bLoadExplicitly) {
      ReleaseResource(layout);
    }
  }
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance()) {
    FlushPendingFontRequests();
    manager->ReleaseResource(Format("%02d_LocResourceList", restaurant).c_str(), true);
  }
  // Clear lowers m_bBuilt only after this call, so clearing a restaurant that was never built does
  // not release a task resource.
  if (restaurant > 0 && m_bBuilt)
    ReleaseResource(FindResource(Format("Tasks_Loc%02d", restaurant).c_str()));
  ForEachPlacement(m_dishBubble, &ReleaseResourceContainers);
  ForEachPlacement(m_cupcakeBubble, &ReleaseResourceContainers);
}

// Gathers the dish outputs of the active appliances, each once even if several appliances share
// it, then works out which base ingredients are available. The second part goes over m_apparatus
// rather than the active list.
void CLocationData::CollectItemOutputs()
{
  m_itemOutputs.clear();
  for (IApparatus* apparatus : m_activeApparatus)
    for (COutputItem* output : apparatus->GetOutputs())
      if (output && output->m_eOutput == COutputItem::OUTPUT_DISH &&
          std::find(m_itemOutputs.begin(), m_itemOutputs.end(), output) == m_itemOutputs.end())
        m_itemOutputs.push_back(output);
  // A base ingredient is available while any bought appliance uses it: an
  // unbought one later in the list must not take it from the one in use.
  for (IApparatus* apparatus : m_apparatus)
    if (CIngredient* base = apparatus->GetBaseIngredient())
      base->m_bAvailable = false;
  for (IApparatus* apparatus : m_apparatus)
    if (CIngredient* base = apparatus->GetBaseIngredient(); base && apparatus->m_bBought)
      base->m_bAvailable = true;
}

// The layout node comes before the render node, and either is left out if it does not exist. The
// pointers are borrowed: Clear destroys both nodes, so the list must not be kept beyond it.
std::vector<Ulmara::ISceneNode*> CLocationData::GetKitchenNodes() const
{
  std::vector<Ulmara::ISceneNode*> nodes;
  if (m_pApparatusLayoutNode)
    nodes.push_back(m_pApparatusLayoutNode.get());
  if (m_pApparatusRenderNode)
    nodes.push_back(m_pApparatusRenderNode.get());
  return nodes;
}

// Returns the object to its state before a build. The order matters: resources are released while
// the lists naming them are still filled, and users of an object are emptied before the object
// itself goes.
void CLocationData::Clear()
{
  m_pendingRefreshes = 0;
  m_bSkipTasks = false;
  m_iExtraCustomersAdded = 0;
  // Back to 1 rather than 0: SortZone only raises the count, so a restaurant without selection
  // zones still gets one customer place.
  m_iCustomerPlaceCount = 1;
  m_pApparatusLayoutNode.reset();
  m_pLayoutRenderable.reset();
  m_pApparatusRenderNode.reset();
  for (IApparatus* apparatus : m_apparatus)
    apparatus->ReleaseItemEffects();
  // ReleaseResources does not read these four zone lists, so they can go before it.
  m_customerSelectionZones.clear();
  m_coinsSelectionZones.clear();
  m_bubblePlaces.clear();
  m_cupcakeBubblePlaces.clear();
  // Has to come before the background, the locked table objects and the active appliances are
  // dropped below, since it walks all three.
  ReleaseResources();
  m_pBackground.reset();
  m_pSoundObjects.reset();
  for (IApparatus* apparatus : m_apparatus) {
    ReleaseAll(apparatus->m_subLayoutObjects, true, false);
    apparatus->UnbindLayout();
  }
  m_lockedTableObjects.clear();
  m_pRefillButton.reset();
  // Dish indices go too: a later restaurant would find an earlier one's
  // index for a dish of the same name and mark the wrong save entries.
  m_apparatusIndices.Clear();
  m_ingredientIndices.Clear();
  m_dishIndices.Clear();
  m_activeApparatus.clear();
  m_alternatives.clear();
  m_levelEntries.clear();
  m_unnamedObjects.clear();
  m_pCoinsEffects->Reset();
  // PlaceCustomers gave these renderers the customer nodes, so they are emptied before the nodes
  // are dropped.
  for (const auto& renderer : m_customersRenderers)
    if (renderer)
      renderer->Clear();
  m_standNodes.clear();
  m_moveNodes.clear();
  m_customerNodes.clear();
  m_itemOutputs.clear();
  // Appliances, dishes, ingredients and customer types go with the files.
  ClearFileData();
  // Each record frees its tables and request visuals while it still exists; the bubbles it points
  // to are cleared further down.
  for (const auto& record : m_customerStates) {
    record->FreeVisualTables();
    record->ClearRequestVisuals();
  }
  m_customerStates.clear();
  m_levelCustomers.clear();
  m_extraCustomers.clear();
  if (m_pRefillPanel)
    m_pRefillPanel->Unbind();
  m_pRefillPanel.reset();
  m_dishBubble.Clear();
  m_cupcakeBubble.Clear();
  m_bBuilt = false;
  // Finishes paid for are kept before the interior goes.
  m_interior.SettlePaidUpgrades();
  m_interior.Reset();
  // Include only widens, so a rectangle left from this restaurant would stretch the places of the
  // next one.
  for (SPlaceRect& rect : m_placeRects)
    rect = SPlaceRect();
}

// Searches by place number rather than by index, and gives null when no record has that place.
SCustomerState* CLocationData::FindCustomerByPlace(int place) const
{
  for (const auto& record : m_customerStates)
    if (record->m_iPlace == place)
      return record.get();
  return nullptr;
}

Vector2 CLocationData::GetCharSelectionZonePosition(int place) const
{
  return PositionOf(m_customerSelectionZones, place);
}

// PlaceCustomers stores this size among a record's positions, in slot 3, while the zone's position
// goes into slot 5.
Vector2 CLocationData::GetCharSelectionZoneSize(int place) const
{
  const IObject* zone = ZoneOf(m_customerSelectionZones, place);
  return zone ? zone->GetSize() : Vector2{};
}

Vector2 CLocationData::GetCoinsSelectionZonePosition(int place) const
{
  return PositionOf(m_coinsSelectionZones, place);
}

Vector2 CLocationData::GetBubblePlacePosition(int place) const { return PositionOf(m_bubblePlaces, place); }

// A place without a cupcake zone gives Vector2{}, which the caller cannot tell from a zone lying
// at that same position.
Vector2 CLocationData::GetCupcakeBubblePlacePosition(int place) const
{
  return PositionOf(m_cupcakeBubblePlaces, place);
}

} // namespace Ovenfly
