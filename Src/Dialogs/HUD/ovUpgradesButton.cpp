/*
 * Builds an upgrade row from its layout objects and runs its tick effect. AddLayoutObject sorts
 * each object into the state blocks of its set, widens the hit box around Available sprites and
 * acquires the tick's emitter. The box uses the button's position and scale at that moment, so
 * both must be set before objects are added. Update advances the emitter and calls PlayTick when a
 * requested tick finds it stopped; the destructor hands the emitter back to its file.
 */
#include "Src/Dialogs/HUD/ovUpgradesButton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

using Ulmara::MagicParticles::CEmitter;

int UpgradesButtonPart(const char* name)
{
  static const struct {
    const char* name;
    int part;
  } kParts[] = {{"Effect_Tick", Effect_Tick},           {"Sprite_StarYellow", Sprite_StarYellow},
                {"Sprite_StarGrey", Sprite_StarGrey},   {"Sprite_DiscountIcon", Sprite_DiscountIcon},
                {"Sprite_NewListed", Sprite_NewListed}, {"Text_New", Text_New},
                {"Sprite_StarSpecial", Sprite_StarSpecial}};
  // A null name matches no entry and ends as 0, like an unknown one.
  for (const auto& entry : kParts)
    if (name && std::strcmp(name, entry.name) == 0)
      return entry.part;
  return 0;
}

namespace {

// Turns a missing property into an empty string, so callers can compare without a null check.
const char* PartName(const IObject* object)
{
  const char* name = object->GetStringPropertyValue("UI_UpgradesButton_Part");
  return name ? name : "";
}

} // namespace

CUpgradesButton::CUpgradesButton() : CButtonNode("UpgradesButton") { m_iPressMode = 2; }

CUpgradesButton::~CUpgradesButton()
{
  if (m_pTickFile)
    m_pTickFile->ReleaseEmitter(m_pTick, true);
}

bool CUpgradesButton::HitTest(const Vector2& point)
{
  return point.x >= m_fHitMinX && point.x <= m_fHitMaxX && point.y >= m_fHitMinY && point.y <= m_fHitMaxY;
}

void CUpgradesButton::AddLayoutObject(IObject* object)
{
  SButtonSet& set = SetOf(GetPropertyUISetID(object));
  SStateBlock& available = set.blocks[0];
  SStateBlock& pressed = set.blocks[1];
  SStateBlock& disabled = set.blocks[2];
  SStateBlock& mouseOver = set.blocks[3];
  switch (StateBit(GetPropertyUIState(object))) {
  case Available:
    available.objects.PushBack(object);
    if (object->GetTypeID() == Ulmara::Layout::OBJECT_SPRITE2D) {
      const Vector2 at = object->GetPosition(), size = object->GetSize();
      // With position 100, scale 2, an offset of 10 and a width of 40, the centre is 120 and the
      // half width 40, so the box covers 80 to 160. fabs keeps the extents positive when the scale
      // mirrors the button.
      const float x = m_position.x + m_scale.x * at.x, y = m_position.y + m_scale.y * at.y;
      const float w = std::fabs(m_scale.x * size.x / 2), h = std::fabs(m_scale.y * size.y / 2);
      m_fHitMinX = std::min(m_fHitMinX, x - w);
      m_fHitMaxX = std::max(m_fHitMaxX, x + w);
      m_fHitMinY = std::min(m_fHitMinY, y - h);
      m_fHitMaxY = std::max(m_fHitMaxY, y + h);
    }
    return;
  case Pressed:
    pressed.objects.PushBack(object);
    return;
  case Disabled:
    disabled.objects.PushBack(object);
    return;
  case MouseOver:
    mouseOver.objects.PushBack(object);
    return;
  default:
    break;
  }
  // Objects without one of the four states are placed by part name. The grey star also shows while
  // disabled, the other parts only in Available and MouseOver; an object with no known part is
  // dropped.
  const int part = UpgradesButtonPart(PartName(object));
  if (part == Sprite_StarGrey) {
    available.objects.PushBack(object);
    mouseOver.objects.PushBack(object);
    disabled.objects.PushBack(object);
    return;
  }
  if (part == 0)
    return;
  // Only the first tick object acquires an emitter, so there is just one to release.
  if (part == Effect_Tick && !m_pTick) {
    m_pTick = AcquireEffectEmitter(object, m_pTickFile);
    // The library reports milliseconds; the duration is kept in seconds, as Update expects.
    m_fTickDuration = m_pTick ? float(Platform::Particles::Magic_GetDuration(m_pTick->m_iHandle) / 1000.0) : 0.0f;
  }
  available.objects.PushBack(object);
  mouseOver.objects.PushBack(object);
}

void CUpgradesButton::CollectElements(IObject* object, const Vector2& position, const Vector2& scale,
                                      std::vector<SRenderElement>& list, int stateBit, int setId)
{
  switch (object->GetTypeID()) {
  case Ulmara::Layout::OBJECT_SPRITE2D:
  case Ulmara::Layout::OBJECT_TEXT:
  case Ulmara::Layout::OBJECT_EFFECT:
    // Carries the part flag and place number along, so that single elements can be told apart
    // later. Other object types are left to the base class.
    list.push_back({object, position.x, position.y, scale.x, scale.y, stateBit,
                    UpgradesButtonPart(PartName(object)), GetPropertyPlaceNR(object)});
    return;
  default:
    CButtonNode::CollectElements(object, position, scale, list, stateBit, setId);
  }
}

void CUpgradesButton::Update(float seconds)
{
  if (!m_pTick)
    return;
  m_pTick->Update(seconds);
  // A request made while the emitter is still busy waits here until it has stopped.
  if (m_bTickRequested && m_pTick->m_iState == CEmitter::kStopped)
    PlayTick();
}

void CUpgradesButton::PlayTick()
{
  if (m_pTick) {
    // Clears the interruption of an emitter that was winding down, before it is played from the
    // start again.
    if (m_pTick->m_iState == CEmitter::kStopping)
      Platform::Particles::Magic_SetInterrupt(m_pTick->m_iHandle, false);
    Platform::Particles::Magic_EmitterToInterval1(m_pTick->m_iHandle);
    m_pTick->m_iState = CEmitter::kPlaying;
    // Ten steps of 9 % each reach 90 % of the length: a 2 second tick advances by 0.18 ten times,
    // to 1.8 seconds.
    for (int i = 0; i < 10; ++i)
      m_pTick->Update(m_fTickDuration * 0.9f * 0.1f);
    // Pausing holds the picture there. An emitter that left the playing state during the steps
    // keeps its new state.
    if (m_pTick->m_iState == CEmitter::kPlaying)
      m_pTick->m_iState = CEmitter::kPaused;
  }
  // Dropping the request stops Update from replaying the tick; both flags change even without an
  // emitter.
  m_bTickRequested = false;
  m_bTickShown = true;
}

} // namespace Ovenfly
