#pragma once
#include <cstdint>
#include <vector>

#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovManagers.h"

namespace Ulmara {
class CEventArgs;
class CEventDispatcher;
class CResourceBase;
namespace Layout {
class CLayout2D;
}
} // namespace Ulmara

namespace Ovenfly {

class CButtonNode;
class CGameData;
class CLayout2DNode;

// The tags PrepareContainer gives each object of a container.
struct SObjectTags {
  int32_t id = 0;
  int32_t flags = 0;
  int32_t layer = -1;
};

// Base of every dialog: built once, then loaded, built from its layout,
// shown, closed and unloaded by the dialog manager, and drawn through its
// layout node by the dialog renderer. Gives the standard ways of turning a
// layout into render-data arrays and buttons and forwards the pointer to its
// buttons; the hooks are empty.
class CBaseDialogNode : public IGamePart {
public:
  static constexpr const char* kBuiltNodeName = "SpecialOfferMachine";

  CBaseDialogNode(const char* nodeName, int kind, CGameData* owner);
  ~CBaseDialogNode() override;
  CBaseDialogNode(const CBaseDialogNode&) = delete;
  CBaseDialogNode& operator=(const CBaseDialogNode&) = delete;

  virtual bool IsClosed() { return m_bClosed; }
  virtual bool ClaimLayoutObject(IObject* first, CRenderDataArray* list, int id, int flags, int layer);
  virtual bool ShowsDialogBelow() { return false; }
  virtual bool OnPointerDown(const Vector2& point);
  virtual bool OnPointerUp(const Vector2& point);
  // The first button that takes the release, or null (none while hidden).
  CButtonNode* ReleasedButton(const Vector2& point);
  // The application was suspended or resumed while the dialog was on top.
  virtual void OnSuspend() {}
  virtual void OnResume() {}
  // The game data dropped the dialog's timed offer.
  virtual void OnTimerEnded() {}
  virtual bool Reshow() { return true; }
  virtual void BuildContainerRenderData(CRenderDataArray* list, Ulmara::Layout::CLayout2D* layout, IObject* parent);
  virtual void AddLayoutObject(CRenderDataArray* array, IObject* object, int id, int flags, int layer);
  virtual void SetAppStateKind(int) {}
  virtual void PrepareContainer(std::vector<SObjectTags>& records, Ulmara::Layout::CLayout2D* layout, IObject* parent);
  virtual void BuildRenderArrays(const std::vector<SRenderElement>& elements,
                                 Ulmara::CList<CRenderDataArray*>& arrays);
  virtual CRenderDataArray* CreateGroupArray(const std::vector<SRenderElement>* group, int kind);
  virtual CRenderDataArray* CreateRenderArray(const std::vector<SRenderElement>* group, int kind);
  virtual void PublishScriptTable() {}
  virtual void BeforeLoad() {}
  virtual void Unload();
  virtual void Load(int step);
  virtual void Render();
  virtual void OnOpen() {}
  virtual void RequestLayoutResources(bool) {}
  virtual void OnClosed() {}
  virtual void OnBeforeDestroy() {}
  virtual void Update(float) {}
  virtual void Clear();
  virtual void SetOffset(const Vector2& offset);
  virtual void SetLoaded(bool loaded) { m_bLoaded = loaded; }
  virtual void SetUIActiveObjNr(bool enabled, int element, int) { SetUIActiveObj(enabled, element); }
  virtual void SetUIActiveObj(bool, int) {}
  virtual void SetChildrenEnabled(bool enabled);
  virtual bool OnPointerMove(const Vector2& point);
  virtual void Close(bool refresh);
  // Escape: what a tap on the dialog's back button does, through the
  // dialog's own pointer handling; a dialog without one closes. True when
  // the dialog acted.
  virtual bool GoBack();
  virtual bool RequestOpen();
  virtual Vector2 GetElementPosition(int) { return {0.0f, 0.0f}; }
  virtual bool BuildFromLayout();
  virtual void AddLayoutRootObject(IObject*) {}
  virtual void OnShow() {}
  virtual void ReleaseLayout();

  // Every object but a "HiddenZone" dummy, which becomes the hidden zone.
  bool AcceptLayoutObject(IObject* object);
  // A visible button with that event; built from the scene object's nested
  // layout when one is given. The dialog owns it.
  CButtonNode* CreateButton(const char* name, IObject* scene, int eventId, Ulmara::CEventArgs* eventArg);
  bool IsClosingDone() const { return m_bClosingDone1 && m_bClosingDone2; }
  // The button Escape taps: the first shown and enabled one that closes the
  // dialog or goes back, else one that leaves for another screen, else one
  // that continues; null when there is none.
  virtual CButtonNode* GetBackButton();
  // The loaded layout of the layout resource; null while there is none.
  Ulmara::Layout::CLayout2D* GetLayout() const;

  bool m_bHeaderFlag = true;
  bool m_bVisible = true;
  bool m_bOpen = false;
  bool m_bReleaseOnUnload = false;
  const char* m_szNodeName; // not owned
  int32_t m_iWord = 0;
  float m_fParam1 = 20.0f;
  float m_fParam2 = 17.0f;
  int32_t m_iKind;
  CGameData* m_pOwner;                      // not owned
  Ulmara::CList<CButtonNode*> m_buttons;    // owned
  Ulmara::CEventDispatcher* m_pDispatcher;
  CLayout2DNode* m_pLayoutNode = nullptr;   // owned
  Vector2 m_center{0.0f, 0.0f};
  Vector2 m_offset{0.0f, 0.0f};
  Vector2 m_scale{1.0f, 1.0f};
  Vector2 m_size;
  Vector2 m_max;
  Vector2 m_min;
  int32_t m_iSpare[5] = {};
  uint32_t m_uShadeColor = 0xA8000000u;
  Ulmara::CResourceBase* m_pDebugFont = nullptr;
  bool m_bClosed = true;
  bool m_bLoaded = false;
  bool m_bLoadsInSteps = false;
  int32_t m_iLoadStep = 1;
  Ulmara::CResourceBase* m_pLayoutResource = nullptr; // not owned
  bool m_bSpareFlag = false;
  bool m_bClosingDone1 = true;
  bool m_bClosingDone2 = true;
  Vector2 m_hiddenZoneCenter{0.0f, 0.0f};
  Vector2 m_hiddenZoneSize{0.0f, 0.0f};
  bool m_bLoadInBackground = false;
};

} // namespace Ovenfly
