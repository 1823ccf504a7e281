/*
 * Shows queued notifications one at a time as a pop-up that slides into view, rests and slides out
 * again. OnEvent puts posted arguments into m_queue, and Update takes the front entry, to which
 * m_pCurrent points meanwhile, through the states. The layout is held from the first entry shown
 * until the queue runs empty, and the drawn parts live just as long, because they point into its
 * objects. ShowCurrent fits the parts to the text and Place moves them to the current height.
 * Until Build has supplied a layout, entries wait in the queue.
 */
#include "Src/Managers/ovNotificationManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Shop/ovLootBoxNotification.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::OBJECT_CONTAINER;
using Ulmara::Layout::OBJECT_DUMMY;
using Ulmara::Layout::OBJECT_LAYOUT2D;
using Ulmara::Layout::OBJECT_SOUND;

constexpr float kFontToLayout = 2.0f / 512.0f;
constexpr float kTextHeightTrim = 0.037f;
// A share of the icon's own width, not a distance: an icon 0.2 wide has its centre 0.11 beyond the
// end of the text.
constexpr float kIconGap = 0.55f;

bool IsDrawn(int kind) { return kind != OBJECT_DUMMY && kind != OBJECT_SOUND; }
bool NotificationManagerIsContainer(int kind) { return kind == OBJECT_LAYOUT2D || kind == OBJECT_CONTAINER; }

// Reads the role from the object's tutorial-box property; the numbers must equal those of ERole.
// Icons have no name here and get 0, so BuildLayout recognises them by their notification property
// instead.
int RoleOf(const IObject* object)
{
  struct SRoleName {
    const char* name;
    int role;
  };
  static constexpr SRoleName kRoles[] = {{"CenterFill", 1}, {"LeftSide", 1}, {"RightSide", 1},
                                         {"BottomLeftCorner", 2}, {"BottomSide", 2}, {"BottomRightCorner", 2},
                                         {"TutorialText", 4}};
  const char* name = GetPropertyTutorialBox(object);
  for (const SRoleName& entry : kRoles)
    if (std::strcmp(name, entry.name) == 0)
      return entry.role;
  return 0;
}

} // namespace

CNotificationManager::CNotificationManager(CGameData* gameData) : m_pGameData(gameData)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->AddHandler(this, int(EUserEventType::ShowNotification));
    dispatcher->AddHandler(this, int(EUserEventType::LanguageChanged));
  }
}

CNotificationManager::~CNotificationManager()
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
  ReleaseResources();
}

void CNotificationManager::OnEvent(const Ulmara::SEvent* event)
{
  if (!event)
    return;
  if (event->id == int(EUserEventType::ShowNotification)) {
    if (event->args && event->args->m_iKind == CNotificationArg::kKind)
      Queue(*static_cast<const CNotificationArg*>(event->args));
  } else if (event->id == int(EUserEventType::LanguageChanged) && !m_queue.empty()) {
    // Just the front entry is refreshed here. A phrase further back looks up its text when its
    // turn comes, in the language then set.
    Retext(m_queue.front());
    if (m_pCurrent)
      ShowCurrent();
  }
}

void CNotificationManager::Queue(const CNotificationArg& arg)
{
  // An entry with the same text as one still queued is dropped, the one on show included, so
  // repeated posts don't pile up.
  for (const SNotification& queued : m_queue)
    if (std::strcmp(queued.text.c_str(), arg.m_text.c_str()) == 0)
      return;
  // The posted text is stored twice: as the text to show, which a phrase lookup replaces, and as
  // phraseId, which stays for later lookups and for choosing the icon. Appending to a list leaves
  // its nodes in place, so m_pCurrent stays valid.
  m_queue.push_back({arg.m_iNotificationKind, arg.m_text, arg.m_text, arg.m_iShowTime, arg.m_iValue,
                     arg.m_pListener});
}

const char* CNotificationManager::Phrase(const char* id) const
{
  CDictionaryList* dictionaries = m_pGameData ? m_pGameData->GetDictionaryList() : nullptr;
  return dictionaries ? dictionaries->GetText(id) : nullptr;
}

void CNotificationManager::Retext(SNotification& notification)
{
  // Phrases are looked up by phraseId, since text may already hold the translated words. When
  // nothing is found, or the listener returns an empty text, the old text stays.
  if (notification.kind == Notification_Phrase) {
    if (const char* text = Phrase(notification.phraseId.c_str()))
      notification.text = text;
  } else if (notification.listener) {
    const Ulmara::CString text = notification.listener->GetNotificationText(notification.value);
    if (!text.IsEmpty())
      notification.text = text;
  }
}

void CNotificationManager::Build(Ulmara::CResourceBase* resource)
{
  auto* layoutResource = dynamic_cast<Ulmara::CResourceLayout2D*>(resource);
  Ulmara::Layout::CLayout2D* layout = layoutResource ? layoutResource->GetLayout() : nullptr;
  if (!layout || m_bBuilt)
    return;
  m_pLayout = resource;
  m_bBuilt = true;
}

void CNotificationManager::AcquireParts()
{
  auto* layoutResource = dynamic_cast<Ulmara::CResourceLayout2D*>(m_pLayout);
  Ulmara::Layout::CLayout2D* layout = layoutResource ? layoutResource->GetLayout() : nullptr;
  if (!layout || m_pRenderData)
    return;
  m_pRenderData = new CRenderDataArray();
  BuildLayout(m_pRenderData, layout->GetRoot());
  m_pRenderData->RefreshTextures();
}

void CNotificationManager::DropParts()
{
  m_parts.clear();
  delete m_pRenderData;
  m_pRenderData = nullptr;
}

// Mirrors the layout tree in render arrays. Neighbours of one type share an array, so children of
// types A, A, B give one array of two elements and one of a single element; a container gets an
// array of its own and is entered recursively. A null root ends the descent.
void CNotificationManager::BuildLayout(CRenderDataArray* parent, IObject* root)
{
  const auto* container = dynamic_cast<const Ulmara::Layout::CContainerObject*>(root);
  if (!container)
    return;
  const std::vector<IObject*>& objects = container->GetChildren();
  for (size_t start = 0; start < objects.size();) {
    const int kind = objects[start]->GetTypeID();
    size_t end = start + 1;
    if (!NotificationManagerIsContainer(kind))
      while (end < objects.size() && objects[end]->GetTypeID() == kind)
        ++end;
    for (size_t i = start; i < end; ++i) {
      // The frame without a role of its own is what a tap must hit.
      IObject* object = objects[i];
      if (!RoleOf(object) && *GetPropertyNotification(object) && !IsDrawn(kind)) {
        const Vector2 c = object->GetPosition(), size = object->GetSize();
        // The object's box becomes a quad, its corners listed in order around it. With centre (0,
        // 0.1) and size (1, 0.2) it runs from (-0.5, 0) to (0.5, 0.2), in the pop-up's own
        // coordinates, to which HitTest converts a press.
        const Vector2 h{size.x * 0.5f, size.y * 0.5f};
        m_tap[0] = {c.x - h.x, c.y - h.y};
        m_tap[1] = {c.x + h.x, c.y - h.y};
        m_tap[2] = {c.x + h.x, c.y + h.y};
        m_tap[3] = {c.x - h.x, c.y + h.y};
      }
    }
    if (NotificationManagerIsContainer(kind)) {
      auto* child = new CRenderDataArray();
      parent->AddChild(child);
      if (auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(objects[start]))
        BuildLayout(child, scene->GetLayout() ? scene->GetLayout()->GetRoot() : nullptr);
      else
        BuildLayout(child, objects[start]);
    } else if (kind != OBJECT_DUMMY) {
      if (CRenderDataArray* array =
              CreateRenderDataArray(kind, int(end - start), objects[start], 0, 0, -1, {})) {
        parent->AddChild(array);
        for (size_t i = start; i < end; ++i) {
          IObject* object = objects[i];
          int role = RoleOf(object);
          if (!role && *GetPropertyNotification(object))
            role = RoleIcon;
          // The text moves with the pop-up every frame it slides: a mesh
          // kept from one frame would stay where it was printed.
          if (role == RoleText)
            if (auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object)) {
              text->SetGeometryCaching(false);
              text->SetCachedGeometry(nullptr);
            }
          // Where the layout puts it; an element's own offset and scale are
          // applied on top of that, and start as none.
          const Vector2 position = object->GetPosition();
          // The part's number tags its element, so each can be shown alone.
          array->SetElement(int(i - start), object, {0.0f, 0.0f}, {1.0f, 1.0f}, 0, role, int(m_parts.size()));
          // Added after SetElement, so the number given there, the size before the addition, is
          // this part's index; ShowCurrent addresses the element by the same number.
          m_parts.push_back({array, int(i - start), object, role, position});
          if (role == RoleBottom)
            m_bottomHalf = {object->GetSize().x * 0.5f, object->GetSize().y * 0.5f};
        }
      }
    }
    start = end;
  }
}

// Works in two passes: the text is set and measured first, because the size of the frame and the
// places of the icons follow from it. Positions start from part.position, the layout's own, so a
// second call for the same entry, as after a language change, doesn't add up.
void CNotificationManager::ShowCurrent()
{
  if (!m_pCurrent)
    return;
  const char* phraseId = m_pCurrent->phraseId.c_str();
  float textWidth = 0.0f, textHeight = 0.0f, textX = 0.0f;
  for (const SPart& part : m_parts) {
    if (part.role != RoleText)
      continue;
    auto* texts = dynamic_cast<CTextDataArray*>(part.array);
    STextElement* element = texts ? texts->GetElement(part.index) : nullptr;
    if (!element)
      continue;
    STextElement::SetText(*element, m_pCurrent->text.c_str());
    element->ReadFont();
    if (auto* object = dynamic_cast<Ulmara::Layout::CTextObject*>(part.object); object && element->font) {
      object->ApplyToFont(element->font, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
      element->font->GetTextSize(m_pCurrent->text.c_str(), 0, &textWidth, &textHeight);
    }
    textX = part.position.x;
  }
  const float width = textWidth * kFontToLayout * GetScreenAspect();
  const float height = textHeight * kFontToLayout - kTextHeightTrim;
  // The hidden height rises with taller texts: a measured height of 64 gives 64 * 2 / 512 - 0.037
  // = 0.213 and a hidden height of 1.363.
  m_fHiddenY = height + 1.15f;
  const float h = m_bottomHalf.y;
  for (size_t n = 0; n < m_parts.size(); ++n) {
    const SPart& part = m_parts[n];
    Vector2 position = part.position, scale{1.0f, 1.0f};
    if (part.role == RoleMiddle) {
      // The middle pieces reach from h down to h - height, where the upper edge of the bottom
      // piece lies. With h = 0.05, height = 0.2 and an own height of 0.1, the centre is -0.05 and
      // the scale 2.
      position.y = h - height / 2;
      const float own = part.object->GetSize().y;
      if (own > 0.0f)
        scale.y = height / own;
    } else if (part.role == RoleBottom) {
      position.y = -height;
    } else if (part.role == RoleIcon) {
      const float side = part.position.x > 0.0f ? 1.0f : -1.0f;
      position = {textX + side * (width / 2 + kIconGap * part.object->GetSize().x), h - height / 2};
    } else {
      continue;
    }
    // An element is drawn at its offset plus its scale times the object's
    // own position: the offset that brings it where it belongs.
    const Vector2 offset{position.x - scale.x * part.position.x, position.y - scale.y * part.position.y};
    part.array->SetElement(part.index, part.object, offset, scale, 0, part.role, int(n));
    if (part.role == RoleIcon)
      part.array->SetElementsVisible(std::strcmp(GetPropertyNotification(part.object), phraseId) == 0, -2, -2,
                                     int(n));
  }
  // The new elements are placed where the pop-up stands now.
  Place();
}

void CNotificationManager::Place()
{
  // As the heads-up display places its own parts: every element moves by
  // the pop-up's position, texts included.
  if (m_pRenderData)
    m_pRenderData->ApplyParentTransform({m_fX, m_fY + m_fHUDOffset}, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f);
}

void CNotificationManager::Update(float dt)
{
  switch (m_eState) {
  case Idle:
    if (m_queue.empty() || !m_bBuilt)
      return;
    m_pCurrent = &m_queue.front();
    if (!m_bRequested) {
      m_bRequested = true;
      RequestResource(m_pLayout, true);
      LoadRequestedResourcesNow();
      AcquireParts();
    }
    m_eState = SlidingIn;
    if (m_pCurrent->kind == Notification_Phrase)
      if (const char* text = Phrase(m_pCurrent->phraseId.c_str()))
        m_pCurrent->text = text;
    ShowCurrent();
    return;
  case SlidingIn:
    if (std::fabs(m_fY - m_fShownY) > 0.001f) {
      // The speed is five times the remaining distance, capped at 0.7, so braking starts 0.14
      // above the goal. The approach gets ever slower, hence the 0.001 at which the pop-up snaps
      // into place.
      m_fY -= std::min(m_fMaxSpeed, m_fApproach * (m_fY - m_fShownY)) * dt;
    } else {
      m_fY = m_fShownY;
      m_eState = Shown;
      m_fShownTimer = 0.0f;
    }
    Place();
    return;
  case Shown:
    m_fShownTimer += dt;
    if (m_pCurrent && m_fShownTimer > float(m_pCurrent->showTime)) {
      m_eState = SlidingOut;
      m_fSpeed = 0.0f;
    }
    return;
  case SlidingOut:
    if (m_fY < m_fHiddenY) {
      m_fSpeed = std::min(m_fSpeed + m_fAcceleration * dt, m_fMaxSpeed);
      m_fY += m_fSpeed * dt;
      Place();
      return;
    }
    m_eState = Idle;
    // Cleared before the pop, which destroys the node it points to. The next entry starts at the
    // following update, and the layout is kept while one waits.
    m_pCurrent = nullptr;
    if (!m_queue.empty())
      m_queue.pop_front();
    if (m_queue.empty())
      ReleaseResources();
    return;
  }
}

void CNotificationManager::ReleaseResources()
{
  // Without a request there is nothing to give back, so extra calls, as from the destructor, do
  // nothing. m_pLayout and m_bBuilt stay, and a later notification can request the layout again.
  if (!m_bRequested)
    return;
  m_bRequested = false;
  FlushPendingFontRequests();
  // Without our hold the layout may be unloaded, and its objects with it.
  DropParts();
  ReleaseResource(m_pLayout, true);
  UnloadUnusedAndLoadRequestedNow();
}

void CNotificationManager::Render()
{
  if (m_pRenderData && m_pCurrent && m_eState != Idle)
    m_pRenderData->Render();
}

bool CNotificationManager::HitTest(const Vector2& point)
{
  // A pop-up on its way out or without a listener lets the press through.
  if ((m_eState != SlidingIn && m_eState != Shown) || !m_pCurrent || !m_pCurrent->listener)
    return false;
  const Vector2 local{point.x - m_fX, point.y - m_fY - m_fHUDOffset};
  if (!IsPointInQuad(local, m_tap))
    return false;
  m_pCurrent->listener->OnNotificationAction(m_pCurrent->value);
  return true;
}

void CNotificationManager::SetHUDOffset(float offset)
{
  // Placed at once, as Update doesn't move the pop-up while it rests.
  m_fHUDOffset = offset;
  Place();
}

void CNotificationManager::RemoveOfferNotifications()
{
  if (m_queue.empty())
    return;
  // The first node changes exactly when it is an offer itself.
  const bool firstGoes = m_queue.front().kind == Notification_Offer;
  m_queue.remove_if([](const SNotification& n) { return n.kind == Notification_Offer; });
  if (m_queue.empty())
    ReleaseResources();
  if (firstGoes) {
    // m_pCurrent may have pointed to a node that is now gone. The pop-up jumps to its hidden
    // height, and the next entry slides in from there.
    m_eState = Idle;
    m_pCurrent = nullptr;
    m_fY = m_fHiddenY;
  }
}

void CNotificationManager::NotifyLootBoxUnlocked() { MaybeShowLootboxNotification(m_pGameData); }

void CNotificationManager::LeaveOneSecondMore()
{
  if (m_eState != Shown || !m_pCurrent || m_pCurrent->showTime < 1)
    return;
  const float shown = float(m_pCurrent->showTime);
  // Sets the time left to one second, whether that shortens or lengthens it: with a show time of 5
  // the timer goes to 4.
  m_fShownTimer = std::clamp(shown - 1.0f, 0.0f, shown);
}

void CNotificationManager::Clear()
{
  ReleaseResources();
  m_pCurrent = nullptr;
  m_eState = Idle;
  m_queue.clear();
  m_fY = m_fHiddenY;
}

} // namespace Ovenfly
