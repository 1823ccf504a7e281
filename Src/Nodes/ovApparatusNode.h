#pragma once
#include <functional>
#include <string>

#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Src/Apparatus/ovApparatusParts.h"

namespace Ulmara {
class CResourceBase;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CApparatus;
class CItemData;
struct SItemObject;
using Ulmara::Vector2;

// How far a drag lifts an item of that height above the pointer.
float DragLift(float itemHeight);
// The same for a touch drag; 0 for a mouse or pen, which do not hide the item.
float TouchLift(float itemHeight);

// Tells the owner's tasks and achievements when the place's output is a
// dish that was just made.
class CApparatusNode;
void ReportDishMade(const CApparatusNode& node);

// The picture and the pointer side of one place of an appliance (or of the
// node that carries a picked-up item): it draws the place's item in the
// layout's depth order through the substitute user object, follows the
// pointer while dragged, flies the item home when nobody takes it and tells
// the owner when it came home or left. The item state is the place's
// CItemData; the derived classes decide who owns it.
class CApparatusNode : public Ulmara::Layout::CUserObject::Delegate, public IItemNode {
public:
  static constexpr float kMoveSpeed = 6.0f;

  CApparatusNode(const char* name, CApparatus* owner, bool dragNode);
  ~CApparatusNode() override = default;
  CApparatusNode(const CApparatusNode&) = delete;
  CApparatusNode& operator=(const CApparatusNode&) = delete;

  // The user object's delegate.
  void OnTick(Ulmara::Layout::CUserObject::STickParams*) override {}
  void Render() override;

  // IItemNode.
  int GetPlaceNumber() const override { return m_iPlace; }
  bool IsShown() const override { return m_bShown; }
  bool IsEnabled() const override { return m_bEnabled; }
  void SetEnabled(bool enabled) override { m_bEnabled = enabled; }
  CItemData& GetItemData() override { return *m_pItemData; }
  void SetOutputEnabled(bool enabled) override { m_bOutputEnabled = enabled; }
  void SetElapsedCookingTime(float seconds) override { m_fWorkTimer = seconds; }
  void Reset() override;

  // The middle of hit-quad corners 0 and 2.
  virtual Vector2 GetCenter() const;
  virtual bool HitTest(const Vector2& point) const;
  // The hit quad from an object's size, "Angle" and position.
  virtual void SetSelectionZone(const Ulmara::Layout::IObject* object);
  // Spine objects, effects and delays advance, then the state's handler
  // runs; only while active and shown.
  virtual void Update(const Vector2& pointer, float dt);

  // The state handlers, one per EItemNodeState.
  virtual void OnDragged(const Vector2& pointer, float dt);
  virtual void OnWorking(const Vector2& /*pointer*/, float /*dt*/) {}
  virtual void OnRemoved(const Vector2& pointer, float dt);
  virtual void OnIdle(const Vector2& /*pointer*/, float /*dt*/) {}
  virtual void OnUsed(const Vector2& pointer, float dt) { OnRemoved(pointer, dt); }
  virtual void OnReturning(const Vector2& pointer, float dt);
  virtual void OnPlaced(const Vector2& /*pointer*/, float /*dt*/) {}

  // Clears the laid-out mark of every shown object, so that drawing places
  // them again.
  void ClearObjectMarks();
  CApparatus* GetOwner() const { return m_pOwner; }
  const std::string& GetName() const { return m_sName; }

  bool m_bShown = false;
  bool m_bEnabled = true;
  bool m_bOutputEnabled = true;
  bool m_bRenderBound = false; // the combiner bound a plate's drawing already
  int m_iPlace = -1;
  float m_fBurnedTime = 0.0f;
  float m_fWorkTimer = 0.0f;
  float m_fIdleTimer = 0.0f;
  float m_fFlightTimer = 0.0f;
  float m_fMoveSpeed = kMoveSpeed;
  float m_fFlightDuration = 0.1f;
  Vector2 m_home{0.0f, 0.0f};
  Vector2 m_current{0.0f, 0.0f};
  Vector2 m_displacement{0.0f, 0.0f};
  Vector2 m_grabOffset{0.0f, 0.0f};
  CItemData* m_pItemData = nullptr;
  float m_fDrawScale = 1.0f;
  const bool m_bDragNode;
  bool m_bTakeable;
  bool m_bActive = false;
  // Blender and dispenser nodes keep 1, blower nodes 2: their cancelled
  // drags keep the flight state.
  int m_iKeepPosition = 0;
  // Blender, dispenser and blower nodes: an effect the place draws for the
  // appliance ("RenderSubstitute" "ApparatusNode") is drawn with its layout
  // object's own emitter where the layout put it, the one the appliance
  // starts and stops; other effects with their entry's emitter.
  bool m_bDrawsSubstituteEmitters = false;
  Vector2 m_hitQuad[4] = {};
  Ulmara::CResourceBase* m_pHighlightShader = nullptr; // the resource manager's

protected:
  // The drag step: the item follows the pointer plus the grab offset; the
  // flight home will take distance / speed.
  void FollowPointer(const Vector2& pointer);
  // The flight step: true once the flight is over (the displacement is then
  // left to the caller), else the displacement of the straight flight home.
  bool AdvanceFlight(float dt);
  // ItemReturned with the output's name, else the owner's default output's,
  // else "NoOutput".
  void SendItemReturned();
  // Drawing of one shown object, moved by the displacement. PlaceSprite
  // gives the sprite and its moved quad, null when there is nothing to draw.
  Ulmara::Layout::CSpriteObject* PlaceSprite(const SItemObject& record, Ulmara::Layout::SSpriteQuad& quad) const;
  void DrawSprite(const SItemObject& record) const;
  void DrawEffect(const SItemObject& record) const;
  void DrawSpine(const SItemObject& record) const;
  // Every visible object of the item, by its layout type; only while shown
  // and active. Objects of other types are skipped.
  void DrawShownObjects(bool withSpine, const std::function<void(const SItemObject&)>& drawSprite);
  // Runs the handler of the item's state.
  void RunStateHandler(const Vector2& pointer, float dt);

  CApparatus* m_pOwner;
  std::string m_sName;
};

// The appliance node behind an item node; null for any other node.
inline CApparatusNode* AsApparatusNode(IItemNode* node) { return dynamic_cast<CApparatusNode*>(node); }

} // namespace Ovenfly
