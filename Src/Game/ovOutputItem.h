#pragma once
#include <string>
#include <vector>

namespace Ovenfly {

// The state an ingredient is in when held or required.
enum EItemCondition : int {
  ITEM_CONDITION_NONE = 0, // raw
  ITEM_CONDITION_COMBINED = 1,
  ITEM_CONDITION_GRILLED = 2,
  ITEM_CONDITION_BAKED = 3,
  ITEM_CONDITION_BURNED = 4,
};

// A component's "Preparation": "Grill", "Bake", "None", "Combined"; anything
// else (and null) is raw.
EItemCondition ItemConditionFromPreparation(const char* text);
// The name animations know a condition by ("None", "Combine", "Grill",
// "Bake", "Burn"); "" outside them.
const char* PreparationName(int condition);

class COutputItem;
class IApparatus;

// A dish component, a held item or an accepted item; copied by value.
struct SItemRecord {
  COutputItem* item = nullptr; // not owned
  int condition = ITEM_CONDITION_NONE;
  int typeId = -1;
  int order = 0; // stacking order; -1 any position
  float weight = 0.3f; // seconds a spoiled item takes to fade from its place
  float timer = 0.0f;  // seconds it has lain on a combiner's place
};

// What a customer can be served and a place can hold: an ingredient or a dish.
class COutputItem {
public:
  enum EOutput : int { OUTPUT_DISH = 0, OUTPUT_INGREDIENT = 1 };
  // Serving kinds of dishes; ingredients are "other".
  enum EServing : int { SERVING_HOT_MEAL = 0, SERVING_DRINK = 1, SERVING_OTHER = 2 };

  COutputItem(const char* name, int output, int serving)
      : m_sName(name ? name : ""), m_eOutput(output), m_eServing(serving)
  {
  }
  virtual ~COutputItem() = default;
  COutputItem(const COutputItem&) = delete;
  COutputItem& operator=(const COutputItem&) = delete;

  // 0 for dishes.
  virtual int GetUpgradeLevel() const { return 0; }
  const char* GetName() const { return m_sName.c_str(); }

  std::string m_sName;
  int m_eOutput;
  int m_ePreparation = ITEM_CONDITION_NONE;
  int m_eServing;
};

// A fixed recipe of (ingredient, condition) components.
class CDish : public COutputItem {
public:
  // The type text: "HotMeal", "Drink", anything else (or null) other.
  CDish(const char* name, const char* type);

  // A component with exactly this item and condition.
  bool HasComponent(const COutputItem* item, int condition) const;
  // A component with this item, in any condition.
  bool HasComponent(const COutputItem* item) const;

  bool m_bHasLimitedComponent = false;
  IApparatus* m_pProducer = nullptr; // the appliance naming it as its output; not owned
  std::vector<SItemRecord> m_components; // in file order
};

inline bool IsDish(const COutputItem* item) { return item && item->m_eOutput == COutputItem::OUTPUT_DISH; }

} // namespace Ovenfly
