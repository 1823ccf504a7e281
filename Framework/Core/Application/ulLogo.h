#pragma once
#include <cstdint>

#include "Framework/Core/Application/ulLogoConfig.h"

namespace Zarn::VideoMemory {
class CTexture;
}

namespace Ulmara {

class CResourceBase;

// One start-up logo: a full-screen background colour with a picture on top,
// fading in, staying and fading out over its show time. Drawn with the
// engine's simple geometry in its fixed screen space (1792..2304 on both
// axes is the visible screen).
class CLogoBase {
public:
  // The settings are the entry's; the resource (may be null) is owned.
  CLogoBase(CLogoConfig* settings, CResourceBase* resource);
  virtual ~CLogoBase();
  CLogoBase(const CLogoBase&) = delete;
  CLogoBase& operator=(const CLogoBase&) = delete;

  virtual void Reset();
  virtual void Update(float dt);
  virtual void Render();
  // Honoured once the minimum time has passed, when cancelling is allowed.
  virtual void Skip();
  virtual bool IsFinished() const;
  virtual CResourceBase* GetResource() const { return m_pResource; }

  float GetTimeLeft() const { return m_fTimeLeft; }
  uint8_t GetAlpha() const { return m_uAlpha; }
  bool IsSkipRequested() const { return m_bSkip; }
  // Set while the start state waits: the logo stops before its fade-out.
  void SetHold(bool hold) { m_bHold = hold; }
  // A resource for a kind that shows one given to it (texture animations,
  // directories); the logo owns it.
  void AttachResource(CResourceBase* resource);

protected:
  virtual void RenderPicture() {}
  // The picture quad; uv pairs at its top-left, top-right, bottom-right and
  // bottom-left corners.
  void DrawQuad(Zarn::VideoMemory::CTexture* texture, const float (&uv)[4][2]) const;
  // The whole texture, cut to the picture when it is padded.
  void DrawTexture(Zarn::VideoMemory::CTexture* texture) const;

  CLogoConfig* m_pSettings;
  float m_fTimeLeft = 0.0f;
  bool m_bSkip = false;
  uint8_t m_uAlpha = 0;
  bool m_bHold = false;
  CResourceBase* m_pResource;
};

// An image file.
class CLogoTexture : public CLogoBase {
public:
  CLogoTexture(CLogoConfig* settings, const char* path, int32_t textureGroup);

protected:
  void RenderPicture() override;
};

// A texture animation, when one is attached.
class CLogoTexAnim : public CLogoBase {
public:
  explicit CLogoTexAnim(CLogoConfig* settings) : CLogoBase(settings, nullptr) {}
  void Update(float dt) override;

protected:
  void RenderPicture() override;

private:
  bool m_bStarted = false;
};

// A Spine animation playing its first animation in a loop.
class CLogoSpineAnim : public CLogoBase {
public:
  CLogoSpineAnim(CLogoConfig* settings, const char* path, int32_t textureGroup);
  void Update(float dt) override;

protected:
  void RenderPicture() override;

private:
  bool m_bStarted = false;
};

// A texture resource, when one is attached.
class CLogoDirectory : public CLogoBase {
public:
  explicit CLogoDirectory(CLogoConfig* settings) : CLogoBase(settings, nullptr) {}

protected:
  void RenderPicture() override;
};

} // namespace Ulmara
