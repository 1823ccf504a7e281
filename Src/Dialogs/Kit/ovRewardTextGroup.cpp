/*
 * Shows and hides a set of layout texts as one and fades them in through a named fade group of the
 * glow helper. Adding a text hides it, clears its alpha and registers it under that name; showing
 * clears the alpha again and starts the fade. The texts are held as raw pointers, so they must
 * outlive their use here.
 */
#include "Src/Dialogs/Kit/ovRewardTextGroup.h"

#include <cstring>
#include <memory>

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovGlowHelper.h"
#include "ZarN/Font.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

void MakeTransparent(L::IObject* object)
{
  Ulmara::RGBA color = object->GetColor();
  color.a = 0;
  object->SetColor(color);
  object->Update();
}

// Font units per layout unit at a 512-high reference screen.
constexpr float kRewardTextGroupLayoutUnitsPerFontUnit = 2.0f / 512.0f;

float RewardTextGroupScreenScale()
{
  const int height = Zarn::g_Device.backBufferHeight;
  // A back buffer 1024 high gives 0.5; a height of zero gives 1 instead of a division by zero.
  return height > 0 ? 512.0f / float(height) : 1.0f;
}

} // namespace

CRewardTextGroup::CRewardTextGroup(const char* name, CGlowHelper& glow) : m_name(name), m_glow(glow)
{
  // A fade group already registered under this name is reused, so no duplicate is added.
  if (!m_glow.FindFadeGroup(name))
    m_glow.AddFadeGroup(std::make_unique<CGlowHelper::SFadeGroup>(name));
}

void CRewardTextGroup::Add(L::IObject* text)
{
  if (!text)
    return;
  text->SetVisible(false);
  MakeTransparent(text);
  m_glow.AddFade(text, m_name.c_str(), 255.0f);
  m_texts.push_back(text);
}

void CRewardTextGroup::SetText(const char* text)
{
  for (L::IObject* object : m_texts) {
    auto* textObject = dynamic_cast<L::CTextObject*>(object);
    if (!textObject)
      continue;
    if (auto* phrase = dynamic_cast<L::CPhraseText*>(textObject->GetTextSource()))
      phrase->SetPhraseID(text);
    else
      SetPlainText(object, text ? text : "");
    // The cached geometry still belongs to the old string, so it is dropped after each change.
    textObject->SetCachedGeometry(nullptr);
  }
}

void CRewardTextGroup::Show()
{
  for (L::IObject* object : m_texts) {
    object->SetVisible(true);
    MakeTransparent(object);
  }
  m_glow.StartFadeGroup(m_name.c_str());
  m_bShown = true;
}

void CRewardTextGroup::Hide()
{
  for (L::IObject* object : m_texts)
    object->SetVisible(false);
  m_bShown = false;
}

bool CRewardTextGroup::IsTooWide(const L::IObject* limit) const
{
  auto* text = m_texts.empty() ? nullptr : dynamic_cast<L::CTextObject*>(m_texts.front());
  Ulmara::CResourceFont* resource = text ? text->GetFontResource() : nullptr;
  CFont* font = resource ? resource->m_pFont : nullptr;
  const char* value = text ? text->GetText() : nullptr;
  if (!limit || !font || !value)
    return false;
  text->ApplyToFont(font, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  float width = 0.0f, height = 0.0f;
  font->GetTextSize(value, 0, &width, &height);
  // A text measured 512 wide on a 1024-high back buffer is 512 * 0.5 * 2 / 512 = 1 layout unit;
  // one exactly as wide as the limit still fits.
  return width * RewardTextGroupScreenScale() * kRewardTextGroupLayoutUnitsPerFontUnit > limit->GetSize().x;
}

} // namespace Ovenfly
