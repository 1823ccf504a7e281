#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Framework/Core/ulFunction.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"

namespace Ovenfly {

class CButtonRow;

// Gives a text object a plain text and drops its cached mesh, so that the
// next draw lays the new text out; other objects are left alone.
void SetPlainText(IObject* object, const char* text);

// What a callback button runs instead of sending its event.
using ButtonCallback = Ulmara::FunctionBase<void>;

// A callback of any callable.
template <class F>
class CButtonLambda final : public ButtonCallback {
public:
  explicit CButtonLambda(F f) : m_f(std::move(f)) {}
  void Invoke() override { m_f(); }
  ButtonCallback* Clone() const override { return new CButtonLambda(*this); }

private:
  F m_f;
};
template <class F>
ButtonCallback* MakeButtonCallback(F f)
{
  return new CButtonLambda<F>(std::move(f));
}

// A lighter button for screens that build their own: it draws nothing but
// shows and hides its layout objects (the layout draws them), hit-tests
// against quads, and on a click runs its callback when it has one, else
// sends its event.
class CButton : public CButtonNode {
public:
  // Four corners: left-bottom, right-bottom, right-top, left-top as placed.
  struct SHitQuad {
    Vector2 corners[4];
    bool empty = false; // the initial quad, until a sprite grows it
  };

  CButton(const char* name, IObject* container);
  ~CButton() override;

  bool HitTest(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerDown(const Vector2& point) override;
  void AddLayoutObject(IObject* object) override;
  void Draw() override {}
  void RenderAt(const Vector2&) override {}
  void Update(float seconds) override;
  bool IsVisible() override { return m_state != Hidden; }
  void Build(IObject* container, const Vector2& position, const Vector2& scale) override;
  void AddSelectionZone(IObject* zone, const Vector2& offset, const Vector2& scale) override;
  void SelectSet(int id) override;
  bool SetState(EButtonState state, bool force = false, bool remember = false, bool keep = false) override;
  void SetSetVisible(bool visible) override;
  void SetPosition(const Vector2& position) override;
  void SetVisible(bool visible) override;
  Vector2 GetCenter() override;

  // Takes the callback; the previous one is deleted.
  void SetCallback(ButtonCallback* callback);
  // Moves the own layout object (correcting for its screen-edge anchor) and
  // the hit quads so that the button's centre lands on the point.
  void MoveTo(const Vector2& point);
  void ClearHitQuads() { m_hitQuads.clear(); }
  // Its effect objects shown, looping and restarted; or hidden and stopped.
  void ShowEffects(bool show);
  void CollectEffects(std::vector<IObject*>& into) const { into.insert(into.end(), m_effects.begin(), m_effects.end()); }
  bool HasCallback() const { return m_pCallback != nullptr; }
  const char* GetName() const { return m_name.c_str(); }

  // An id of the screen's own ("UI_ID" of the coming-soon buttons).
  int m_iId = -1;

  const std::vector<SHitQuad>& GetHitQuads() const { return m_hitQuads; }
  CButtonRow* m_pRow = nullptr; // not owned

protected:
  void GrowFirstQuad(IObject* sprite, const Vector2& offset);
  // Sprites by set ("UI_SetID", -1 counting as 0) and state bit.
  std::vector<IObject*>* StateObjects(int setId, int state);

  std::vector<std::array<std::vector<IObject*>, 4>> m_stateParts;
  std::vector<IObject*> m_alwaysShown; // not owned
  std::vector<IObject*> m_effects;     // not owned
  std::vector<IObject*> m_spines;      // not owned
  std::vector<SHitQuad> m_hitQuads;
  std::unique_ptr<ButtonCallback> m_pCallback;
};

} // namespace Ovenfly
