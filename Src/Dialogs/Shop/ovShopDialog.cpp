/*
 * Runs the in-game shop: coin and gem packs from the shop's layout and a row of backend offers
 * beside them, scrolled sideways together. Opening creates the offer tiles, RequestLayoutResources
 * then loads in two passes, and BuildFromLayout binds the layout's root objects, places the tiles
 * and takes over the HUD and the scene view. Drawing and pointer input share the offset in
 * m_pScroll, which exists only if the layout has a scroll hit zone. Clear gives back the HUD, the
 * view and the listeners, while the offer tiles live on until ReleaseLayout.
 */
#include "Src/Dialogs/Shop/ovShopDialog.h"

#include <algorithm>
#include <unordered_set>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/Shop/ovBPromoOffer.h"
#include "Src/Dialogs/Shop/ovInAppLayout.h"
#include "Src/Dialogs/Shop/ovMysteryBoxOffer.h"
#include "Src/Dialogs/Shop/ovOfferLayout.h"
#include "Src/Dialogs/Shop/ovShopDictionary.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/HUD/ovHUDButtonStates.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"

namespace Ovenfly::Shop {

namespace L = Ulmara::Layout;
using L::IObject;

namespace {

constexpr int kGameSoundGroup = 0;

// Null while there is no render module, so callers check before they touch the view.
Ulmara::CSceneManager* SceneManager()
{
  return Ulmara::g_pRenderModule ? &Ulmara::g_pRenderModule->GetSceneManager() : nullptr;
}

} // namespace

CShopDialog::CShopDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::Shop, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  m_bLoadsInSteps = true;
  CShopDictionary::GetInstance();
  IsShopDictionaryDownloading();
}

// The backend delegate goes first, so that no offer callback can reach tiles that are being
// destroyed. The wallet listener is still registered only if Clear has not run since the last
// build.
CShopDialog::~CShopDialog()
{
  StopListening();
  m_offerTiles.clear();
  if (m_bListening)
    GetWalletHost().RemoveListener(this);
}

// The delegate only forwards to the shop, which takes a reference; a null offer is dropped here.
void CShopDialog::RVSDelegate::OnOfferRemoved(RVSWrapper::SOffer* offer)
{
  if (offer)
    m_pShop->OnOfferRemoved(*offer);
}

void CShopDialog::RVSDelegate::OnOfferUpdated(RVSWrapper::SOffer* offer)
{
  if (offer)
    m_pShop->OnOfferUpdated(*offer);
}

// May be called repeatedly: Clear and the destructor both do, and the second call finds no
// listener and returns. The delegate is taken off the backend before it is freed, or the backend
// would keep a dangling pointer.
void CShopDialog::StopListening()
{
  if (!m_pOfferListener)
    return;
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
    backend->RemoveDelegate(m_pOfferListener.get());
  m_pOfferListener.reset();
}

// Offer tiles move their own listeners whether or not the dialog is built. The dialog itself moves
// only if it is registered, which keeps m_bListening true of exactly one host.
void CShopDialog::OnWalletHostChanging(IWalletDialogHost& from, IWalletDialogHost& to)
{
  for (const SOfferTile& entry : m_offerTiles)
    entry.tile->MoveWalletListener(to);
  if (!m_bListening)
    return;
  from.RemoveListener(this);
  to.AddListener(this);
}

// The pointers are borrowed: DeleteOfferTile frees the tile behind them. The order is that of
// m_offerTiles, which after the build runs from the coin frame outwards.
std::vector<COfferLayout*> CShopDialog::GetOfferTiles() const
{
  std::vector<COfferLayout*> tiles;
  for (const SOfferTile& entry : m_offerTiles)
    tiles.push_back(entry.tile.get());
  return tiles;
}

void CShopDialog::OnOpen()
{
  // Prices are asked for at every opening, so that they are current.
  GetShopStore().RequestListing();
  CreateOfferTiles();
}

// Makes one tile for each usable backend offer. It only prepares the tiles: their resources are
// requested in RequestLayoutResources, and they are sorted, built and shown in BuildFromLayout.
// While the dictionary is still downloading, or without a backend, the shop opens with no offer
// tiles.
void CShopDialog::CreateOfferTiles()
{
  // Each opening starts from the offers as they are now.
  while (!m_offerTiles.empty())
    DeleteOfferTile(m_offerTiles.size() - 1);
  if (IsShopDictionaryDownloading())
    return;
  MountShopDictionaryPack();
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  if (!backend)
    return;
  IServerManager* server = m_pOwner ? m_pOwner->GetServerManager() : nullptr;
  for (const auto& offer : backend->GetOffers()) {
    const RVSWrapper::SOfferDescriptor& descriptor = offer->descriptor;
    // The order of the tests matters: the content pack is requested before the offer's activity is
    // checked, so an inactive offer still requests its pack. An offer for which the request
    // returns true gets no tile at this opening.
    if (descriptor.ID == "VideoAds" || offer->RequestContentPack(descriptor.DLC) || !offer->IsActiveAndAvailable())
      continue;
    // Mounted before the offer's resources and layout are looked up, since they may lie in that
    // pack.
    if (server && !descriptor.DLC.empty() && server->ContentPackExists(descriptor.DLC.c_str()))
      server->MountContentPack(descriptor.DLC.c_str());
    offer->LoadResources();
    Ulmara::CResourceBase* layout = FindResource(descriptor.LayoutPath.c_str());
    if (!layout)
      continue;
    auto scene = std::make_unique<L::CSceneObject>(nullptr);
    scene->m_pAsset->SetValue(layout);
    scene->Update();
    // Not part of a loading layout: the nested layout follows its resource.
    scene->ApplyReplacements();
    // Handed to the tile so that it can have the whole row placed again: a change in one tile's
    // width or visibility shifts those to its left.
    COfferLayout::Relayout relayout = [this] { LayoutOfferTiles(); };
    std::unique_ptr<COfferLayout> tile;
    if (descriptor.ID == "Lootbox")
      tile = std::make_unique<CMysteryBoxOffer>(m_pOwner, scene.get(), nullptr, this, relayout);
    else if (descriptor.ID == "CB_Promo")
      tile = std::make_unique<CBPromoOffer>(m_pOwner, scene.get(), nullptr, this, relayout);
    else
      tile = std::make_unique<COfferLayout>(m_pOwner, scene.get(), nullptr, this, relayout);
    tile->SetEndTime(offer->GetEndTime());
    tile->SetOffer(offer.get());
    // Inserting at the front reverses the backend's order, and the stable sort keeps that for
    // equal priorities. Offers A, B, C with priorities 5, 1, 5 are stored as C, B, A and sorted to
    // B, C, A. Moving the unique pointers leaves the scene at its address, so the raw pointer
    // given to the tile stays valid.
    m_offerTiles.insert(m_offerTiles.begin(), SOfferTile{std::move(scene), std::move(tile), layout});
  }
}

// Ascending, and LayoutOfferTiles starts at the coin frame, so the lowest priority stands nearest
// to the packs. A tile without an offer counts as priority 0.
void CShopDialog::SortOfferTiles()
{
  const auto priority = [](const SOfferTile& entry) {
    const RVSWrapper::SOffer* offer = entry.tile->GetOffer();
    return offer ? offer->descriptor.Priority : 0;
  };
  // Stable: equal priorities keep their order.
  std::stable_sort(m_offerTiles.begin(), m_offerTiles.end(),
                   [&](const SOfferTile& a, const SOfferTile& b) { return priority(a) < priority(b); });
}

// Takes one tile out and gives back what it requested. Pointers to its buttons are cleared first,
// as both the scroll and the global pressed button could otherwise outlive it. The row is not
// placed again here; that is left to the caller.
void CShopDialog::DeleteOfferTile(size_t index)
{
  SOfferTile& entry = m_offerTiles[index];
  COfferLayout& tile = *entry.tile;
  if (m_pScroll && tile.HasButton(m_pScroll->pressedButton))
    m_pScroll->CancelPressedButton();
  if (tile.HasButton(g_pPressedButton))
    g_pPressedButton = nullptr;
  const RVSWrapper::SOffer* offer = tile.GetOffer();
  // Copied now, because the tile loses its offer below and the path is needed after the tile is
  // gone.
  const std::string resourceList = offer ? offer->resourceListPath : std::string();
  tile.ReleaseResources();
  // Only tiles that passed the first loading pass hold containers; releasing for the others would
  // unbalance the request count.
  if (entry.containersRequested)
    ReleaseResourceContainers(entry.layout);
  tile.SetVisible(false);
  tile.SetOffer(nullptr);
  // Taken out of the entry before the erase, which leaves the reference invalid.
  Ulmara::CResourceBase* layout = entry.layout;
  m_offerTiles.erase(m_offerTiles.begin() + std::ptrdiff_t(index));
  // The list is removed only once nothing requests the layout any more, so another tile using the
  // same layout keeps its resources.
  if (layout && layout->m_iRequestCount == 0 && !resourceList.empty())
    Ulmara::CResourceManager::GetInstance()->RemoveResourceList(resourceList.c_str());
}

// Matches by server id and stops at the first hit, since the erase has shifted the indices. The
// row closes the gap afterwards.
void CShopDialog::OnOfferRemoved(const RVSWrapper::SOffer& offer)
{
  for (size_t i = 0; i < m_offerTiles.size(); ++i)
    if (m_offerTiles[i].tile->HasOffer() && m_offerTiles[i].tile->GetOfferId() == offer.serverId) {
      DeleteOfferTile(i);
      break;
    }
  LayoutOfferTiles();
}

// Refreshes the end time and offer of the matching tile in place. An offer without a tile is
// ignored, so an offer that becomes usable while the shop is open appears at the next opening.
void CShopDialog::OnOfferUpdated(const RVSWrapper::SOffer& offer)
{
  for (const SOfferTile& entry : m_offerTiles)
    if (entry.tile->HasOffer() && entry.tile->GetOfferId() == offer.serverId) {
      entry.tile->SetEndTime(offer.GetEndTime());
      entry.tile->SetOffer(&offer);
      return;
    }
}

// The first pass asks for the containers of the shop and of the offer tiles; the second asks for
// the shop's leaves and root objects and creates the pack tiles. The second pass needs the layout,
// which is why it returns early when there is none.
void CShopDialog::RequestLayoutResources(bool first)
{
  if (first) {
    RequestResourceContainers(m_pLayoutResource);
    CShopDictionary::GetInstance().Load();
    for (SOfferTile& entry : m_offerTiles) {
      entry.tile->RequestResources();
      if (!entry.containersRequested)
        RequestResourceContainers(entry.layout);
      // Remembered for DeleteOfferTile, and keeps a repeated first pass from requesting the
      // containers twice.
      entry.containersRequested = true;
    }
    return;
  }
  // The faces of the nested buttons name pictures only the shop's own list
  // declares; no object of the shop or of a tile names them.
  RequestResourceLeaves(m_pLayoutResource);
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  for (IObject* object : layout->GetRoot()->GetChildren()) {
    RequestObjectResource(object);
    // Kept so that ReleaseLayout releases exactly the objects requested here.
    m_requested.push_back(object);
    const char* part = GetPropertyUIInGameShopPart(object);
    const bool coins = Is(part, "Scene_InAppCoins"), gems = Is(part, "Scene_InAppGems");
    // Only nested layouts marked as coin or gem scenes become pack tiles; other objects just have
    // their resource requested.
    if ((!coins && !gems) || object->GetTypeID() != L::OBJECT_LAYOUT2D)
      continue;
    auto tile = std::make_unique<CInAppLayout>(m_pOwner, object, coins ? CoinPack : GemPack);
    tile->SetWallet(this);
    tile->RequestResources();
    m_packTiles.push_back(std::move(tile));
  }
}

// Binds first and places later: the frame edges come from BuildFromRoot and the tile order from
// SortOfferTiles, and LayoutOfferTiles needs both. Everything registered or saved here is undone
// by Clear.
bool CShopDialog::BuildFromLayout()
{
  // Without a layout the dialog manager does not open the dialog, and so
  // never clears it: nothing is registered before this check.
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // The flag keeps a second build without a Clear from adding the listener twice.
  if (!m_bListening) {
    GetWalletHost().AddListener(this);
    m_bListening = true;
  }
  if (!m_pOfferListener) {
    m_pOfferListener = std::make_unique<RVSDelegate>(this);
    if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
      backend->AddDelegate(m_pOfferListener.get());
  }
  if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
    if (dialogs->IsDialogOpen(EDialogID::LootBoxDisclosure))
      dialogs->CloseDialog(EDialogID::LootBoxDisclosure, true);
  delete m_pLayoutNode;
  m_pLayoutNode = new CLayout2DNode(kBuiltNodeName, m_pLayoutResource);
  SaveHUDState();
  BuildFromRoot(layout->GetRoot());
  SortOfferTiles();
  for (SCurrencyFrame& frame : m_frames)
    SetFrameVisible(frame, true);
  for (IObject* background : m_backgrounds)
    background->SetVisible(true);
  // Binding hid every root object, so the frames, backgrounds and packs are switched on again
  // here.
  for (const auto& tile : m_packTiles) {
    tile->Build();
    SetObjectVisible(tile->GetSceneObject(), true);
  }
  for (const SOfferTile& entry : m_offerTiles) {
    entry.tile->Build();
    entry.tile->SetVisible(true);
  }
  if (m_pScroll)
    AttachScrollables();
  PlaceCloseButton();
  LayoutOfferTiles();
  if (Ulmara::CSceneManager* scene = SceneManager()) {
    // The shop draws with an identity view. The old one is kept, and the flag tells Clear that
    // there is a view to put back.
    m_savedView = scene->m_view;
    m_bViewSaved = true;
    scene->m_view.SetIdentity();
    scene->ApplyMatrices();
  }
  return true;
}

void CShopDialog::BuildFromRoot(IObject* root)
{
  for (IObject* object : ChildrenOf(root))
    BindRootObject(object);
}

// Hides the object and files it by its part name and type. An object whose part is unknown or
// whose type does not fit stays hidden. Being scrollable is independent of the part, so that test
// stands outside the chain.
void CShopDialog::BindRootObject(IObject* object)
{
  object->SetVisible(false);
  const char* part = GetPropertyUIInGameShopPart(object);
  const int kind = object->GetTypeID();
  if (GetPropertyScrollableObject(object)) {
    auto record = std::make_unique<SScrollableObject>();
    record->object = object;
    m_scrollables.push_back(std::move(record));
  }
  if (Is(part, "Dummy_ScrollHitZone") && kind == L::OBJECT_DUMMY) {
    // The first hit zone wins and creates the scroll. Without one the shop does not scroll, and
    // m_pScroll stays null.
    if (!m_pScroll) {
      m_pScroll = std::make_unique<SShopScroll>();
      m_pScroll->hitZone = object;
    }
  } else if (Is(part, "Dummy_OfferSpacing") && kind == L::OBJECT_DUMMY) {
    m_pOfferSpacing = object;
  } else if (Is(part, "Button_Close") && kind == L::OBJECT_LAYOUT2D) {
    // A second close button is left hidden and without a callback.
    if (m_pClose)
      return;
    object->SetVisible(true);
    m_pClose = new CButton(object->GetName(), object);
    // Forced: building hid the face, and the state alone would not change.
    m_pClose->SetState(Available, true);
    m_pClose->SetCallback(MakeButtonCallback([this] { Close(false); }));
    m_buttons.PushBack(m_pClose);
  } else if (Is(part, "Object_Background")) {
    m_backgrounds.push_back(object);
  } else if (Is(part, "Text_CoinsGold") && kind == L::OBJECT_TEXT) {
    m_frames[CoinFrame].labels.push_back(object);
  } else if (Is(part, "Text_GemsGold") && kind == L::OBJECT_TEXT) {
    m_frames[GemFrame].labels.push_back(object);
  } else if (Is(part, "Sprite_CoinsBg") && kind == L::OBJECT_SPRITE2D) {
    SetCorner(m_frames[CoinFrame], object);
  } else if (Is(part, "Sprite_GemsBg") && kind == L::OBJECT_SPRITE2D) {
    SetCorner(m_frames[GemFrame], object);
  } else if (Is(part, "MostPop_CoinsBg") || Is(part, "MostPop_GemsBg")) {
    // The condition above admits just these two names, so whatever is not the coin part belongs to
    // the gem frame.
    SCurrencyFrame& frame = m_frames[Is(part, "MostPop_CoinsBg") ? CoinFrame : GemFrame];
    const char* side = GetPropertySideCorner(object);
    if (kind == L::OBJECT_TEXT)
      frame.label = object;
    else if (kind == L::OBJECT_SPRITE2D && Is(side, "LeftSide"))
      frame.leftSide = object;
    else if (kind == L::OBJECT_SPRITE2D && Is(side, "RightSide"))
      frame.rightSide = object;
  }
}

// Stores the corner sprite and, for three of the corners, a point half a sprite away from its
// centre. The coin frame's bottom-left x is where the offer row starts, its top-left y is the
// row's height, and the gem frame's top-right x bounds the scroll. A sprite at x 0.5 with width
// 0.2 gives 0.4 as its left edge.
void CShopDialog::SetCorner(SCurrencyFrame& frame, IObject* sprite)
{
  const char* corner = GetPropertySideCorner(sprite);
  const Vector2 at = sprite->GetPosition(), size = sprite->GetSize();
  if (Is(corner, "TopLeftCorner")) {
    frame.corners[SCurrencyFrame::TopLeft] = sprite;
    frame.topLeftEdge = {at.x + size.x / 2, at.y - size.y / 2};
  } else if (Is(corner, "TopRightCorner")) {
    frame.corners[SCurrencyFrame::TopRight] = sprite;
    frame.topRightEdge = {at.x + size.x / 2, at.y + size.y / 2};
  } else if (Is(corner, "BottomLeftCorner")) {
    frame.corners[SCurrencyFrame::BottomLeft] = sprite;
    frame.bottomLeftEdge = {at.x - size.x / 2, at.y - size.y / 2};
  } else if (Is(corner, "BottomRightCorner")) {
    frame.corners[SCurrencyFrame::BottomRight] = sprite;
  }
}

void CShopDialog::SetFrameVisible(SCurrencyFrame& frame, bool visible)
{
  for (IObject* corner : frame.corners)
    if (corner)
      SetObjectVisible(corner, visible);
  for (IObject* label : frame.labels)
    SetObjectVisible(label, visible);
  for (IObject* part : {frame.leftSide, frame.rightSide, frame.label})
    if (part)
      SetObjectVisible(part, visible);
}

void CShopDialog::SetObjectVisible(IObject* object, bool visible)
{
  if (object)
    object->SetVisible(visible);
}

// Splits the roots between two nodes built on the same layout: the fixed node skips the scrollable
// roots and the scrolled node skips the rest. If root 3 is scrollable, m_pLayoutNode leaves it out
// and m_pScrolledNode draws it.
void CShopDialog::AttachScrollables()
{
  // Each node draws what the other leaves out, so every object is drawn
  // once: the scrolled one by a single translation.
  const CLayout2DNode::Override skip = [](IObject*, const CLayout2DNode::SPlacement&) {};
  m_pScrolledNode = std::make_unique<CLayout2DNode>(kBuiltNodeName, m_pLayoutResource);
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  // By place, not by name: names may repeat or be missing, and a layout of
  // many objects must not cost a search per object.
  std::unordered_set<const IObject*> scrollable;
  for (const auto& record : m_scrollables)
    scrollable.insert(record->object);
  const std::vector<IObject*>& roots = layout->GetRoot()->GetChildren();
  // The override is set by the root's index, so the loop must follow the layout's own child order.
  for (size_t i = 0; i < roots.size(); ++i)
    (scrollable.count(roots[i]) != 0 ? m_pLayoutNode : m_pScrolledNode.get())->SetRootOverride(i, skip);
  for (const auto& record : m_scrollables)
    record->attached = true;
}

// Puts the button against the right and upper screen edges, which lie at the aspect ratio and at
// 1. With an aspect of 1.5 and a button of 0.2 by 0.2, its centre goes to 1.4, 0.9.
void CShopDialog::PlaceCloseButton()
{
  IObject* object = m_pClose ? m_pClose->m_pOwnObject : nullptr;
  if (!object)
    return;
  const float halfWidth = GetScreenAspect();
  const Vector2 size = object->GetSize();
  m_pClose->MoveTo({halfWidth - size.x / 2, 1.0f - size.y / 2});
}

float CShopDialog::OfferSpacing() const { return m_pOfferSpacing ? m_pOfferSpacing->GetSize().x : 0.0f; }

// Places the shown tiles leftwards from the coin frame, each one spacing away from its neighbour.
// With the frame's edge at -1.0, spacing 0.1 and half widths 0.3 and 0.2, the centres are -1.4 and
// -2.0. Hidden tiles take no room. The scroll limits depend on the result and are updated last.
void CShopDialog::LayoutOfferTiles()
{
  float left = m_frames[CoinFrame].bottomLeftEdge.x;
  const float y = m_frames[CoinFrame].topLeftEdge.y;
  const float spacing = OfferSpacing();
  for (const SOfferTile& entry : m_offerTiles) {
    if (!entry.tile->IsShown())
      continue;
    const float half = entry.tile->GetBackgroundHalfWidth();
    const float x = left - spacing - half;
    entry.tile->SetPosition(x, y);
    left = x - half;
  }
  UpdateScrollLimits();
}

// The last shown tile is the leftmost, hence the search from the back; with none shown, the coin
// frame's edge is the limit. One spacing is added on both sides, so a leftmost edge of -2.2 with
// spacing 0.1 gives a limit of -2.3.
void CShopDialog::UpdateScrollLimits()
{
  if (!m_pScroll)
    return;
  float leftEdge = m_frames[CoinFrame].bottomLeftEdge.x;
  for (auto entry = m_offerTiles.rbegin(); entry != m_offerTiles.rend(); ++entry)
    if (entry->tile->IsShown()) {
      leftEdge = entry->tile->GetPosition().x - entry->tile->GetBackgroundHalfWidth();
      break;
    }
  const float spacing = OfferSpacing();
  const float right = m_frames[GemFrame].topRightEdge.x + spacing;
  m_pScroll->SetLimits(leftEdge - spacing, right, GetScreenAspect());
}

void CShopDialog::SaveHUDState()
{
  CHUD* hud = HUDOf(m_pOwner);
  if (!hud)
    return;
  hud->SetButtonsLocked(true);
  // Read before the screen mode changes, while the add buttons are read after it and before they
  // are hidden.
  m_iSavedTask = ButtonState(*hud, ButtonTasks);
  hud->SetScreenMode(RestaurantSelection, true);
  m_iSavedAddCoins = ButtonState(*hud, ButtonAddCoins);
  m_iSavedAddGems = ButtonState(*hud, ButtonAddGems);
  SetButtonState(*hud, ButtonAddCoins, Hidden);
  SetButtonState(*hud, ButtonAddGems, Hidden);
  m_bHUDSaved = true;
}

// Does nothing unless a state was saved, so a Clear without a build leaves the HUD alone. The mode
// is set before the saved button states, because setting it may change them, and the buttons are
// unlocked last.
void CShopDialog::RestoreHUDState()
{
  CHUD* hud = HUDOf(m_pOwner);
  if (!hud || !m_bHUDSaved)
    return;
  m_bHUDSaved = false;
  hud->SetScreenMode(m_pOwner->m_iCurrentAppStateKind, true);
  SetButtonState(*hud, ButtonAddCoins, m_iSavedAddCoins);
  SetButtonState(*hud, ButtonAddGems, m_iSavedAddGems);
  hud->SetTaskButtonEnabled(m_iSavedTask == Available, true);
  hud->SetButtonsLocked(false);
}

// Turns a screen point into layout coordinates. With an offset of 0.5, a touch at x 0.2 meets what
// the layout has at -0.3.
Vector2 CShopDialog::Unscrolled(const Vector2& point) const
{
  return {point.x - (m_pScroll ? m_pScroll->offset : 0.0f), point.y};
}

// Offers the unscrolled point to the pack tiles and then to the offer tiles, and stops at the
// first that takes it; later tiles do not see the event. The same member pointer serves both
// lists, so down, move and up share one order.
CButtonNode* CShopDialog::TileTaking(CButtonNode* (CInAppLayout::*input)(const Vector2&), const Vector2& point)
{
  const Vector2 local = Unscrolled(point);
  for (const auto& tile : m_packTiles)
    if (CButtonNode* button = (tile.get()->*input)(local))
      return button;
  for (const SOfferTile& entry : m_offerTiles)
    if (CButtonNode* button = (entry.tile.get()->*input)(local))
      return button;
  return nullptr;
}

// Input is refused while the scroll settles or the wallet's waiting animation is shown. The scroll
// sees the press before the tiles do, so a drag may begin on a button.
bool CShopDialog::OnPointerDown(const Vector2& point)
{
  if ((m_pScroll && m_pScroll->settling) || GetWalletHost().IsWaitingAnimationShown())
    return false;
  const bool scrolled = m_pScroll && m_pScroll->Press(point);
  if (CButtonNode* button = TileTaking(&CInAppLayout::OnPointerDown, point)) {
    // Remembered so that DeleteOfferTile can cancel the press if this button's tile goes away.
    if (m_pScroll)
      m_pScroll->pressedButton = button;
    return true;
  }
  if (CBaseDialogNode::OnPointerDown(point))
    return true;
  return scrolled;
}

bool CShopDialog::OnPointerMove(const Vector2& point)
{
  if (m_pScroll)
    m_pScroll->Move(point, GetWheelAmount());
  if (TileTaking(&CInAppLayout::OnPointerMove, point))
    return true;
  return CBaseDialogNode::OnPointerMove(point);
}

bool CShopDialog::OnPointerUp(const Vector2& point)
{
  // Read before Release, which may end the press; the result then still tells that the scroll had
  // taken this pointer.
  const bool wasPressed = m_pScroll && m_pScroll->pressed;
  if (m_pScroll) {
    m_pScroll->Release(point);
    m_pScroll->pressedButton = nullptr;
  }
  if (TileTaking(&CInAppLayout::OnPointerUp, point))
    return true;
  return CBaseDialogNode::OnPointerUp(point) || wasPressed;
}

void CShopDialog::Update(float dt)
{
  for (const auto& tile : m_packTiles)
    tile->Update(dt);
  for (const SOfferTile& entry : m_offerTiles)
    entry.tile->Update(dt);
  if (m_pScroll && !GetWalletHost().IsWaitingAnimationShown())
    m_pScroll->Update();
  ISoundLoader* loader = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr;
  // Checked at each update, so music that starts again while the shop is open is paused at the
  // next one. The check also keeps the sound group from being paused anew every frame.
  if (loader && !loader->IsMusicPaused()) {
    loader->PauseSoundGroup(kGameSoundGroup);
    loader->SetMusicPaused(true);
  }
}

// Fixed objects are drawn first, then the scrolled layout, then the offer tiles. The tiles go
// through the scrolled node and so move with its offset; without that node they are drawn by the
// fixed one.
void CShopDialog::Render()
{
  CBaseDialogNode::Render();
  if (!m_bVisible)
    return;
  const float offset = m_pScroll ? m_pScroll->offset : 0.0f;
  if (m_pScrolledNode) {
    m_pScrolledNode->m_position = {offset, 0.0f};
    m_pScrolledNode->Render();
  }
  // The offer tiles stand outside the layout, drawn scrolled.
  CLayout2DNode* node = m_pScrolledNode ? m_pScrolledNode.get() : m_pLayoutNode;
  if (!node)
    return;
  for (const SOfferTile& entry : m_offerTiles)
    if (entry.tile->IsShown())
      node->RenderObject(entry.tile->GetVisibleObject());
}

void CShopDialog::SetOffset(const Vector2& offset) { m_offset = offset; }

// Undoes BuildFromLayout and may follow a build that never happened, since each saved state has
// its own flag or null check. The offer tiles stay, as they hold requested resources that
// ReleaseLayout returns.
void CShopDialog::Clear()
{
  CBaseDialogNode::Clear();
  StopListening();
  m_pClose = nullptr;
  RestoreHUDState();
  for (SCurrencyFrame& frame : m_frames)
    frame = SCurrencyFrame();
  m_scrollables.clear();
  m_pScrolledNode.reset();
  // Their resources go with them: a closed shop is always unloaded next.
  for (const auto& tile : m_packTiles)
    tile->ReleaseResources();
  m_packTiles.clear();
  m_backgrounds.clear();
  m_pOfferSpacing = nullptr;
  if (Ulmara::CSceneManager* scene = SceneManager(); scene && m_bViewSaved) {
    scene->m_view = m_savedView;
    scene->ApplyMatrices();
  }
  m_bViewSaved = false;
  m_pScroll.reset();
  if (m_bListening) {
    GetWalletHost().RemoveListener(this);
    m_bListening = false;
  }
}

// Returns what both loading passes requested, leaves before containers. The flag makes a second
// call harmless to the request counts.
void CShopDialog::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  CShopDictionary::GetInstance().Release();
  while (!m_offerTiles.empty())
    DeleteOfferTile(m_offerTiles.size() - 1);
  // After a Clear this list is already empty; the loop serves a shop that was loaded but not
  // cleared.
  for (const auto& tile : m_packTiles)
    tile->ReleaseResources();
  for (IObject* object : m_requested)
    ReleaseObjectResource(object, false, false);
  m_requested.clear();
  ReleaseResourceLeaves(m_pLayoutResource);
  ReleaseResourceContainers(m_pLayoutResource);
  m_bLoaded = false;
}

} // namespace Ovenfly::Shop
