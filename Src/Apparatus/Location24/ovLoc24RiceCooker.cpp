/*
 * Adds a glow, a shared colour and state sounds to the base cooker's pots. The output sprites glow
 * by place, and Update copies the glowing colour onto the item's visible sprites so pot and rice
 * change together. UpdatePlace reacts to a new stage with sound, while ResomeCooker restores
 * emitters and glow for a stage already reached, without a sound from this class. Taking an item
 * puts the glow out before the shared pot code moves it.
 */
#include "Src/Apparatus/Location24/ovLoc24RiceCooker.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

CLoc24RiceCooker::CLoc24RiceCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                                   Ulmara::CEventDispatcher* dispatcher)
    : CLoc24PotCooker(name, nameId, kind, gameData, dispatcher), m_pGlow(std::make_unique<CGlowHelper>())
{
}

CLoc24RiceCooker::~CLoc24RiceCooker() { m_pGlow->Clear(); }

bool CLoc24RiceCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // Sounds that name a state are kept from the base cooker, which is why AcquireResources has to
  // request them itself.
  if (object->GetTypeID() == L::OBJECT_SOUND && *GetPropertyApparatusState(object)) {
    m_vecStateSounds.push_back(object);
    return true;
  }
  // The sprite is only noted for the glow here and still goes on to the base cooker.
  if (object->GetTypeID() == L::OBJECT_LAYOUT2D && Is(GetPropertyApparatusPart(object), "Output")) {
    m_vecOutputSprites.push_back(object);
    m_pGlow->AddGlow(object);
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

IObject* CLoc24RiceCooker::FindStateSound(const char* state) const
{
  for (IObject* sound : m_vecStateSounds)
    if (Is(GetPropertyApparatusState(sound), state))
      return sound;
  return nullptr;
}

IObject* CLoc24RiceCooker::FindOutputSprite(int place) const
{
  // The match is by place alone; the upgrade level plays no part.
  for (IObject* sprite : m_vecOutputSprites)
    if (GetPropertyPlaceNR(sprite) == place)
      return sprite;
  return nullptr;
}

void CLoc24RiceCooker::PlayStateSound(const char* state)
{
  // Without a sound for the state the cast yields null and nothing plays.
  if (auto* sound = dynamic_cast<L::CSoundObject*>(FindStateSound(state)))
    m_pcGameData->GetSoundLoader()->PlaySoundObject(sound, nullptr, 0);
}

void CLoc24RiceCooker::Glow(int place, bool on)
{
  IObject* sprite = FindOutputSprite(place);
  if (!sprite)
    return;
  if (on)
    m_pGlow->StartGlow(sprite);
  else
    m_pGlow->StopGlow(sprite);
}

void CLoc24RiceCooker::RefreshStateParts(int place)
{
  for (SCookerStatePart& part : m_lStateParts) {
    if (GetPropertyPlaceNR(part.object) != place)
      continue;
    const char* state = GetPropertyApparatusState(part.object);
    // Parts in any other state keep the visibility they have.
    if (Is(state, "Active"))
      part.object->SetVisible(false);
    else if (Is(state, "Burning"))
      part.object->SetVisible(true);
  }
}

void CLoc24RiceCooker::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // Comes after the base refresh so that this choice of visible parts is the one that stays.
  for (int place = 1; place <= places; ++place)
    RefreshStateParts(place);
}

void CLoc24RiceCooker::ReleaseResources()
{
  ReleaseKeptParts(m_vecAcquiredObjects);
  CCooker::ReleaseResources();
}

void CLoc24RiceCooker::AcquireResources()
{
  for (IObject* sound : m_vecStateSounds)
    RequestKeptPart(sound, m_vecAcquiredObjects);
  CCooker::AcquireResources();
}

void CLoc24RiceCooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  m_pGlow->Update(dt);
  // The glow has to be advanced before this loop, or the rice would show the colour of the frame
  // before.
  for (CItemNode* node : m_lPlaceNodes) {
    // Cleared after the base update, so no pulse from there is left on the node beside the glow.
    node->m_fPulse = 0.0f;
    const IObject* sprite = FindOutputSprite(node->GetPlaceNumber());
    if (!sprite)
      continue;
    for (SItemObject* record : node->GetItemData().m_objects)
      if (record->visible && record->object->GetTypeID() == L::OBJECT_SPRITE2D)
        record->object->SetColor(sprite->GetColor());
  }
}

void CLoc24RiceCooker::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_pGlow->ResetAll();
}

void CLoc24RiceCooker::UpdatePlace(CItemNode* node, int stage)
{
  CCooker::UpdatePlace(node, stage);
  const int place = node->GetPlaceNumber();
  // Stage 2 is complete with this block. The other stages put the glow out, and of those only
  // stage 0 has a sound, so 1 and 3 are silent here.
  if (stage == 2) {
    RefreshStateParts(place);
    Glow(place, true);
    PlayStateSound("Burning");
    return;
  }
  Glow(place, false);
  if (stage == 0)
    PlayStateSound("Active");
}

void CLoc24RiceCooker::ResomeCooker(int place)
{
  // A returned value means that the place could not be resumed, and it is reported as the elapsed
  // time that did not fit.
  if (const std::optional<float> unfit = ResumeStateParts(place, false))
    ZARN_FATAL("ResomeCooker failed fActivateTimeElap: %f", double(*unfit));
  CItemNode* node = FindPlaceNode(place);
  const int stage = node ? node->GetItemData().m_iCookStage : 0;
  // Stages 0 and 2 restart the active emitters and stage 3 the place's own; stage 1 starts
  // neither.
  if (stage == 0 || stage == 2 || !node)
    StartActiveEmitters(place, false);
  else if (stage == 3)
    StartPlaceEmitters(place);
  if (stage == 2)
    Glow(place, true);
}

void CLoc24RiceCooker::TakeItem(CItemNode* place)
{
  // The glow belongs to the place's sprite and does not travel with the item.
  Glow(place->GetPlaceNumber(), false);
  TakeStageItem(place);
}

} // namespace Ovenfly
