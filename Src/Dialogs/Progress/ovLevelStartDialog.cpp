/*
 * Shows an animated title card before a level and posts the event that starts it. Building tags
 * the layout's root objects by role, then keeps pointers to the matching groups and text elements
 * of the render list. A Spine animation, itself undrawn, gives a pose per named slot, which is
 * copied onto those parts after each animation step. Showing refills the texts and rewinds the
 * animation; updating first waits out the intro delay, then plays it to its end. The pointers lead
 * into the layout or the render list, so they are dropped and found again whenever these change.
 */
#include "Src/Dialogs/Progress/ovLevelStartDialog.h"

#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/TextObject/ovCombinedText.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

bool IsPart(const IObject* object, const char* part)
{
  return std::string(GetPropertyUILevelStartScreenPart(object)) == part;
}

// Called after a text's content, position or scale has changed, so that geometry laid out for the
// old state is not drawn again. Objects of other kinds are left alone.
void DropCachedText(IObject* object)
{
  if (auto* text = dynamic_cast<L::CTextObject*>(object))
    text->SetCachedGeometry(nullptr);
}

// The phrase behind the text's source: its own, or the phrase part of the
// combined text an earlier showing put there.
L::CPhraseText* LevelStartDialogPhraseOf(IObject* object)
{
  // Casting a null pointer gives null, so a null object, a non-text object or a text without a
  // source all end in a null result.
  auto* text = dynamic_cast<L::CTextObject*>(object);
  L::ITextSource* source = text ? text->GetTextSource() : nullptr;
  if (auto* combined = dynamic_cast<CCombinedText*>(source))
    return combined->GetPhrase();
  return dynamic_cast<L::CPhraseText*>(source);
}

void MarkSpritesDirty(CRenderDataArray* group)
{
  // The group is null when the layout has no such part.
  if (!group)
    return;
  for (auto* node = group->m_children.head; node; node = node->next)
    if (auto* sprites = dynamic_cast<CSpriteDataArray*>(node->payload))
      sprites->MarkElementsDirty();
}

} // namespace

CLevelStartDialog::CLevelStartDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::LevelStart, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

// The call names its class because virtual calls in a destructor do not reach further than this
// class anyway.
CLevelStartDialog::~CLevelStartDialog() { CLevelStartDialog::Clear(); }

Ulmara::CSpineAnimation* CLevelStartDialog::Animation() const
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(m_pSpineObject);
  return spine ? spine->GetAnimation() : nullptr;
}

bool CLevelStartDialog::ClaimLayoutObject(IObject*, CRenderDataArray*, int, int flags, int)
{
  // The animation only carries the other parts; nothing draws it.
  return (flags & SpinePart) != 0;
}

void CLevelStartDialog::PrepareContainer(std::vector<SObjectTags>& records, L::CLayout2D* layout, IObject* parent)
{
  // Only the root's objects have roles; nested layouts draw as they stand.
  if (parent || !layout)
    return;
  // The records run parallel to the root's children: record i describes child i, and the shorter
  // of the two lists ends the loop.
  const std::vector<IObject*>& objects = layout->GetRoot()->GetChildren();
  for (size_t i = 0; i < objects.size() && i < records.size(); ++i) {
    IObject* object = objects[i];
    int tag = 0;
    switch (object->GetTypeID()) {
    case L::OBJECT_LAYOUT2D:
    case L::OBJECT_CONTAINER:
      tag = IsPart(object, "Frame") ? FrameGroup : IsPart(object, "Coins") ? CoinGroup : 0;
      break;
    case L::OBJECT_TEXT:
      if (IsPart(object, "Level_Name")) {
        tag = Title;
        // The dialog can be built again over the same layout, so the phrase may already sit inside
        // a combined text. A fresh phrase is made from its dictionary and ID before SetTextSource
        // replaces the source it was read from.
        if (L::CPhraseText* phrase = LevelStartDialogPhraseOf(object)) {
          auto* combined = new CCombinedText(new L::CPhraseText(phrase->GetDictionary(), phrase->GetPhraseID()));
          combined->SetMode(CCombinedText::MODE_PLAIN);
          static_cast<L::CTextObject*>(object)->SetTextSource(combined);
          m_pTitleSource = combined;
        } else {
          Platform::System::LogTagged("LevelStart", "The title has no phrase to put the level number into");
        }
      } else if (IsPart(object, "Level_Target")) {
        tag = CoinGoal;
        m_pCoinGoalText = object;
      } else if (IsPart(object, "Your_Goal")) {
        tag = GoalCaption;
      }
      if (tag)
        DropCachedText(object);
      break;
    case L::OBJECT_SPINEANIM:
      tag = SpinePart;
      m_pSpineObject = object;
      // Needs m_pSpineObject from the line above, as Animation() looks the animation up through
      // it.
      RewindAnimation();
      break;
    default:
      break;
    }
    // Objects without a role are recorded too, with tag 0, which matches none of the part bits.
    records[i] = {0, tag, -1};
  }
}

void CLevelStartDialog::RewindAnimation()
{
  Ulmara::CSpineAnimation* animation = Animation();
  if (!animation)
    return;
  animation->ClearAnimation();
  animation->SetAnimation(kAnimationName, false, 0);
  // A step of zero applies the first frame's pose without moving time on.
  animation->Update(0.0f);
}

bool CLevelStartDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // A second build must not leave pointers to elements of the previous render list, so list and
  // pointers are emptied first.
  ForgetParts();
  BuildContainerRenderData(&m_renderList, layout, nullptr);
  for (auto* node = m_renderList.m_children.head; node; node = node->next) {
    CRenderDataArray* array = node->payload;
    if (auto* texts = dynamic_cast<CTextDataArray*>(array)) {
      for (int i = 0; i < texts->m_iCount; ++i) {
        // One text array can hold several elements, so the role is read from each element's flags
        // and not from the array.
        STextElement* element = texts->GetElement(i);
        if (element->flags & Title)
          m_pTitleElement = element;
        if (element->flags & CoinGoal)
          m_pCoinGoalElement = element;
        if (element->flags & GoalCaption)
          m_pGoalCaptionElement = element;
      }
    } else if (array->m_iObjectKind == L::OBJECT_LAYOUT2D) {
      if (array->m_iFlags & FrameGroup)
        m_pFrameGroup = array;
      if (array->m_iFlags & CoinGroup)
        m_pCoinGroup = array;
    }
  }
  return true;
}

void CLevelStartDialog::OnShow()
{
  // The same dialog object can be shown again, so the delay, the drawing flag and the one-time
  // fallback all start over.
  m_fElapsed = 0.0f;
  m_bStarted = false;
  m_bFallbackPosted = false;
  if (!m_pOwner)
    return;
  if (m_pTitleSource) {
    L::CPhraseText* phrase = m_pTitleSource->GetPhrase();
    // The phrase comes from content: only its one number is filled in.
    const std::string title = FormatNumbers(phrase ? phrase->GetText() : nullptr, {m_pOwner->GetCurrentLevelNr()});
    m_pTitleSource->SetText(title.c_str());
    if (m_pTitleElement)
      DropCachedText(m_pTitleElement->object);
  }
  ILocationData* location = m_pOwner->GetLocationData();
  const SLevelState* level = location ? location->GetLevelState() : nullptr;
  // The goal is the level's lowest target as plain digits: a TargetLow of 150 reads "150". Without
  // level data the text keeps what it had.
  if (m_pCoinGoalText && level)
    SetPlainText(m_pCoinGoalText, std::to_string(level->TargetLow).c_str());
  if (auto* hud = dynamic_cast<CHUD*>(m_pOwner->GetHUD()))
    hud->OnDialogShown(EDialogID::LevelStart);
  // Without this, a repeated showing would find the animation already at its end and complete at
  // once.
  RewindAnimation();
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Level_Starts, 0);
  MarkSpritesDirty(m_pFrameGroup);
  MarkSpritesDirty(m_pCoinGroup);
}

void CLevelStartDialog::Update(float dt)
{
  // The step that crosses the limit still returns. With steps of 0.1 s and a delay of 0.65 s, the
  // seventh call brings the sum to 0.7 and the eighth is the first to play.
  if (m_fElapsed < m_fIntroDelay) {
    m_fElapsed += dt;
    return;
  }
  Ulmara::CSpineAnimation* animation = Animation();
  if (!animation) {
    // Nothing would ever end, and the level would wait for ever.
    if (!m_bFallbackPosted) {
      m_bFallbackPosted = true;
      Platform::System::LogTagged("LevelStart", "No animation: the level starts after the intro delay");
      PostStart();
    }
    return;
  }
  // Drawing is allowed in the same call that first places the parts, so they do not appear at
  // their layout positions beforehand.
  m_bStarted = true;
  animation->Update(dt);
  PlaceParts();
  if (animation->IsComplete(0) && m_pOwner) {
    // Cleared before the event goes out, so a handler run from within Send already sees no pending
    // pause.
    m_pOwner->m_bPausePending = false;
    PostStart();
    m_pOwner->GetSoundLoader()->SetGameSoundsHeld(false);
  }
}

void CLevelStartDialog::PostStart()
{
  // The owner's dispatcher takes precedence; the dialog's own one serves only when there is no
  // owner. With neither, nothing is sent.
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->Send(int(EUserEventType::StartLevel), nullptr);
}

void CLevelStartDialog::PlaceParts()
{
  // Not checked for null here: Update, the one caller, has already returned if there is no
  // animation.
  Ulmara::CSpineAnimation* animation = Animation();
  struct SSlotPose {
    float angle = 0.0f;
    Vector2 position, scale;
  };
  const auto pose = [animation](const char* name, SSlotPose& out) {
    const Platform::Spine::Slot* slot = animation->FindSlot(name);
    if (!slot)
      return false;
    Vector2 size;
    Ulmara::RGBA colour;
    animation->GetSlotGeometry(*slot, out.angle, out.position, out.scale, size, colour);
    return true;
  };
  // These are the animation's slot names, which differ from the layout's part names: the coin
  // group is "Coins" in the layout but "COINS" here.
  const std::pair<CRenderDataArray*, const char*> groups[] = {{m_pFrameGroup, "Frame"}, {m_pCoinGroup, "COINS"}};
  for (const auto& [group, slotName] : groups) {
    SSlotPose at;
    // A part or slot that is missing is passed over, and the remaining parts still follow the
    // animation.
    if (!group || !pose(slotName, at))
      continue;
    // The transform brings only the position. Scale and angle are set after it, and the vertices
    // are prepared last so that they use all three.
    group->SetTransform({at.position.x, at.position.y, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    group->SetScale(at.scale);
    // The sign is turned between slot and group: a slot angle of 30 becomes -30. The texts below
    // do the same.
    group->SetAngle(-at.angle);
    group->PrepareVertices();
  }
  const std::pair<STextElement*, const char*> texts[] = {
      {m_pTitleElement, "LEVEL"}, {m_pGoalCaptionElement, "YOUR_GOAL"}, {m_pCoinGoalElement, "POINTS"}};
  for (const auto& [element, slotName] : texts) {
    SSlotPose at;
    if (!element || !pose(slotName, at))
      continue;
    PlaceLayoutObject(element->object, at.position);
    element->angle = -at.angle;
    // The scale travels through this global, so it must be set for each element directly before
    // ApplySharedScale.
    g_sharedTextScale = at.scale;
    STextElement::ApplySharedScale(*element);
    DropCachedText(element->object);
  }
}

void CLevelStartDialog::Render()
{
  // Nothing is drawn during the intro delay, nor when there is no animation, because only a
  // playing animation sets the flag.
  if (m_bStarted)
    m_renderList.Render();
}

void CLevelStartDialog::OnClosed()
{
  auto* hud = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  if (!hud)
    return;
  // The screen mode is restored even when the buttons are locked; the lock only holds back the
  // button changes below.
  hud->SetScreenMode(m_pOwner->m_iCurrentAppStateKind, false);
  if (hud->AreButtonsLocked())
    return;
  if (CButtonNode* menu = hud->GetButton(ButtonMenu))
    menu->SetState(Available);
  // Disabled with its badge hidden on a map; else available with its count.
  hud->SetTaskButtonEnabled(true, false);
}

void CLevelStartDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_bStarted = false;
  ForgetParts();
  // The references into the layout are reset here and not in ForgetParts, which drops only what
  // points into the render list.
  m_pCoinGoalText = nullptr;
  m_pTitleSource = nullptr;
  m_pSpineObject = nullptr;
}

void CLevelStartDialog::ForgetParts()
{
  m_renderList.Clear();
  m_pFrameGroup = m_pCoinGroup = nullptr;
  m_pTitleElement = m_pGoalCaptionElement = m_pCoinGoalElement = nullptr;
}

} // namespace Ovenfly
