/*
 * Keeps a 4 by 4 table of Spine drinks and works on the one that CurrentDrink picks from the
 * upgrade levels of the owner and its base ingredient. StartFill poses that drink at the start of
 * "Fill" and pauses it; BeforeSpawnerWorkEnds lets it run near the end of the work. When the
 * levels select no drink, the drink steps are skipped.
 */
#include "Src/Nodes/ovLoc32GingerAleNode.h"

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

L::CSpineAnimObject* CLoc32GingerAleNode::CurrentDrink() const
{
  if (!m_pOwner)
    return nullptr;
  const int apparatus = m_pOwner->GetUpgradeLevel();
  const int ingredient = m_pOwner->m_pcBaseIngredient ? m_pOwner->m_pcBaseIngredient->GetUpgradeLevel() : 0;
  if (apparatus < 0 || apparatus >= kLevels || ingredient < 0 || ingredient >= kLevels)
    return nullptr;
  // Ingredient level 2 on apparatus level 1 reads slot 2 + 4 * 1 = 6. AddDrinkObject must file by
  // the same formula; an unfilled slot gives null.
  return m_drinks[ingredient + kLevels * apparatus];
}

void CLoc32GingerAleNode::Update(const Vector2& pointer, float dt)
{
  if (!m_bShown || !m_bActive || !m_bEnabled || !m_pOwner)
    return;
  if (L::CSpineAnimObject* drink = CurrentDrink())
    drink->Tick(dt);
  const int state = m_pItemData->m_eNodeState;
  if (state < 0 || state >= kItemNodeStateCount)
    ZARN_FATAL("BAD EItemNodeState");
  UpdateOnSpawner(pointer, dt);
}

void CLoc32GingerAleNode::BeforeSpawnerWorkEnds(float duration)
{
  L::CSpineAnimObject* drink = CurrentDrink();
  // The pause also marks a fill that is still due, so it starts only once. With a duration of 5 s
  // and a lead of 1 s it starts when the work timer reaches 4 s.
  if (!drink || !drink->m_bPaused || duration - m_fWorkTimer > m_fFillLeadTime)
    return;
  drink->m_bPaused = false;
  if (Ulmara::CSpineAnimation* animation = drink->GetAnimation())
    animation->SetAnimation("Fill", false, 0);
}

void CLoc32GingerAleNode::AddDrinkObject(L::IObject* object)
{
  const int ingredient = GetPropertyIngredientUpgrade(object);
  const int apparatus = GetPropertyApparatusUpgrade(object);
  auto* drink = dynamic_cast<L::CSpineAnimObject*>(object);
  if (!drink || ingredient < 0 || ingredient >= kLevels || apparatus < 0 || apparatus >= kLevels) {
    Platform::System::LogTagged("Apparatus", "%s: drink of levels %d/%d left out", GetName().c_str(), ingredient,
                                apparatus);
    return;
  }
  m_drinks[ingredient + kLevels * apparatus] = drink;
}

void CLoc32GingerAleNode::AcquireResources()
{
  if (L::CSpineAnimObject* drink = CurrentDrink())
    RequestObjectResource(drink);
}

// Looks the drink up by the current levels, so call it before a level changes, or the drink
// requested earlier is not the one released.
void CLoc32GingerAleNode::ReleaseResources()
{
  if (L::CSpineAnimObject* drink = CurrentDrink())
    ReleaseObjectResource(drink, true, false);
}

void CLoc32GingerAleNode::PlayDrinkAnimation(const char* name, bool loop)
{
  L::CSpineAnimObject* drink = CurrentDrink();
  if (!drink)
    return;
  drink->SetVisible(true);
  if (Ulmara::CSpineAnimation* animation = drink->GetAnimation()) {
    animation->SetAnimation(name, loop, 0);
    animation->Update(0.0f);
  }
}

void CLoc32GingerAleNode::StartFill()
{
  L::CSpineAnimObject* drink = CurrentDrink();
  if (!drink)
    return;
  drink->SetVisible(true);
  if (Ulmara::CSpineAnimation* animation = drink->GetAnimation()) {
    animation->SetAnimation("Fill", false, 0);
    animation->SetTrackTime(0, 0.0f);
    animation->Update(0.0f);
  }
  // BeforeSpawnerWorkEnds acts only on a paused drink, so without this the fill would not be
  // started there.
  drink->m_bPaused = true;
}

void CLoc32GingerAleNode::SetDrinkVisible(bool visible)
{
  if (L::CSpineAnimObject* drink = CurrentDrink())
    drink->SetVisible(visible);
}

void CLoc32GingerAleNode::BindDrinkBounds()
{
  if (L::CSpineAnimObject* drink = CurrentDrink())
    SetBounds(drink);
}

} // namespace Ovenfly
