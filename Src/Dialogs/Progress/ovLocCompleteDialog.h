#pragma once
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

class CDialogArg;

// The pop-up after a restaurant's last level: the restaurant's picture and
// the verdict, excellent when every level has three stars (which marks the
// restaurant perfected) or poor. Its one button opens the pending level-ups,
// else leads back to the restaurant map.
class CLocCompleteDialog : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "LocationCompleted";
  // Object tags: the close button, the two verdicts, a restaurant's picture,
  // everything else.
  enum ETag : int { TagButton = 1, Excellent = 2, Poor = 4, TagRestaurant = 8, TagAlways = 16 };
  static constexpr int kStarsForExcellent = 3;

  explicit CLocCompleteDialog(CGameData* gameData);
  ~CLocCompleteDialog() override;

  void RequestLayoutResources(bool whole) override;
  void Update(float dt) override;
  void Clear() override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void ReleaseLayout() override;

  // What tests read.
  int GetVerdict() const { return m_iVerdict; }
  int GetRestaurant() const { return m_iRestaurant; }
  CButtonNode* GetCloseButton() const { return m_pCloseButton; }
  CDialogArg* GetCloseArg() const { return m_pCloseArg.get(); }

private:
  struct SPart {
    IObject* object; // in the loaded layout
    int tag;
    int place; // "PlaceNR" of a restaurant's picture
  };
  void AddLayoutRootObject(IObject* object) override;
  void ChooseTarget();
  int DecideVerdict();
  bool IsShown(const SPart& part) const;

  CButtonNode* m_pCloseButton = nullptr; // owned by the base's list
  std::unique_ptr<CDialogArg> m_pCloseArg;
  int m_iVerdict = Poor;
  int m_iRestaurant = 0;
  std::vector<SPart> m_parts;
  // What LoadResources requested, released with the layout.
  std::vector<IObject*> m_requested;
  bool m_bContainersRequested = false;
};

} // namespace Ovenfly
