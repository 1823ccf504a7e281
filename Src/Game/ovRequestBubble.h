#pragma once
#include <map>
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class ILocationData;
struct SRequestVisual;

// The layout objects a customer's order bubble is drawn from: the bubble's
// frame, and for one, two or three requests (the row) and each position in
// the bubble (the column) the dish object of every appliance, by the
// appliance's save index.
class CRequestBubble {
public:
  static constexpr int kRows = 3;
  static constexpr int kColumns = 3;

  // What an appliance that lays its dishes out itself implements.
  class DishLayoutDelegate {
  public:
    virtual void LayoutDish(SRequestVisual& visual) = 0;

  protected:
    ~DishLayoutDelegate() = default;
  };

  // The objects of one appliance's dish at one place of the bubble.
  struct SPlacement {
    bool hasIngredientPosition = false;
    Ulmara::Layout::IObject* current = nullptr;
    Ulmara::Layout::IObject* defaultObject = nullptr;
    DishLayoutDelegate* delegate = nullptr; // not owned
    // Each shows the dish for one upgrade level of an ingredient.
    std::vector<Ulmara::Layout::IObject*> variants;
  };
  using PlacementMap = std::map<int, SPlacement>;

  explicit CRequestBubble(ILocationData* location) : m_pLocation(location) {}

  // The children of the object's nested layout are the bubble's frame.
  void AddBaseObjects(Ulmara::Layout::IObject* object);
  // Sorts the dish objects of the object's nested layout into the maps.
  void Build(Ulmara::Layout::IObject* object);
  void SetDishLayoutDelegate(int saveIndex, DishLayoutDelegate* delegate);
  // Requests the objects the restaurant can show now, and the frame.
  void RequestObjects();
  void ReleaseObjects();
  // Each placement shows the variant of its ingredient's current level, or
  // its default object.
  void SelectVariants();
  // Forgets every object; release them first.
  void Clear();

  // Row and column 1 to 3; null outside or without an entry.
  SPlacement* FindPlacement(int row, int column, int saveIndex);
  SPlacement& GetPlacement(int row, int column, int saveIndex);
  const PlacementMap& GetMap(int index) const { return m_maps[index]; }

  bool m_bHasVariants = false;
  std::vector<Ulmara::Layout::IObject*> m_baseObjects;
  std::vector<Ulmara::Layout::IObject*> m_layoutObjects;
  std::vector<Ulmara::Layout::IObject*> m_requestedObjects;

private:
  // Whether the variant's ingredient exists at the variant's level; any
  // level (-1) counts when anyLevel is set.
  bool ShowsCurrentLevel(const Ulmara::Layout::IObject* object, bool anyLevel) const;
  void Request(Ulmara::Layout::IObject* object);

  ILocationData* m_pLocation; // not owned
  PlacementMap m_maps[kRows * kColumns];
};

} // namespace Ovenfly
