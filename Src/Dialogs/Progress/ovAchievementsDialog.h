/*
 * Joins a scrolled list of achievement rows to the dialog framework, whose layout, drawing,
 * pointer, script and event calls arrive through the overrides. The dialog holds both the scroll
 * logic and the row objects; the scroll keeps plain pointers to the rows, and each row keeps a
 * pointer back to the scroll for its clip rectangle. None of the three can therefore be replaced
 * or freed on its own.
 */
#pragma once
#include <memory>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Progress/ovAchievementsScroll.h"
#include "Src/Dialogs/Progress/ovAchievementsScrollBarItem.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

// The achievements the configuration names, one scrolled row each with its
// rewards and progress bar; a completed one is claimed from its row.
class CAchievementsDialog : public CBaseDialogNode, public Ulmara::IEventHandler {
public:
  static constexpr const char* kNodeName = "Achievements";
  static constexpr const char* kLayoutName = "Achievements";
  // The ids tutorial scripts pass through the table "Achievements".
  enum EUIElement : int { UIButtonBack = 0, UIButtonGameCenter = 1, UIScroll = 2, UIButtonClaim = 8 };

  explicit CAchievementsDialog(CGameData* gameData);
  ~CAchievementsDialog() override;

  bool BuildFromLayout() override;
  void PublishScriptTable() override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Render() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;
  void SetUIActiveObj(bool enabled, int element) override;
  void SetUIActiveObjNr(bool enabled, int element, int number) override;
  void SetChildrenEnabled(bool enabled) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  SAchievementsScroll* GetScroll() const { return m_pScroll.get(); }
  // Sorting exchanges the contents of rows and leaves the row objects where they are, so a row
  // kept by pointer may show another achievement after SortRows.
  const std::vector<std::unique_ptr<CAchievementsScrollBarItem>>& GetRows() const { return m_rows; }
  CButtonNode* GetBackButton() const { return m_pBackButton; }
  bool IsBuilt() const { return m_bBuilt; }

private:
  struct SBuildContext;
  void MeasureObject(IObject* object, const Vector2& offset, const Vector2& scale);
  void ReadRows();
  void BuildObject(IObject* object, const Vector2& offset, const Vector2& scale, SBuildContext& context);
  void AddToRows(IObject* object, const Vector2& offset, const Vector2& scale, int tag, int state);
  void RefreshSortRefresh();
  void SelectBackSet(bool loopEffects);
  void Subscribe();
  void Unsubscribe();

  std::unique_ptr<SAchievementsScroll> m_pScroll;
  Ulmara::CList<CRenderDataArray*> m_frontArrays; // owned
  Ulmara::CList<CRenderDataArray*> m_backArrays;  // owned
  // The scroll's own list points at these objects, so SAchievementsScroll::Clear has to drop it
  // before rows are destroyed while the scroll is still in use.
  std::vector<std::unique_ptr<CAchievementsScrollBarItem>> m_rows;
  CButtonNode* m_pBackButton = nullptr; // in the base's button list
  // Half sizes, as the row constructor takes them: a full row is 2 * m_rowHalf.y high.
  Vector2 m_rowHalf;
  Vector2 m_barHalf;
  float m_fBarX = 0.0f;
  IObject* m_pTickObject = nullptr; // not owned
  bool m_bBuilt = false;
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
