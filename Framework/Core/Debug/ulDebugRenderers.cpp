#include "Framework/Core/Debug/ulDebugRenderers.h"

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "ZarN/Font.h"

namespace Ulmara::Debug {

namespace {

SVertex MakeVertex3(const float (&point)[3], uint32_t color)
{
  SVertex vertex = MakeVertex({point[0], point[1]}, color, {});
  vertex.z = point[2];
  return vertex;
}

} // namespace

bool CDR_Line::Add(const SLine& line)
{
  if (m_iCount >= kMaxLines)
    return false;
  m_lines[m_iCount++] = line;
  return true;
}

void CDR_Line::Remove(int key)
{
  for (int i = 0; i < m_iCount; ++i)
    if (m_lines[i].key == key)
      m_lines[i].key = -1;
}

void CDR_Line::Render(int key)
{
  LoadIdentityWorld();
  int count = 0;
  for (int i = 0; i < m_iCount; ++i) {
    const SLine& line = m_lines[i];
    if (line.key != key)
      continue;
    m_vertices[count++] = MakeVertex3(line.start, line.color);
    m_vertices[count++] = MakeVertex3(line.end, line.color);
  }
  if (count > 0)
    DrawWorldLines(m_vertices, count);
}

bool CDR_Text2D::Add(const SText& text)
{
  if (m_iCount >= kMaxTexts)
    return false;
  m_texts[m_iCount++] = text;
  return true;
}

void CDR_Text2D::Remove(int key)
{
  for (int i = 0; i < m_iCount; ++i)
    if (m_texts[i].key == key)
      m_texts[i].key = -1;
}

void CDR_Text2D::Render(int key)
{
  if (!m_pFont)
    return;
  SetDepthTest(false);
  m_pFont->m_fShadowDX = 1.0f;
  m_pFont->m_fShadowDY = 1.0f;
  m_pFont->m_bShadow = 1;
  for (int i = 0; i < m_iCount; ++i) {
    const SText& text = m_texts[i];
    if (text.key != key)
      continue;
    m_pFont->m_bBreakAtSpacesOnly = text.style[0];
    m_pFont->m_bClip = text.style[1];
    m_pFont->m_fSize = text.size / m_pFont->m_fLineHeight;
    m_pFont->m_fScaleX = m_pFont->m_fSize * m_pFont->m_fAspect;
    const uint8_t* c = text.color;
    m_pFont->SetGradientColors(c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]);
    m_pFont->m_fPosX = text.x;
    m_pFont->m_fPosY = text.y;
    m_pFont->Print(text.text.c_str());
  }
  m_pFont->Flush(false);
  m_pFont->m_bShadow = 0;
  SetDepthTest(true);
}

CRendererRegistry::~CRendererRegistry()
{
  for (auto& [name, renderer] : m_renderers)
    delete renderer;
}

void CRendererRegistry::Add(const char* name, IDebugRenderer* renderer)
{
  for (auto& [existing, old] : m_renderers)
    if (existing == name) {
      delete old;
      old = renderer;
      return;
    }
  m_renderers.emplace_back(name, renderer);
}

IDebugRenderer* CRendererRegistry::Find(const char* name) const
{
  for (const auto& [existing, renderer] : m_renderers)
    if (existing == name)
      return renderer;
  return nullptr;
}

void CRendererRegistry::Render()
{
  LoadIdentityWorld();
  for (auto& [name, renderer] : m_renderers)
    renderer->Render(m_iKey);
}

void CRendererRegistry::Clear()
{
  for (auto& [name, renderer] : m_renderers)
    renderer->Clear();
}

} // namespace Ulmara::Debug
