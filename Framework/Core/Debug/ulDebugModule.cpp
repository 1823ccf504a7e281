#include "Framework/Core/Debug/ulDebugModule.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulMappedInput.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/Console/ulConsole.h"
#include "Framework/Core/Debug/ulDebugRenderers.h"
#include "Framework/Core/Debug/ulFpsCounter.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Text/ulFontLookup.h"
#include "ZarN/Font.h"
#include "ZarN/ZTimer.h"

#include <algorithm>

namespace Ulmara {

CDebugModule::~CDebugModule() { Shutdown(); }

bool CDebugModule::Init()
{
  const bool wasClear = IModule::Init();
  if (!wasClear)
    return false;
  if (!m_pFont)
    m_pFont = FindResourceFont(CResourceManager::GetInstance(), kDebugFontName);

  m_pDebugNode = new CQuickNode("DebugNode", this);
  m_pDebugNode->m_uFlags = ISceneNode::Flag_Visible0 | ISceneNode::Flag_Drawn;
  if (g_pRenderModule)
    g_pRenderModule->GetSceneManager().AddNode(CSceneManager::kDebugInfoLayer, m_pDebugNode, 1);

  m_pRenderers = new Debug::CRendererRegistry();
  m_pRenderers->Add("dbg_text_2d", new Debug::CDR_Text2D(m_pFont));
  m_pRenderers->Add("dbg_line", new Debug::CDR_Line());

  if (g_pInputModule && (m_pMappedInput = g_pInputModule->GetInput())) {
    m_pRecogniser = m_pMappedInput->AddRecogniser();
    m_iInputCallbackId = m_pMappedInput->AddListener([this](CMappedInput& input) { OnInput(input); });
  }

  m_pFpsCounter = new FpsCounter(m_pFont);
  m_pFpsCounter->m_uFlags &= ~uint32_t(ISceneNode::Flag_Drawn);
  return true;
}

bool CDebugModule::Shutdown()
{
  if (g_pInputModule && g_pInputModule->IsInitialised() && m_pMappedInput && m_iInputCallbackId >= 0 &&
      g_pInputModule->GetInput() == m_pMappedInput) {
    m_pMappedInput->RemoveListener(m_iInputCallbackId);
    m_pMappedInput->RemoveRecogniser(m_pRecogniser);
  }
  m_iInputCallbackId = -1;
  m_pRecogniser = nullptr;
  m_pMappedInput = nullptr;

  delete m_pFpsCounter;
  m_pFpsCounter = nullptr;
  delete m_pConsoleButton;
  m_pConsoleButton = nullptr;
  delete m_pConsole;
  m_pConsole = nullptr;
  delete m_pRenderers;
  m_pRenderers = nullptr;
  // The node is ours; the scene only refers to it.
  if (m_pDebugNode && g_pRenderModule)
    g_pRenderModule->GetSceneManager().RemoveNode(m_pDebugNode);
  delete m_pDebugNode;
  m_pDebugNode = nullptr;
  m_pFont = nullptr;
  return IModule::Shutdown();
}

void CDebugModule::Update()
{
  if (m_pRenderers)
    m_pRenderers->Clear();
  if (m_pConsole)
    m_pConsole->Update(std::clamp(Zarn::GetFrameDelta(), 0.0f, 0.1f));
}

void CDebugModule::Draw()
{
  LoadIdentityWorld();
  if (m_pRenderers)
    m_pRenderers->Render();
  if (m_pConsole) {
    m_pConsole->Draw();
    if (m_pConsoleButton && m_bConsoleButtonVisible && !m_pConsole->GetWindowVisible()) {
      DrawConsoleButton();
      if (m_pFont)
        m_pFont->Flush(false);
    }
  }
  if (m_pFpsCounter)
    m_pFpsCounter->Render();
}

void CDebugModule::DrawConsoleButton()
{
  const float aspect = EngineBridge::GetScreenAspect();
  const auto& c = m_pConsoleButton->corners;
  DrawScreenQuad(ToScreenX(c[0][0], aspect), ToScreenY(c[0][1]), ToScreenX(c[2][0], aspect), ToScreenY(c[2][1]),
                 m_pConsoleButton->fillColor);
  if (!m_pFont)
    return;
  const uint8_t* colour = m_pConsoleButton->captionColor;
  m_pFont->m_fSize = m_pConsoleButton->captionSize / m_pFont->m_fLineHeight;
  m_pFont->m_fScaleX = m_pFont->m_fSize * m_pFont->m_fAspect;
  m_pFont->SetGradientColors(colour[0], colour[1], colour[2], colour[3], colour[0], colour[1], colour[2], colour[3]);
  m_pFont->m_fPosX = ToScreenX(m_pConsoleButton->captionPosition[0], aspect);
  m_pFont->m_fPosY = ToScreenY(m_pConsoleButton->captionPosition[1]);
  m_pFont->Print(m_pConsoleButton->caption.c_str());
}

void CDebugModule::OnInput(CMappedInput& input)
{
  bool open = input.HasFrameInput(kConsoleInputId);
  float x = 0.0f, y = 0.0f;
  if (!open && m_pConsoleButton && m_bConsoleButtonVisible && input.GetPointerPosition(x, y)) {
    const auto& c = m_pConsoleButton->corners;
    const float left = std::min(c[1][0], c[2][0]), right = std::max(c[1][0], c[2][0]);
    const float low = std::min(c[1][1], c[2][1]), high = std::max(c[1][1], c[2][1]);
    open = x > left && x < right && y > low && y < high;
  }
  if (open && m_pConsole && !m_pConsole->GetWindowVisible())
    m_pConsole->SetWindowVisible(true);
}

void CDebugModule::AttachConsole(Console* console)
{
  delete m_pConsole;
  m_pConsole = console;
}

void CDebugModule::AttachConsoleButton(Debug::SConsoleButton* button, bool visible)
{
  delete m_pConsoleButton;
  m_pConsoleButton = button;
  m_bConsoleButtonVisible = visible;
}

bool CDebugModule::IsConsoleOpen() const { return m_pConsole && m_pConsole->GetWindowVisible(); }

} // namespace Ulmara
