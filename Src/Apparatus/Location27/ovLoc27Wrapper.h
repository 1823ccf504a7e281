#pragma once

#include "Src/Apparatus/Location20/ovLoc20Wrapper.h"

namespace Ovenfly {

// Restaurant 27's wrapper: restaurant 20's wrapping table whose animations
// fall back from the levelled name to the plain one, whose wraps wear the
// skin of the base ingredient's level, and whose picked-up wraps are lifted
// by their picture for every kind of pointer.
class CLoc27Wrapper : public CLoc20Wrapper {
public:
  using CLoc20Wrapper::CLoc20Wrapper;

  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void PlaceBase(CItemNode* plate) override;
  void PlayAddAnimation(CItemNode* place, const COutputItem* item) override;
  void StartWrapping(CItemNode* place) override;

  // "<prefix><name>_<level>lvl", else "<prefix><name>" (an ingredient's name
  // and level; empty and 0 without one); empty when the object has neither.
  static std::string FindAnimation(const Ulmara::Layout::IObject* spine, const char* prefix,
                                   const COutputItem* ingredient);
};

} // namespace Ovenfly
