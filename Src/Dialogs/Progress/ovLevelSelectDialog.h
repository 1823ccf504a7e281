#pragma once
#include <memory>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Progress/ovLevelSelectScroll.h"
#include "Src/Dialogs/Progress/ovScrollBarItemLevelSelect.h"

namespace Ovenfly {

class CDialogArg;
class CTextDataArray;

// The restaurant's levels in rows of five, scrolled; an open level is
// replayed by tapping it. While the challenge is played the same dialog
// lists the challenge levels and counts down to the challenge's end.
class CLevelSelectDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public ILevelSelectDialog {
public:
  static constexpr const char* kNodeName = "Level select";
  static constexpr const char* kLayoutName = "levelSelection";
  // The ids tutorial scripts pass through the table "LevelSelect".
  enum EUIElement : int { UIButtonBack = 1, UIScroll = 2, UILevelItem = 9, UIButtonPlay = 10 };

  explicit CLevelSelectDialog(CGameData* gameData);
  ~CLevelSelectDialog() override;

  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;
  // The screen kind the dialog is shown over.
  void SetAppStateKind(int kind) override;
  CRenderDataArray* CreateGroupArray(const std::vector<SRenderElement>* group, int kind) override;
  void PublishScriptTable() override;
  void Render() override;
  void RequestLayoutResources(bool whole) override;
  void Update(float dt) override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void SetUIActiveObjNr(bool enabled, int element, int index) override;
  void SetUIActiveObj(bool enabled, int element) override;
  void SetChildrenEnabled(bool enabled) override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void ReleaseLayout() override;
  void OnEvent(const Ulmara::SEvent* event) override;
  void SetCloseEvent(int event) override;
  void UpdateClipRect() override;

  SLevelSelectScroll* GetScroll() const { return m_pScroll.get(); }
  const std::vector<std::unique_ptr<CScrollBarItemLevelSelect>>& GetRows() const { return m_rows; }
  int GetBackEventId() const { return m_iBackEventId; }
  const CDialogArg* GetBackArg() const { return m_pBackArg.get(); }
  CButtonNode* GetPlayButton() const { return m_pPlayButton; }
  CButtonNode* GetBackButton() const { return m_pBackButton; }
  IObject* GetChallengeContainer() const { return m_pChallengeContainer; }
  IObject* GetCountdownText() const { return m_pCountdownText; }
  // "hh:mm:ss" of the seconds, whole days counted as 24 hours each.
  static std::string FormatCountdown(int64_t seconds);

private:
  struct SBuildContext;
  void MeasureObject(IObject* object, const Vector2& offset, const Vector2& scale);
  void BuildObject(IObject* object, const Vector2& offset, const Vector2& scale, SBuildContext& context);
  void BuildFrame(IObject* container, const Vector2& offset, const Vector2& scale, SBuildContext& context);
  void AddToRows(IObject* object, int kind, const Vector2& offset, const Vector2& scale, int frame, int tag,
                 int value);
  void LoadObjectResources(IObject* object, bool challenge);
  void RunCountdown(float dt);
  void RefreshCountdownText(int64_t remaining);
  void ForgetParts();

  int m_iBackEventId = 23;
  float m_fCountdownTick = 0.0f;
  std::unique_ptr<SLevelSelectScroll> m_pScroll;
  Ulmara::CList<CRenderDataArray*> m_mainList;       // owned
  Ulmara::CList<CRenderDataArray*> m_backgroundList; // owned
  std::vector<std::unique_ptr<CScrollBarItemLevelSelect>> m_rows;
  std::vector<IObject*> m_heldObjects;     // their resources are held
  IObject* m_pChallengeContainer = nullptr; // not owned
  IObject* m_pCountdownText = nullptr;      // not owned
  IObject* m_pCountdownEffect = nullptr;    // not owned
  std::unique_ptr<CDialogArg> m_pBackArg;
  CButtonNode* m_pBackButton = nullptr; // in the base's button list
  CButtonNode* m_pPlayButton = nullptr; // in the base's button list
  std::unique_ptr<CTextDataArray> m_pChallengeText;
  Vector2 m_rowHalf;
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
