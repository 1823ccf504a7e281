#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Core/ulList.h"
#include "Framework/Core/ulString.h"
#include "Framework/Layout/ulUserObject.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovMouseInput.h"

namespace Ulmara {
class CEventArgs;
class CEventDispatcher;
class CResourceBase;
} // namespace Ulmara

namespace Ovenfly {

class CEffectDataArray;
class CNewBadgeIcon;
class CSpineDataArray;
struct SSpriteElement;

// The first four are also the values of the layout property "UI_State".
enum EButtonState : int { Available = 1, Pressed = 2, Disabled = 4, MouseOver = 8, Hidden = 16 };

// Named by the layout property "UI_ButtonEvent"; stored as an effect element's id.
enum EButtonEffectEvent : int { WhileActive = 32, OnRelease = 64, OnClick = 128, OnHover = 256, Background = 512 };

// The state bit a "UI_State" value names; 0 for anything else.
int StateBit(const char* name);

// The three fields ReadChildStates fills per child.
struct SChildStateRecord {
  int32_t state;
  int32_t unused;
  int32_t setId;
};

// A button drawn as a nested layout whose children are tagged into visual
// sets and states; hit-tests the pointer, runs press, hover and release, and
// sends its event on a click.
class CButtonNode : public Ulmara::Layout::CUserObject::Delegate {
public:
  struct SStateBlock {
    SStateBlock(int state, const char* name) : state(state), name(name) {}
    int state;
    const char* name;
    Ulmara::CList<IObject*> objects;              // not owned
    Ulmara::CList<CRenderDataArray*> arrays;      // owned
  };
  struct SButtonSet {
    int id;
    SStateBlock blocks[4]{SStateBlock(Available, "Available"), SStateBlock(Pressed, "Pressed"),
                          SStateBlock(Disabled, "Disabled"), SStateBlock(MouseOver, "Mouseover")};
    SStateBlock* current = &blocks[0];
    Ulmara::CList<CRenderDataArray*> arrays; // not owned
  };

  explicit CButtonNode(const char* name);
  virtual ~CButtonNode();
  CButtonNode(const CButtonNode&) = delete;
  CButtonNode& operator=(const CButtonNode&) = delete;

  virtual void Tick() {}
  void OnTick(Ulmara::Layout::CUserObject::STickParams*) override { Tick(); }
  void Render() override { Draw(); }
  virtual bool HitTest(const Vector2& point);
  virtual bool OnPointerUp(const Vector2& point);
  virtual bool OnPointerDown(const Vector2& point);
  virtual void AddLayoutObject(IObject* object);
  virtual void RenderArray(CRenderDataArray* array, const Vector2& offset);
  virtual void Draw() { RenderAt(m_drawOffset); }
  virtual void RenderAt(const Vector2& offset);
  virtual void Update(float seconds);
  virtual bool IsVisible() { return m_bVisible; }
  virtual bool OnPointerMove(const Vector2& point);
  virtual void Build(IObject* container, const Vector2& position, const Vector2& scale);
  virtual void AddSelectionZone(IObject* zone, const Vector2& position, const Vector2& scale);
  virtual void SelectSet(int id);
  virtual void BuildStateArrays(SStateBlock& block, Ulmara::CList<CRenderDataArray*>& setArrays, int setId);
  virtual void BuildSet(SButtonSet& set);
  virtual bool SetState(EButtonState state, bool force = false, bool remember = false, bool keep = false);
  virtual void SetSetVisible(bool visible);
  virtual void SetPosition(const Vector2& position);
  virtual void SetOrigin(const Vector2& point);
  virtual void SetVisible(bool visible);
  virtual Vector2 GetCenter();
  virtual void Unused() {}
  virtual void CollectElements(IObject* object, const Vector2& position, const Vector2& scale,
                               std::vector<SRenderElement>& list, int stateBit, int setId);
  virtual void ReadChildStates(SChildStateRecord** records, IObject* container);
  virtual void RenderTitle();
  virtual void ClearSets();
  virtual CRenderDataArray* CreateRenderArray(const std::vector<SRenderElement>& run, int kind);

  // Shown, enabled and taking input: a tap on it would click.
  bool IsTappable() { return m_bVisible && IsVisible() && m_state != Disabled && m_state != Hidden && m_bInputEnabled; }
  // A point on screen that hits the button; false when none is known.
  bool GetTapPoint(Vector2& point);
  // Builds from the own layout object, then adds the extra zones.
  void Rebuild();
  void RecalculateHitBox();
  void AddStateSound(IObject* sound);
  void PlayEffects(int mask, bool loop);
  void StopEffects();
  void ApplyOffset(const Vector2& offset);
  void PlaceAllAt(const Vector2& position);
  void SetChildElementsFlag(int value);
  void SetSpritesDrawnInPlace();
  void SetSpritesDrawnAtOffset();
  // The own array for a dialog's draw tree; it does not own its children.
  CRenderDataArray* CreateRenderData(IObject* object, int id, int flags, int layer, const SRenderTransform& transform);

  bool m_bInputEnabled = true;
  bool m_bVisible = true;
  bool m_bHoverSoundArmed = true;
  int32_t m_iEventId = 0;
  int32_t m_iRequestedSetId = -1;
  Ulmara::CEventArgs* m_pEventArg = nullptr; // not owned
  Ulmara::CEventDispatcher* m_pDispatcher = nullptr;
  EButtonState m_state = Available;
  EButtonState m_baseState = Available;
  float m_fHitMinX = 99.0f, m_fHitMinY = 99.0f, m_fHitMaxX = -99.0f, m_fHitMaxY = -99.0f;
  CRenderDataArray* m_pOwnArray = nullptr;
  Ulmara::CList<CSpineDataArray*> m_idleSpines;       // owned
  Ulmara::CList<CEffectDataArray*> m_backgroundEffects; // owned
  Ulmara::CList<CEffectDataArray*> m_eventEffects;    // owned
  Ulmara::CList<CRenderDataArray*> m_allArrays;       // not owned
  CRenderDataArray* m_pHitZone = nullptr;             // owned
  Ulmara::CList<SButtonSet*> m_sets;                  // owned
  SButtonSet* m_pCurrentSet = nullptr;
  Vector2 m_scale{1.0f, 1.0f};
  Vector2 m_position;
  Vector2 m_elementOrigin; // what the built pictures are offset by
  Vector2 m_drawOffset;
  Ulmara::CList<IObject*> m_extraZones; // not owned
  IObject* m_pOwnObject = nullptr;      // not owned
  IObject* m_pTitle = nullptr;          // not owned, a text object
  Ulmara::CString m_name;
  bool m_bLastHit = false;
  bool m_bTitlePresent = false;
  bool m_bTitleFollows = false;
  bool m_bKeepEffectsWhenHidden = false;
  bool m_bKeepPressSound = true;
  int32_t m_iPressMode = 1;
  CRenderDataArray m_embedded;
  CNewBadgeIcon* m_pBadge = nullptr; // owned
  IObject* m_pSelectionZone = nullptr;
  IObject* m_pPressedSound = nullptr;
  IObject* m_pMouseOverSound = nullptr;
  IObject* m_pAvailableSound = nullptr;
  IObject* m_pDisabledSound = nullptr;
  Ulmara::SSoundHandle m_pressedHandle, m_mouseOverHandle, m_availableHandle, m_disabledHandle;

protected:
  void PlayStateSound(IObject* sound, Ulmara::SSoundHandle* out);
  // The set of the id, made at the end of the list when new.
  SButtonSet& SetOf(int id);

private:
  template <class F>
  void ForEachEffect(F f);
  // The set arrays, the hit zone and the effect and idle Spine arrays.
  void ForEachPlacedArray(const std::function<void(CRenderDataArray*)>& f);
  void ForEachSetSprite(const std::function<void(SSpriteElement&)>& f);
  Ulmara::CResourceBase* m_pSystemFont = nullptr; // looked up, never loaded here
};

// The button that took the last press and has not yet seen its release, and
// the one the pointer last entered; neither owned.
inline CButtonNode* g_pPressedButton = nullptr;
inline CButtonNode* g_pHoveredButton = nullptr;

} // namespace Ovenfly
