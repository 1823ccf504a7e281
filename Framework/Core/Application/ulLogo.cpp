/*
 * Runs a start-up logo as a countdown: Update lowers the time left and derives the alpha from it,
 * then Render fills the screen with the background colour and has the subclass draw its picture
 * with that alpha. Skip only raises a flag that a later Update weighs against the minimum time.
 * The image and Spine kinds create their resource on construction, the others show what
 * AttachResource gives them; the base deletes it in both cases. Animated kinds run the base
 * countdown first and start playing once their animation is available.
 */
#include "Framework/Core/Application/ulLogo.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

namespace Ulmara {
namespace {

namespace SG = Zarn::SimpleGeometry;

// Nothing is drawn before the engine has made its simple geometry.
bool CanDraw() { return SG::g_Programs[SG::program_Colored].program != nullptr; }

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// A fade of no length is complete at once.
uint8_t AlphaOf(float time, float fadeTime)
{
  return static_cast<uint8_t>((fadeTime > 0.0f ? Clamp01(time / fadeTime) : 1.0f) * 255.0f);
}

} // namespace

CLogoBase::CLogoBase(CLogoConfig* settings, CResourceBase* resource) : m_pSettings(settings), m_pResource(resource)
{
  // Without settings the time left is zero, so the logo counts as finished from the start unless
  // it is held.
  m_fTimeLeft = settings ? settings->m_fShowTime : 0.0f;
}

CLogoBase::~CLogoBase() { delete m_pResource; }

void CLogoBase::AttachResource(CResourceBase* resource)
{
  // Attaching the current resource again must do nothing; otherwise it would be deleted and then
  // kept.
  if (resource == m_pResource)
    return;
  delete m_pResource;
  m_pResource = resource;
}

void CLogoBase::Reset()
{
  // Restarts the countdown only. The hold flag stays, and so does the started flag of the animated
  // kinds, so their animation is not started afresh.
  m_fTimeLeft = m_pSettings ? m_pSettings->m_fShowTime : 0.0f;
  m_bSkip = false;
  m_uAlpha = 0;
}

void CLogoBase::Update(float dt)
{
  if (!m_pSettings)
    return;
  const CLogoConfig& s = *m_pSettings;
  // Stops the countdown before the step that would reach the fade-out: with a fade of 0.5, 0.6
  // left and dt 0.2, 0.4 would remain, so the time stays at 0.6 and the alpha is kept. A skip
  // requested meanwhile waits until the hold is released.
  if (m_bHold && s.m_fFadeTime >= m_fTimeLeft - dt)
    return;
  m_fTimeLeft -= dt;
  const float elapsed = s.m_fShowTime - m_fTimeLeft;
  // A skip before the minimum time stays pending. For a show time of 3 and a fade of 0.5, a skip
  // taken at 0.2 elapsed sets the time left to 0.2, and both give an alpha of about 102, so the
  // brightness does not jump.
  if (elapsed >= s.m_fMinTime && s.m_bAllowCancel && m_bSkip) {
    // A logo still fading in fades out from the alpha it reached.
    if (m_fTimeLeft > s.m_fFadeTime)
      m_fTimeLeft = elapsed < s.m_fFadeTime ? elapsed : s.m_fFadeTime;
    m_bSkip = false;
  }
  if (elapsed <= s.m_fFadeTime)
    m_uAlpha = AlphaOf(elapsed, s.m_fFadeTime);
  else if (m_fTimeLeft > s.m_fFadeTime)
    m_uAlpha = 255; // a frame that steps over the end of the fade-in still shows fully
  // Comes after the fade-in so that the fade-out wins when a short show time makes them overlap.
  if (m_fTimeLeft <= s.m_fFadeTime)
    m_uAlpha = AlphaOf(m_fTimeLeft, s.m_fFadeTime);
  // A fade of no length gives 255 even with no time left, so an expired logo is blanked here.
  if (m_fTimeLeft <= 0.0f)
    m_uAlpha = 0;
}

void CLogoBase::Skip() { m_bSkip = true; }

// A held logo never counts as finished, even with no time left.
bool CLogoBase::IsFinished() const { return m_fTimeLeft <= 0.0f && !m_bHold; }

void CLogoBase::Render()
{
  if (!m_pSettings)
    return;
  if (CanDraw()) {
    Zarn::Render::g_Transform.world.matrix.SetIdentity();
    ++Zarn::Render::g_Transform.world.counter;
    Zarn::Render::g_RenderState.cullMode = 0;

    // The logo's alpha leaves the background alone.
    const RGBA c = m_pSettings->m_backgroundColor;
    // Strip order: top-left, top-right, bottom-left, bottom-right, each 256 units from the centre
    // at 2048.
    const float corners[4][2] = {{1792, 1792}, {2304, 1792}, {1792, 2304}, {2304, 2304}};
    SG::SVertex background[4];
    for (int i = 0; i < 4; ++i)
      background[i] = {corners[i][0], corners[i][1], 0.0f, c.r, c.g, c.b, c.a, 0.0f, 0.0f};
    // The geometry state is shared and may still hold the texture of an earlier quad; the
    // background is plain colour.
    SG::g_State.texture = nullptr;
    SG::g_State.textureDirty = true;
    SG::SetTransformMode(1);
    SG::Draw(3, background, 4); // triangle strip
  }
  RenderPicture();
}

void CLogoBase::DrawQuad(Zarn::VideoMemory::CTexture* texture, const float (&uv)[4][2]) const
{
  if (!CanDraw())
    return;
  const float aspect = EngineBridge::GetScreenAspect();
  const Vector2 p = m_pSettings->m_position;
  const Vector2 s = m_pSettings->m_size;
  // The position is the picture's centre with y pointing up, and the screen spans 2 units in
  // height and 2 * aspect in width. At aspect 1.6 a centred 3.2 x 2 picture gives left 1792, right
  // 2304, top 1792 and bottom 2304, the whole screen.
  const float left = (p.x - s.x / 2) * 256.0f / aspect + 2048.0f;
  const float right = (p.x + s.x / 2) * 256.0f / aspect + 2048.0f;
  const float top = 2048.0f - (p.y + s.y / 2) * 256.0f;
  const float bottom = 2048.0f - (p.y - s.y / 2) * 256.0f;
  const auto vertex = [&](float x, float y, const float (&t)[2]) {
    // White vertices leave the texture's colours as they are; only the logo's alpha varies.
    return SG::SVertex{x, y, 0.0f, 255, 255, 255, m_uAlpha, t[0], t[1]};
  };
  const SG::SVertex quad[6] = {vertex(left, top, uv[0]),     vertex(left, bottom, uv[3]),
                               vertex(right, bottom, uv[2]), vertex(right, bottom, uv[2]),
                               vertex(right, top, uv[1]),    vertex(left, top, uv[0])};
  SG::g_State.texture = texture;
  SG::g_State.textureDirty = true;
  SG::g_State.addressU = SG::g_State.addressV = 0; // clamp
  SG::g_State.addressDirty = true;
  SG::SetTransformMode(1);
  SG::Draw(2, quad, 6); // triangle list
}

void CLogoBase::DrawTexture(Zarn::VideoMemory::CTexture* texture) const
{
  float umax = 1.0f, vmax = 1.0f;
  // A padded texture ends its coordinates at the last picture texel: 100 of 128 texels give 99 /
  // 127 = 0.78. The checks for a size above 1 avoid a division by zero.
  if (texture->imageWidth != texture->textureWidth || texture->imageHeight != texture->textureHeight) {
    if (texture->textureWidth > 1)
      umax = static_cast<float>(texture->imageWidth - 1) / static_cast<float>(texture->textureWidth - 1);
    if (texture->textureHeight > 1)
      vmax = static_cast<float>(texture->imageHeight - 1) / static_cast<float>(texture->textureHeight - 1);
  }
  // v is at its maximum along the top edge and 0 along the bottom.
  const float uv[4][2] = {{0.0f, vmax}, {umax, vmax}, {umax, 0.0f}, {0.0f, 0.0f}};
  DrawQuad(texture, uv);
}

// ---------------------------------------------------------------- kinds

namespace {

CResourceTexture* MakeLogoTexture(const char* path, int32_t textureGroup)
{
  CResourceTexture::CParams params; // explicit folder, jpt, no mipmaps, 8 x 8
  return new CResourceTexture(path ? path : "", nullptr, params, textureGroup);
}

CResourceSpineAnim* MakeLogoSpine(const char* path, int32_t textureGroup)
{
  CResourceSpineAnim::CParams params;
  params.explicitDir = true;
  return new CResourceSpineAnim(path ? path : "", textureGroup, params, nullptr);
}

} // namespace

CLogoTexture::CLogoTexture(CLogoConfig* settings, const char* path, int32_t textureGroup)
  : CLogoBase(settings, MakeLogoTexture(path, textureGroup))
{
}

void CLogoTexture::RenderPicture()
{
  // The constructor made a texture resource, so a static cast is enough; anything attached to this
  // kind later must be a CResourceTexture too.
  auto* texture = static_cast<CResourceTexture*>(m_pResource);
  if (texture && texture->IsLoaded() && texture->GetTexture())
    DrawTexture(texture->GetTexture());
}

void CLogoDirectory::RenderPicture()
{
  // The attached resource can be of another type; the cast then gives null and only the background
  // shows.
  auto* texture = dynamic_cast<CResourceTexture*>(m_pResource);
  if (texture && texture->IsLoaded() && texture->GetTexture())
    DrawTexture(texture->GetTexture());
}

void CLogoTexAnim::Update(float dt)
{
  CLogoBase::Update(dt);
  auto* resource = dynamic_cast<CResourceTexAnim*>(m_pResource);
  CTexAnim* anim = resource ? resource->GetTexAnim() : nullptr;
  if (!anim)
    return;
  // Starts on the first update that finds the animation. One already playing keeps its position;
  // otherwise it begins at 0, or at 1 when it runs backward.
  if (!m_bStarted) {
    anim->loop = true;
    if (!anim->playing) {
      anim->position = anim->backward ? 1.0f : 0.0f;
      anim->playing = true;
    }
    m_bStarted = true;
  }
  // Advances even while the countdown is held, so a waiting logo keeps moving.
  anim->Advance(dt);
}

void CLogoTexAnim::RenderPicture()
{
  auto* resource = dynamic_cast<CResourceTexAnim*>(m_pResource);
  const CTexAnim* anim = resource ? resource->GetTexAnim() : nullptr;
  if (!anim)
    return;
  STexAnimFrame frame;
  anim->GetFrame(frame);
  // The frame brings its own corner coordinates, so DrawQuad is called directly instead of
  // DrawTexture.
  if (frame.texture && frame.texture->IsLoaded() && frame.texture->GetTexture())
    DrawQuad(frame.texture->GetTexture(), frame.uv);
}

CLogoSpineAnim::CLogoSpineAnim(CLogoConfig* settings, const char* path, int32_t textureGroup)
  : CLogoBase(settings, MakeLogoSpine(path, textureGroup))
{
}

void CLogoSpineAnim::Update(float dt)
{
  CLogoBase::Update(dt);
  auto* resource = static_cast<CResourceSpineAnim*>(m_pResource);
  CSpineAnimation* animation = resource ? resource->GetAnimation() : nullptr;
  if (!animation || !animation->GetSkeleton())
    return;
  if (!m_bStarted) {
    const auto& data = *animation->GetSkeletonData();
    // The first skin is chosen before the setup pose is applied, so that the pose picks up that
    // skin's attachments. Data without skins gets null.
    animation->GetSkeleton()->SetSkin(data.skins.empty() ? nullptr : data.skins.front().get());
    animation->SetToSetupPose();
    if (const Platform::Spine::Animation* first = animation->GetFirstAnimation())
      animation->GetState()->SetAnimation(0, first, true);
    m_bStarted = true;
  }
  animation->Update(dt);
}

void CLogoSpineAnim::RenderPicture()
{
  auto* resource = static_cast<CResourceSpineAnim*>(m_pResource);
  CSpineAnimation* animation = resource ? resource->GetAnimation() : nullptr;
  if (!animation)
    return;
  // The quad helpers are not used here, so the fade has to reach the animation through its colour
  // before it renders.
  animation->SetColor(RGBA(255, 255, 255, m_uAlpha));
  animation->Render();
}

} // namespace Ulmara
