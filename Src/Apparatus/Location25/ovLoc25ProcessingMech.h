#pragma once
#include <memory>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace Ovenfly {

class CApparatus;
class CIngredient;
class COutputItem;

// Restaurant 25's dishes go through processing stages. Every place of an
// appliance has a row of stages; an input ingredient starts the stage its
// rule names, and a finished stage moves the row on. An ingredient that can
// spoil keeps counting towards its burn time once done.
class CLoc25ProcessingMech {
public:
  enum ERowState : int { ROW_IDLE = 0, ROW_PROCESSING = 1, ROW_DONE = 2, ROW_COOKED = 3, ROW_SPOILED = 4 };
  enum EStageState : int { STAGE_NOT_STARTED = 0, STAGE_DONE = 2, STAGE_SPOILED = 3 };

  struct SInputRule {
    CIngredient* ingredient = nullptr; // the restaurant's
    float CookingTime = -1.0f;
    float BurnTime = -1.0f;
    int saveIndex = -1;
    int ProcessingStageNr = -1;
    bool CanBeSpoiled = true;
    // The CookingTime follows the appliance's level.
    bool levelTime = false;
  };
  struct SStage {
    const SInputRule* rule = nullptr;
    int state = STAGE_NOT_STARTED;
  };
  struct SRow {
    std::vector<SStage> stages;
    int current = 0;
    int stageCount = 0;
    int state = ROW_IDLE;
    float timer = 0.0f;
    bool active = false;

    // Empty again; whether it counts stays as it was.
    void Reset();
    // The rule of the current stage; null when it has none.
    const SInputRule* CurrentRule() const;
    bool IsLastStage() const { return current + 1 == stageCount; }
  };

  explicit CLoc25ProcessingMech(CApparatus& owner) : m_owner(owner) {}
  virtual ~CLoc25ProcessingMech();
  CLoc25ProcessingMech(const CLoc25ProcessingMech&) = delete;
  CLoc25ProcessingMech& operator=(const CLoc25ProcessingMech&) = delete;

  // One "Ingredient" element of the appliance's "Input".
  void ParseInput(const tinyxml2::XMLElement* element);
  // Every input of the appliance element and its "ProcessingStages" count.
  void ParseEquipment(const tinyxml2::XMLElement* element);
  // A row per place of the current level; rules without their own times
  // take the level's.
  void Reset();
  void Update(float dt);
  void StartStage(int row, const COutputItem* ingredient);
  bool CanAccept(int row, const COutputItem* ingredient) const;
  bool IsFinished(int row) const;
  // The rule of the ingredient, preferring one of that stage; null when the
  // ingredient has none.
  const SInputRule* FindRule(const COutputItem* ingredient, int stage = -1) const;
  // Rows are numbered from 1; null outside.
  SRow* GetRow(int row);
  const SRow* GetRow(int row) const;
  void SetStageCount(int count);
  int GetStageCount() const { return m_iStageCount; }
  int GetRowCount() const { return m_iRowCount; }

  virtual void OnStageChanged(int row) = 0;

protected:
  CApparatus& m_owner;

private:
  std::vector<SRow> m_rows;
  int m_iStageCount = 0;
  int m_iRowCount = 0;
  std::vector<std::unique_ptr<SInputRule>> m_rules;
};

} // namespace Ovenfly
