#pragma once
#include <array>
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Restaurant 28's machines keep one Spine object per appliance level.
using LevelSpines = std::array<Ulmara::Layout::IObject*, 4>;

// Stores the Spine object at its "ApparatusUpgrade"; one outside 0 to 3 is
// left out with a log line, so a stray layout object cannot write past the
// array.
void StoreLevelSpine(LevelSpines& spines, Ulmara::Layout::IObject* spine, const char* apparatusName);
// The object of that level; null when the level has none.
Ulmara::Layout::IObject* LevelSpine(const LevelSpines& spines, int level);
// Shows the object playing the named animation once on track 0, posed at
// its start or its end.
void PoseAtStart(Ulmara::Layout::IObject* spine, const char* animation);
void PoseAtEnd(Ulmara::Layout::IObject* spine, const char* animation);
// Stretches the object's first animation over a run of that length, or
// back to its own pace (seconds 0).
void SetWorkPace(Ulmara::Layout::IObject* spine, float seconds);

// Layout parts whose resources an appliance requested, so that the same
// ones are released even when its level changed in between.
class CHeldLayoutParts {
public:
  void Request(const Ulmara::Layout::IObject* part);
  void ReleaseAll();

private:
  std::vector<const Ulmara::Layout::IObject*> m_parts;
};

} // namespace Ovenfly
