#pragma once
#include <vector>

#include "Src/Apparatus/ovSpawner.h"

namespace Ovenfly {

class CLoc36SpawnerNode;

// Restaurant 36's spawner fills its places one at a time: whenever no place
// is busy, the lowest-numbered empty place starts. Each place is drawn by
// its own "Output" Spine picture.
class CLoc36Spawner : public CSpawner {
public:
  using CSpawner::CSpawner;

  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void OnItemUsed(int place) override;
  void FinishPlace(int place) override;
  void StartPlace(int place) override;
  void PickUpItem(CItemNode* place) override;

  // Starts the first empty place of the level unless a place is busy.
  virtual void SpawnNext();

  std::vector<CLoc36SpawnerNode*> m_lSpawnerNodes; // in m_lItemNodes, which owns them
  CLoc36SpawnerNode* m_pDragPicture = nullptr;      // the drag node, which m_pcDragNode owns

private:
  CLoc36SpawnerNode* FindSpawnerNode(int place) const;
  void PlayPlace(int place, const char* animation);
  static void SetPictureVisible(CLoc36SpawnerNode* node, bool visible);
};

} // namespace Ovenfly
