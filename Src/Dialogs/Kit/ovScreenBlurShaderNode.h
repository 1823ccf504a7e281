#pragma once
#include "Framework/Core/ulValueTypes.h"
#include "ZarN/SimpleGeometry.h"

namespace Ulmara {
struct SShaderProgram;
class IShaderInterface;
} // namespace Ulmara
namespace Zarn::VideoMemory {
class CTextureBase;
}

namespace Ovenfly {

using Ulmara::Vector2;

// What the blur asks of the current game screen: its scene layers shown or
// hidden (hidden while the captured picture stands in for them).
class ISceneLayerSwitch {
public:
  virtual void ShowSceneLayers(bool shown) = 0;

protected:
  ~ISceneLayerSwitch() = default;
};

// The dialogs' background: the screen captured once into a screen-sized
// texture, blurred more and more until the amount reaches its target, then
// kept and drawn around the top dialog's hidden zone with a black shade over
// it, while the scene layers beneath are switched off. The dialog renderer
// updates and draws it: no scene holds it.
class CScreenBlurShaderNode {
public:
  using SVertex = Zarn::SimpleGeometry::SVertex;

  // Either may be null: then nothing is captured or blurred.
  CScreenBlurShaderNode(Ulmara::SShaderProgram* blurShader, Zarn::VideoMemory::CTextureBase* captureTexture);

  void Render();

  void SetBlurEnabled(bool on);
  void Update(float seconds);
  void CaptureScreen(bool now);
  void SetHole(const Vector2& centre, const Vector2& size);
  void BuildBandGeometry();

  // Null: the current application state, when it is one.
  ISceneLayerSwitch* m_pLayerSwitch = nullptr;

  bool m_bCaptured = false;
  Zarn::VideoMemory::CTextureBase* m_pCaptureTexture; // not owned
  Ulmara::SShaderProgram* m_pBlurShader;              // not owned
  bool m_bBlurOn = false;
  bool m_bCapturePending = false;
  bool m_bSceneLayersShown = true;
  bool m_bInstant = false;
  float m_fBlurAmount = 0.0f;
  float m_fShadeAlpha = 0.0f;
  float m_fShadeTarget = 0.0f;
  float m_fBlurTarget = 4.0f;
  float m_fBlurRate = 4.0f;
  float m_fShadeRate = 2.0f;
  int m_iBlurVertexCount = 6;
  Ulmara::IShaderInterface* m_pBlurInterface = nullptr; // the shader's
  SVertex m_screenQuad[6];
  SVertex m_bands[24];
  SVertex m_shadeQuad[6];
  Vector2 m_holeCenter{0.0f, 0.0f};
  Vector2 m_holeSize{0.0f, 0.0f};
  // Set by the application's suspension; nothing clears them.
  bool m_bSuspended = false;
  bool m_bFrozen = false;

private:
  void ShowSceneLayers(bool shown);
  // The capture through the blur shader onto the screen.
  void DrawBlurred();
  void DrawShade();
};

} // namespace Ovenfly
