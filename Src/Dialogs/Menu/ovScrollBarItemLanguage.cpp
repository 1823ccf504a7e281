#include "Src/Dialogs/Menu/ovScrollBarItemLanguage.h"

#include <cmath>
#include <utility>

#include "Framework/Core/Application/ulEnvController.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/Kit/ovTickEffect.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLanguageTexts.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {

namespace {

constexpr float kTickHoldShare = 0.9f;

} // namespace

CLangSelectionScrollBarItem::~CLangSelectionScrollBarItem()
{
  DeleteArrays(m_elements);
  delete m_pSelectedImage;
  delete m_pIdleImage;
}

bool CLangSelectionScrollBarItem::Contains(const Vector2& point) const
{
  return std::fabs(point.x - m_centre.x) <= m_half.x && std::fabs(point.y - m_centre.y) <= m_half.y;
}

void CLangSelectionScrollBarItem::MoveBy(float dy)
{
  m_centre.y += dy;
  ForEachArray(m_elements, [dy](CRenderDataArray* array) { array->MoveBy({0.0f, dy}); });
  for (CRenderDataArray* image : {m_pSelectedImage, m_pIdleImage})
    if (image)
      image->MoveBy({0.0f, dy});
}

CScrollBarItemLanguage::CScrollBarItemLanguage(const std::string& nameId, const std::string& code, int language,
                                               int state, const Vector2& half, CGameData* gameData)
  : m_iState(state), m_iLanguage(language), m_sCode(code), m_sNameId(nameId), m_pGameData(gameData)
{
  m_half = half;
  RefreshName();
}

CScrollBarItemLanguage::~CScrollBarItemLanguage() = default;

void CScrollBarItemLanguage::RefreshName()
{
  const char* tag = Ulmara::GetLanguageTag(Zarn::g_CurrentLanguage);
  m_sName = LanguageNameIn(m_sNameId.c_str(), tag ? tag : "en");
}

void CScrollBarItemLanguage::SetTick(IObject* effect)
{
  m_pTickObject = effect;
  m_pTick = std::make_unique<CTickEffect>(effect);
}

void CScrollBarItemLanguage::SetImage(CRenderDataArray* image, bool idleLook)
{
  CRenderDataArray*& slot = idleLook ? m_pIdleImage : m_pSelectedImage;
  delete slot;
  slot = image;
}

void CScrollBarItemLanguage::Render()
{
  const bool hasImage = m_pSelectedImage || m_pIdleImage;
  ForEachArray(m_elements, [&](CRenderDataArray* array) {
    if (array->m_iId != m_iState)
      return;
    if (array->m_iFlags & kNameFlag) {
      auto* texts = dynamic_cast<CTextDataArray*>(array);
      STextElement* element = texts ? texts->GetElement(0) : nullptr;
      if (hasImage || !element)
        return;
      STextElement::SetText(*element, m_sName.c_str());
    }
    array->Render();
  });
  if (m_pTick && !m_pTick->IsStopped())
    m_pTick->RenderMoved({0.0f, m_centre.y - kTickDrop});
  if (CRenderDataArray* image = m_iState == Selected ? m_pSelectedImage : m_pIdleImage)
    image->Render();
}

void CScrollBarItemLanguage::Update(float dt)
{
  if (!m_pTick || m_pTick->IsFrozen())
    return;
  m_pTick->Advance(dt);
  m_fTickTime += dt;
  if (m_pTick->IsPlaying() && m_fTickTime > kTickHoldShare * m_pTick->GetDuration())
    m_pTick->Freeze();
}

bool CScrollBarItemLanguage::OnPointerDown(const Vector2& point)
{
  if (!Contains(point))
    return false;
  m_bPressed = true;
  return true;
}

bool CScrollBarItemLanguage::OnPointerUp(const Vector2& point)
{
  const bool ends = m_bPressed && Contains(point) && m_iState != Selected;
  m_bPressed = false;
  return ends;
}

void CScrollBarItemLanguage::Select()
{
  m_iState = Selected;
  if (m_pTick)
    m_pTick->Play();
  m_fTickTime = 0.0f;
  if (!m_pGameData)
    return;
  if (SSaveData* save = m_pGameData->GetSaveData()) {
    save->language = m_iLanguage;
    save->languageChosen = 1;
    m_pGameData->SetSaveDirty();
  }
  SelectLanguageFont(m_iLanguage);
  if (Ulmara::CEnvController* env = m_pGameData->GetEnvController())
    env->SetLanguage(Ulmara::GetLanguageTag(m_iLanguage));
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher())
    dispatcher->Send(int(EUserEventType::LanguageChanged), nullptr);
  if (IServerManager* server = m_pGameData->GetServerManager())
    server->SetLanguage(m_iLanguage);
  m_pGameData->GetSoundLoader()->PlayUISound(Sound_Language_Changed, 0);
}

void CScrollBarItemLanguage::Deselect()
{
  m_iState = Idle;
  // The tick's particles die out.
  if (m_pTick && (m_pTick->IsPlaying() || m_pTick->IsFrozen()))
    m_pTick->Stop();
}

void CScrollBarItemLanguage::ShowTickAtOnce()
{
  if (m_pTick)
    m_pTick->ShowFinished(m_pTick->GetDuration());
}

void CScrollBarItemLanguage::Swap(CScrollBarItemLanguage& other)
{
  const float dy = other.m_centre.y - m_centre.y;
  for (CRenderDataArray* image : {m_pSelectedImage, m_pIdleImage})
    if (image)
      image->MoveBy({0.0f, dy});
  for (CRenderDataArray* image : {other.m_pSelectedImage, other.m_pIdleImage})
    if (image)
      image->MoveBy({0.0f, -dy});
  std::swap(m_pSelectedImage, other.m_pSelectedImage);
  std::swap(m_pIdleImage, other.m_pIdleImage);
  std::swap(m_sName, other.m_sName);
  std::swap(m_sCode, other.m_sCode);
  std::swap(m_sNameId, other.m_sNameId);
  std::swap(m_iLanguage, other.m_iLanguage);
  std::swap(m_iState, other.m_iState);
  std::swap(m_pTick, other.m_pTick);
  std::swap(m_fTickTime, other.m_fTickTime);
}

} // namespace Ovenfly
