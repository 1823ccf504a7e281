#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

class CTextDataArray;

// The pop-up that explains one level task. Its one layout holds the help of
// every task of every restaurant: objects shared by all, the fallback screen
// with the task's help text, and objects of one (restaurant, task) pair.
class CTaskListHelp : public CBaseDialogNode {
public:
  static constexpr const char* kNodeName = "TaskListHelp";
  static constexpr const char* kLayoutName = "TaskListHelp";
  static constexpr int kSide = 40; // restaurants and tasks per restaurant

  explicit CTaskListHelp(CGameData* gameData);
  ~CTaskListHelp() override;

  bool BuildFromLayout() override;
  void OnShow() override;
  void Render() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;

  // Written by the task list before it opens the dialog.
  void SetTask(int number, const std::string& helpPhraseId);
  int GetTaskNumber() const { return m_iTask; }
  int GetRestaurant() const { return m_iRestaurant; }
  // What Render draws for the restaurant and task now: the task's own list,
  // or the fallback when it has none or is outside the table.
  const std::vector<std::unique_ptr<CRenderDataArray>>& ShownList() const;
  const std::vector<std::unique_ptr<CRenderDataArray>>& GetShared() const { return m_shared; }
  const std::vector<std::unique_ptr<CRenderDataArray>>& GetFallback() const { return m_fallback; }
  const std::vector<std::unique_ptr<CRenderDataArray>>& TaskList(int restaurant, int task) const;
  CButtonNode* GetOkButton() const { return m_pOkButton; }
  CTextDataArray* GetHelpText() const { return m_pHelpText; }

private:
  using List = std::vector<std::unique_ptr<CRenderDataArray>>;
  struct SEntry;
  void Sort(IObject* object, const Vector2& position, const Vector2& scale, std::vector<SEntry>& entries);
  template <class F>
  void ForEachList(F f);

  int m_iTask = 0;
  int m_iRestaurant = 0;
  std::vector<List> m_taskScreens; // kSide x kSide, [restaurant - 1][task - 1]
  List m_fallback;
  List m_shared;
  CButtonNode* m_pOkButton = nullptr; // in the base's button list
  std::string m_sHelpPhraseId;
  CTextDataArray* m_pHelpText = nullptr; // in the fallback list
};

} // namespace Ovenfly
