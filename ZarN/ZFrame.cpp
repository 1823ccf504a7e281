/*
 * Brackets a frame between BeginFrame and EndFrame and tracks it in g_Device.inFrame. Begin resets
 * the write masks and alpha test, so state left by the last frame does not leak into the next. End
 * presents and then handles the queued texture requests.
 */
#include "ZarN/ZFrame.h"

#include "Platform/Gfx/Context.h"
#include "Platform/Gfx/Resources.h"
#include "ZarN/Multiview.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/VideoMemory/ZVM_TextureRequests.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZShaderProgram.h"
#include "ZarN/ZTimer.h"
#include "ZarN/ZTransform.h"

namespace Zarn::Render {

void InitRenderState() { ResetTransforms(); }

bool BeginFrame()
{
  // On failure neither inFrame nor the render state is touched.
  if (!PlatformBeginFrame())
    return false;
  g_Device.inFrame = true;
  Multiview::ProcessCommands();
  UpdateFrameTime();
  g_RenderState.alphaTest = false;
  SetColorWriteMask(true);
  g_RenderState.alphaWrite = true;
  g_RenderState.depthWrite = 1;
  return true;
}

void EndFrame()
{
  if (g_pCurrentProgram) {
    g_pCurrentProgram->UnbindRenderTargetTextures();
    g_pCurrentProgram = nullptr;
  }
  PlatformPresent();
  g_Device.inFrame = false;
  // Runs once inFrame is cleared, so IsInFrame() is already false while requests are handled.
  VideoMemory::ProcessTextureRequests();
}

void ClearRenderTarget()
{
  VideoMemory::CTexture* target = g_Device.currentRenderTarget;
  if (!target || !g_Device.context)
    return;
  // Colour and depth are tested separately, so a target with just one of them is still cleared.
  if (target->GetTexture())
    g_Device.context->ClearRenderTarget(*target->GetTexture(), {0.0f, 0.0f, 0.0f, 1.0f});
  if (target->GetDepthTexture())
    g_Device.context->ClearDepthStencil(*target->GetDepthTexture(), Platform::Gfx::ClearDepth | Platform::Gfx::ClearStencil,
                                        1.0f, 0);
}

bool IsInFrame() { return g_Device.inFrame; }

} // namespace Zarn::Render
