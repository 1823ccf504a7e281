#pragma once

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Fades one layout object in and out by its colour alpha; the oven of
// restaurant 18 keeps these by value for its fire pictures and effects.
class CLoc18Object {
public:
  enum EFade : int { FADE_HIDDEN = 0, FADE_IN = 1, FADE_SHOWN = 2, FADE_OUT = 3 };
  static constexpr float kFadeInSpeed = 2.0f;
  static constexpr float kFadeOutSpeed = 0.5f;

  explicit CLoc18Object(Ulmara::Layout::IObject* object) : m_pObject(object) {}
  virtual ~CLoc18Object() = default;
  CLoc18Object(const CLoc18Object&) = default;
  CLoc18Object& operator=(const CLoc18Object&) = default;

  virtual void SetAlpha(float alpha);
  virtual void FadeIn() { m_eFade = FADE_IN; }
  virtual void Update(float dt);
  void FadeOut() { m_eFade = FADE_OUT; }

  Ulmara::Layout::IObject* m_pObject; // the layout's
  float m_fAlpha = 1.0f;
  float m_fFadeInSpeed = kFadeInSpeed;
  float m_fFadeOutSpeed = kFadeOutSpeed;
  int m_eFade = FADE_SHOWN;
};

// Fades a particle effect: its emitter's colour alpha follows, and it stops
// once faded out.
class CLoc18Effect : public CLoc18Object {
public:
  explicit CLoc18Effect(Ulmara::Layout::IObject* object) : CLoc18Object(object), m_pEffectObject(object) {}

  void FadeIn() override;
  void Update(float dt) override;

  Ulmara::Layout::IObject* m_pEffectObject; // the layout's
};

class CLoc18Sprite : public CLoc18Object {
public:
  explicit CLoc18Sprite(Ulmara::Layout::IObject* object) : CLoc18Object(object), m_pSpriteObject(object) {}

  Ulmara::Layout::IObject* m_pSpriteObject; // the layout's
};

} // namespace Ovenfly
