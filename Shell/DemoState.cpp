/*
 * Shows a short scene of one sound, one run of sparks, a layout and a tile, then asks the
 * application for the next state. DeclareResources names the group to load, OnEnter looks the
 * resources up and adds the nodes to the scene, Update counts the sparks' time down and Draw
 * renders what OnEnter found. A resource that is missing leaves a null pointer or an empty handle,
 * and the later steps pass over it. OnLeave undoes OnEnter, so the emitter, effect and layout
 * pointers hold only between the two.
 */
#include "Shell/DemoState.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulPhrase.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Game/ovGameData.h"

#include <cstdio>

namespace {

constexpr const char* kGroup = "Startup";
constexpr const char* kList = "Configs/StartupResources.res";

// Null when there is no manager, no resource of that name, one of another type than T, or one that
// has not finished loading. Casting a null pointer gives null again, so the last test covers the
// first three cases.
template <typename T>
T* Find(const char* name)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  auto* resource = dynamic_cast<T*>(manager ? manager->FindResource(name) : nullptr);
  return resource && resource->IsLoaded() ? resource : nullptr;
}

} // namespace

CDemoState::CDemoState(Ulmara::CApplication* application, Ulmara::CAppConfig* config)
  : IApplicationState(application, config)
{
  AddModule(Ulmara::ModuleId::Asset);
  AddModule(Ulmara::ModuleId::Sound);
  AddModule(Ulmara::ModuleId::Render);
}

void CDemoState::DeclareResources(const char*)
{
  // The list is read once the start-up script has set the root path.
  if (!m_bListAdded) {
    Ulmara::CResourceManager::GetInstance()->AddResourceList(kList, kGroup);
    m_bListAdded = true;
  }
  SetGroup(kGroup, LoadDuringSwitch);
}

void CDemoState::OnEnter()
{
  // The state can be entered again: a flag left from the last visit would make Update return early
  // and never ask for the next state.
  m_bDone = false;
  // Standing in for a restaurant map, it finishes the game's set-up as a
  // map does when first entered.
  if (Ovenfly::g_pGameData && !Ovenfly::g_pGameData->IsInitialised())
    Ovenfly::g_pGameData->Init();
  if (auto* texts = Find<Ulmara::CResourceDictionary>("Dictionary:Startup")) {
    const Ulmara::CPhrase* welcome = texts->GetDictionary()->FindPhrase("STARTUP_WELCOME");
    const char* text = welcome ? welcome->GetCurrentText() : nullptr;
    std::printf("%s\n", text ? text : "");
    std::fflush(stdout);
  }
  // Emptied first, so that a visit without the sound does not wait for or stop the handle of an
  // earlier one.
  m_sound = Ulmara::SSoundHandle{};
  auto* sound = Find<Ulmara::CResourceSound>("Sound:Startup");
  if (sound && Ulmara::g_pSoundModule)
    m_sound = Ulmara::g_pSoundModule->Play(sound->GetData(), -1, 1.0f, -1.0f, 1.0f);

  // The sparks rise from below the centre for one run of their emitter.
  auto* effect = Find<Ulmara::CResourceEffect>("Effect:Startup");
  m_pEffect = effect ? effect->GetEffectFile() : nullptr;
  m_pEmitter = m_pEffect ? m_pEffect->GetEmitter("Sparks", true) : nullptr;
  // Without an emitter the time stays at zero and only the sound holds the state.
  m_fEffectTimeLeft = 0.0f;
  if (m_pEmitter) {
    m_pEmitter->SetPosition(Zarn::V2{0.0f, -0.6f}, false);
    m_pEmitter->Play();
    m_fEffectTimeLeft = m_pEmitter->GetDuration();
  }
  // The layout draws under the sparks, through the same node.
  auto* layout = Find<Ulmara::CResourceLayout2D>("Layout2D:Startup");
  m_pLayout = layout ? layout->GetLayout() : nullptr;
  // One node serves both, so either is reason enough to add it; Draw tests each by itself.
  if ((m_pEmitter || m_pLayout) && Ulmara::g_pRenderModule)
    Ulmara::g_pRenderModule->GetSceneManager().AddNode(Ulmara::CSceneManager::kDefaultLayer, &m_effectNode, 1);

  // The tile sits well up and left of the sparks, its quarters kept sharp;
  // the default texture coordinates suit a BMP's bottom-up rows.
  auto* tile = Find<Ulmara::CResourceTexture>("Texture:System.Textures.DemoTile");
  if (tile && Ulmara::g_pRenderModule) {
    m_tile.m_data.SetTexture(tile);
    m_tile.m_data.m_fWidth = m_tile.m_data.m_fHeight = 0.4f;
    m_tile.m_fX = -1.2f;
    m_tile.m_fY = 0.6f;
    m_tile.m_bLinearFilter = false;
    Ulmara::g_pRenderModule->GetSceneManager().AddNode(Ulmara::CSceneManager::kDefaultLayer, &m_tile, 1);
  }
}

void CDemoState::OnLeave()
{
  if (Ulmara::g_pSoundModule)
    Ulmara::g_pSoundModule->Stop(m_sound);
  // The nodes leave the scene before the emitter is released, so that no later drawing reaches
  // Draw with an emitter that is gone.
  if (Ulmara::g_pRenderModule) {
    Ulmara::g_pRenderModule->GetSceneManager().RemoveNode(&m_effectNode);
    Ulmara::g_pRenderModule->GetSceneManager().RemoveNode(&m_tile);
  }
  // An emitter is only ever taken from m_pEffect, so a set emitter means a set effect file.
  if (m_pEmitter)
    m_pEffect->ReleaseEmitter(m_pEmitter, true);
  m_pEmitter = nullptr;
  m_pEffect = nullptr;
  m_pLayout = nullptr;
}

void CDemoState::Draw()
{
  if (m_pLayout)
    Ulmara::CLayout2DRenderer(m_pLayout).Render();
  if (m_pEmitter)
    m_pEmitter->Render();
}

void CDemoState::Update(float delta)
{
  if (m_pEmitter) {
    m_pEmitter->Update(delta);
    m_fEffectTimeLeft -= delta;
  }
  // Both waits must be over. With a duration of 2.0 and steps of 0.5, the fourth update reaches 0
  // and moves on if the sound has ended; a longer sound holds the state until it stops.
  if (m_bDone || m_fEffectTimeLeft > 0.0f ||
      (Ulmara::g_pSoundModule && Ulmara::g_pSoundModule->IsPlaying(m_sound)))
    return;
  // Set before the event goes out, so that updates arriving before the switch do not send a second
  // one.
  m_bDone = true;
  m_pApplication->OnEvent(Ulmara::CApplicationEvent(Ulmara::CApplicationEvent::NextState));
}
