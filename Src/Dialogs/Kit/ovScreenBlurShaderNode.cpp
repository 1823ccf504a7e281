/*
 * Draws the blurred and shaded background behind dialogs. Switching the blur on or off sets
 * targets and requests a capture; Update then eases the blur amount and shade alpha, and Render
 * takes the capture and draws it. While the amount is changing, the captured scene goes through
 * the blur shader every frame. Once the target is reached, the blurred result is captured back
 * into the same texture and drawn without the shader, as four bands around a hole. The scene
 * layers must be visible when a fresh capture is taken, and are hidden after it.
 */
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"

#include <algorithm>
#include <cmath>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Core/Render/ulVertex.h"
#include "Src/Game/ovGameData.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"

namespace Ovenfly {

namespace SG = Zarn::SimpleGeometry;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

float BackBufferAspect()
{
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  // Before the back buffer has a size, the engine's screen aspect stands in and avoids a division
  // by zero.
  return width > 0 && height > 0 ? float(width) / float(height) : Ulmara::EngineBridge::GetScreenAspect();
}

ITutorialsManager* Tutorials() { return g_pGameData ? g_pGameData->GetTutorialsManager() : nullptr; }

// The dialogs' shade is the screen shade's alpha, which the help layout gives
// at game-data start.
float DialogShadeTarget()
{
  auto* shade = g_pGameData ? dynamic_cast<CShadeNode*>(g_pGameData->GetScreenShade()) : nullptr;
  // With no game data or no shade node the target is 255, fully black.
  return float(shade ? shade->m_uAlpha : 255);
}

} // namespace

CScreenBlurShaderNode::CScreenBlurShaderNode(Ulmara::SShaderProgram* blurShader,
                                             Zarn::VideoMemory::CTextureBase* captureTexture)
    : m_pCaptureTexture(captureTexture), m_pBlurShader(blurShader)
{
  const Zarn::V2 corners[6] = {{1, 1}, {-1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, -1}};
  const Zarn::V2 uv[6] = {{1, 0}, {0, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 1}};
  // Texture v runs downwards: the top corners at y = 1 take v = 0 and the bottom ones at y = -1
  // take v = 1.
  for (int i = 0; i < 6; ++i)
    m_screenQuad[i] = Ulmara::MakeVertex(corners[i], kWhite, uv[i]);
  if (m_pBlurShader)
    m_pBlurInterface = m_pBlurShader->shaderInterface;
  if (auto* blur = dynamic_cast<Ulmara::ShaderInterface_VS_mat_PS_tex_3f*>(m_pBlurInterface)) {
    blur->m_matrix.SetIdentity();
    blur->m_textures[0].texture = m_pCaptureTexture;
    if (m_pCaptureTexture && m_pCaptureTexture->textureWidth > 0 && m_pCaptureTexture->textureHeight > 0) {
      // Slots 1 and 2 hold the size of one texel, so a texture 1024 wide gives 1/1024. Slot 0 is
      // the blur amount, written before each blurred draw.
      blur->m_floats[1] = 1.0f / float(m_pCaptureTexture->textureWidth);
      blur->m_floats[2] = 1.0f / float(m_pCaptureTexture->textureHeight);
    }
  }
  BuildBandGeometry();
}

void CScreenBlurShaderNode::ShowSceneLayers(bool shown)
{
  // The flag is recorded even when no layer switch is found, so callers can rely on it to avoid
  // repeated requests.
  m_bSceneLayersShown = shown;
  ISceneLayerSwitch* layers = m_pLayerSwitch;
  if (!layers && g_pGameData)
    layers = dynamic_cast<ISceneLayerSwitch*>(g_pGameData->GetCurrentAppState());
  if (layers)
    layers->ShowSceneLayers(shown);
}

void CScreenBlurShaderNode::SetBlurEnabled(bool on)
{
  // Repeating the current state must not request another capture or restart the blur.
  if (on == m_bBlurOn)
    return;
  m_bBlurOn = on;
  m_fShadeTarget = on ? DialogShadeTarget() : 0.0f;
  m_bCapturePending = true;
  // The layers come back before the next capture, which would otherwise miss the scene.
  if (!m_bSceneLayersShown)
    ShowSceneLayers(true);
  if (m_bInstant) {
    m_bCapturePending = false;
    m_fBlurAmount = on ? m_fBlurTarget : 0.0f;
    if (!on) {
      m_bCaptured = false;
      if (m_pCaptureTexture)
        m_pCaptureTexture->Discard();
    }
    m_fShadeAlpha = m_fShadeTarget;
  } else {
    m_bCaptured = false;
  }
  // The tutorials can ask for the shade to jump to its target even when the blur itself is eased.
  if (ITutorialsManager* tutorials = Tutorials(); tutorials && tutorials->IsInstantShade())
    m_fShadeAlpha = m_fShadeTarget;
}

void CScreenBlurShaderNode::Update(float seconds)
{
  // Each step covers a share of the remaining distance: from 0 towards 200 at rate 2, steps of 0.1
  // s give 40, then 72. Within 0.1 of the target the alpha is left as it is.
  if (std::fabs(m_fShadeAlpha - m_fShadeTarget) > 0.1f)
    m_fShadeAlpha += (m_fShadeTarget - m_fShadeAlpha) * m_fShadeRate * seconds;
  if (m_bInstant)
    return;
  if (m_bBlurOn) {
    m_fBlurAmount += (m_fBlurTarget - m_fBlurAmount) * m_fBlurRate * seconds;
    // Easing alone would only creep towards the target, so the last 0.1 is snapped; Render needs
    // the full amount before it keeps the blurred picture.
    if (std::fabs(m_fBlurTarget - m_fBlurAmount) < 0.1f)
      m_fBlurAmount = m_fBlurTarget;
    else
      m_bCaptured = false;
  } else {
    m_fBlurAmount -= m_fBlurAmount * m_fBlurRate * seconds;
    // The amount is still above zero only on the first pass through here, so the texture is
    // discarded once per fade-out.
    if (m_fBlurAmount < 0.1f) {
      // Faded out: the capture is drawn no more until the next one.
      if (m_fBlurAmount > 0.0f && m_pCaptureTexture)
        m_pCaptureTexture->Discard();
      m_fBlurAmount = 0.0f;
      if (!m_bSceneLayersShown)
        ShowSceneLayers(true);
    } else {
      m_bCaptured = false;
    }
  }
}

void CScreenBlurShaderNode::CaptureScreen(bool now)
{
  // A deferred capture is taken by a later Render, which gives the restored scene layers time to
  // be drawn first.
  if (!now) {
    m_bCapturePending = true;
    if (!m_bSceneLayersShown)
      ShowSceneLayers(true);
    return;
  }
  // The copy leaves the depth test on; the 2-D drawing after it keeps the
  // state it had.
  Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
  const bool depthTest = state.depthTest;
  const int32_t depthWrite = state.depthWrite;
  Zarn::Render::SetColorWriteMask(true);
  if (m_pCaptureTexture)
    m_pCaptureTexture->CopyScreenRegion(0.0f, 0.0f, 1.0f, 1.0f);
  Zarn::Render::SetColorWriteMask(false);
  state.depthTest = depthTest;
  state.depthWrite = depthWrite;
  state.blendEnabled = false;
  Ulmara::ForgetSimpleGeometryProgram();
  // Cleared here so that the following frames reuse this capture instead of copying the screen
  // again.
  m_bCapturePending = false;
  // The capture stands in for the scene from now on.
  if (m_bSceneLayersShown)
    ShowSceneLayers(false);
}

void CScreenBlurShaderNode::DrawBlurred()
{
  // Checked on each draw because the constructor accepts a null shader or texture.
  if (!m_pBlurShader || !m_pBlurInterface || !m_pCaptureTexture)
    return;
  if (auto* blur = dynamic_cast<Ulmara::ShaderInterface_VS_mat_PS_tex_3f*>(m_pBlurInterface))
    blur->m_floats[0] = m_fBlurAmount;
  Zarn::Render::g_RenderState.blendEnabled = false;
  Ulmara::DrawVertexArray(m_screenQuad, m_iBlurVertexCount, *m_pBlurShader);
}

void CScreenBlurShaderNode::Render()
{
  if (!m_bCaptured) {
    if (m_fBlurAmount > 0.0f) {
      if (m_bCapturePending)
        CaptureScreen(true);
      DrawBlurred();
      // The blurred picture is now on the screen, so copying it back makes the texture hold the
      // final result. It happens only while the blur is on, as a fading picture keeps changing.
      if (m_fBlurAmount >= m_fBlurTarget && m_bBlurOn) {
        CaptureScreen(true);
        m_bCaptured = true;
      }
    }
  } else {
    // A request made while the finished picture is in use renews it in one frame: copy the scene,
    // blur it at the current amount, then copy the result.
    if (m_bCapturePending) {
      CaptureScreen(true);
      DrawBlurred();
      CaptureScreen(true);
    }
    Ulmara::ForgetSimpleGeometryProgram();
    Zarn::Render::g_RenderState.blendEnabled = false;
    SG::g_State.texture = m_pCaptureTexture;
    SG::g_State.textureDirty = true;
    SG::SetTransformMode(1);
    // Four bands of two triangles make the 24 vertices.
    SG::Draw(Zarn::prim_TriangleList, m_bands, 24);
  }
  const ITutorialsManager* tutorials = Tutorials();
  if (m_fShadeAlpha > 0.1f && !(tutorials && tutorials->IsShadeSuppressed()))
    DrawShade();
}

void CScreenBlurShaderNode::DrawShade()
{
  // A long frame can overshoot: from 0 towards 200 at rate 2, one second gives 400. Clamping keeps
  // the conversion to a byte within range.
  const uint8_t alpha = uint8_t(std::clamp(m_fShadeAlpha, 0.0f, 255.0f));
  for (SVertex& vertex : m_shadeQuad)
    vertex.a = alpha;
  Ulmara::DrawBlendedScreenTriangles(m_shadeQuad, 6);
}

void CScreenBlurShaderNode::SetHole(const Vector2& centre, const Vector2& size)
{
  m_holeCenter = centre;
  m_holeSize = size;
  BuildBandGeometry();
}

void CScreenBlurShaderNode::BuildBandGeometry()
{
  const float a = BackBufferAspect();
  const float screenAspect = Ulmara::EngineBridge::GetScreenAspect();
  const Vector2 lo{m_holeCenter.x - m_holeSize.x / 2, m_holeCenter.y - m_holeSize.y / 2};
  const Vector2 hi{m_holeCenter.x + m_holeSize.x / 2, m_holeCenter.y + m_holeSize.y / 2};
  // Four bands around the hole, like a pinwheel.
  const float bands[4][4] = {
      {-a, -1.0f, hi.x, lo.y}, {hi.x, -1.0f, a, hi.y}, {lo.x, hi.y, a, 1.0f}, {-a, lo.y, lo.x, 1.0f}};
  const int order[6] = {0, 1, 2, 2, 3, 0};
  for (int band = 0; band < 4; ++band) {
    const float x0 = bands[band][0], y0 = bands[band][1], x1 = bands[band][2], y1 = bands[band][3];
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 6; ++i) {
      const Vector2& c = corners[order[i]];
      // Maps x from -a..a to 0..1 and flips y, so the top left corner reads texel (0, 0).
      const Zarn::V2 uv{(c.x + a) / (2 * a), (1 - c.y) / 2};
      m_bands[band * 6 + i] =
          Ulmara::MakeVertex({Ulmara::ToScreenX(c.x, screenAspect), Ulmara::ToScreenY(c.y)}, kWhite, uv);
    }
  }
  // Equal aspects give 1792 to 2304; a back buffer 1.25 times wider in aspect gives 1728 to 2368.
  const float left = 2048.0f - 256.0f * a / screenAspect, right = 2048.0f + 256.0f * a / screenAspect;
  const Zarn::V2 shade[4] = {{left, 2304.0f}, {right, 2304.0f}, {right, 1792.0f}, {left, 1792.0f}};
  for (int i = 0; i < 6; ++i)
    m_shadeQuad[i] = Ulmara::MakeVertex(shade[order[i]], Ulmara::PackRGBA(0, 0, 0, 0), {0, 0});
}

} // namespace Ovenfly
