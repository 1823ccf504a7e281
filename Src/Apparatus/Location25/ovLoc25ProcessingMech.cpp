/*
 * Takes each place's dish through its processing stages, using the input rules and stage count
 * read from the equipment XML. ParseEquipment has to run before Reset, which sizes the rows by the
 * upgrade's PlaceCount and that stage count. From then on StartStage gives the current stage its
 * rule and sets the row running, and Update adds time until the row is done, cooked or spoiled.
 * Stages point into m_rules, while progress lives in the rows, which an owner can also change
 * through GetRow. OnStageChanged reports a started, done or spoiled stage to the derived class.
 */
#include "Src/Apparatus/Location25/ovLoc25ProcessingMech.h"

#include <algorithm>

#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovManagers.h"
#include "tinyxml2.h"

namespace Ovenfly {

CLoc25ProcessingMech::~CLoc25ProcessingMech() = default;

void CLoc25ProcessingMech::SRow::Reset()
{
  for (SStage& stage : stages)
    stage = SStage{};
  current = 0;
  state = ROW_IDLE;
  timer = 0.0f;
}

const CLoc25ProcessingMech::SInputRule* CLoc25ProcessingMech::SRow::CurrentRule() const
{
  // With a stage count of 0 the list is empty and current is 0, so the range check gives null here
  // as well.
  return current >= 0 && current < int(stages.size()) ? stages[size_t(current)].rule : nullptr;
}

// A rule without an ingredient of the restaurant could never start a
// stage, so it is left out.
void CLoc25ProcessingMech::ParseInput(const tinyxml2::XMLElement* element)
{
  const char* name = element->Attribute("Name");
  ILocationData* location = m_owner.m_pcLocationData;
  CIngredient* ingredient = location && name ? location->FindIngredient(name) : nullptr;
  if (!ingredient) {
    Platform::System::LogTagged("Apparatus", "%s: input \"%s\" is no ingredient of the restaurant; left out",
                                m_owner.GetName(), name ? name : "");
    return;
  }
  auto rule = std::make_unique<SInputRule>();
  rule->ingredient = ingredient;
  rule->CookingTime = element->FloatAttribute("CookingTime", -1.0f);
  rule->BurnTime = element->FloatAttribute("BurnTime", -1.0f);
  rule->saveIndex = location->GetIngredientIndex(name);
  rule->ProcessingStageNr = element->IntAttribute("ProcessingStageNr", -1);
  rule->CanBeSpoiled = element->BoolAttribute("CanBeSpoiled", true);
  // Each rule has its own heap object, so the pointers that stages hold stay valid while m_rules
  // grows.
  m_rules.push_back(std::move(rule));
}

void CLoc25ProcessingMech::ParseEquipment(const tinyxml2::XMLElement* element)
{
  const tinyxml2::XMLElement* input = element->FirstChildElement("Input");
  for (const tinyxml2::XMLElement* e = input ? input->FirstChildElement("Ingredient") : nullptr; e;
       e = e->NextSiblingElement("Ingredient"))
    ParseInput(e);
  if (const tinyxml2::XMLElement* stages = element->FirstChildElement("ProcessingStages"))
    SetStageCount(stages->IntAttribute("Count", -1));
}

void CLoc25ProcessingMech::SetStageCount(int count)
{
  if (count < 0)
    Platform::System::LogTagged("Apparatus", "%s: %d processing stages; none kept", m_owner.GetName(), count);
  m_iStageCount = std::max(count, 0);
}

void CLoc25ProcessingMech::Reset()
{
  const SApparatusUpgrade* upgrade = m_owner.m_pcUpgrade;
  m_iRowCount = upgrade ? std::max(upgrade->PlaceCount, 0) : 0;
  SRow empty;
  empty.stageCount = m_iStageCount;
  empty.stages.resize(size_t(m_iStageCount));
  // Fresh rows drop all progress and may move in memory, so a pointer from GetRow must not be kept
  // across this call.
  m_rows.assign(size_t(m_iRowCount), empty);
  if (!upgrade)
    return;
  for (const std::unique_ptr<SInputRule>& rule : m_rules) {
    // levelTime marks a time taken from an upgrade, so the next Reset replaces it with the new
    // level's. Without the flag, the first level's positive value would pass for the rule's own
    // time.
    if (rule->CookingTime <= 0.0f || rule->levelTime) {
      rule->CookingTime = upgrade->CookingTime;
      rule->levelTime = true;
    }
    if (rule->CanBeSpoiled && rule->BurnTime < 0.0f)
      rule->BurnTime = upgrade->BurnTime;
  }
}

CLoc25ProcessingMech::SRow* CLoc25ProcessingMech::GetRow(int row)
{
  return row >= 1 && row <= int(m_rows.size()) ? &m_rows[size_t(row - 1)] : nullptr;
}

const CLoc25ProcessingMech::SRow* CLoc25ProcessingMech::GetRow(int row) const
{
  return row >= 1 && row <= int(m_rows.size()) ? &m_rows[size_t(row - 1)] : nullptr;
}

const CLoc25ProcessingMech::SInputRule* CLoc25ProcessingMech::FindRule(const COutputItem* ingredient, int stage) const
{
  const SInputRule* first = nullptr;
  for (const std::unique_ptr<SInputRule>& rule : m_rules) {
    if (!ingredient || rule->ingredient != ingredient)
      continue;
    // Example: with rules for stages 0 and 2 of one ingredient, stage 2 gets the second rule,
    // while stage 1 falls back to the first.
    if (rule->ProcessingStageNr == stage)
      return rule.get();
    if (!first)
      first = rule.get();
  }
  return first;
}

void CLoc25ProcessingMech::StartStage(int number, const COutputItem* ingredient)
{
  SRow* row = GetRow(number);
  if (!row)
    return;
  // A row without stages gets no rule here; the next Update then finds none and stops the row.
  if (row->current >= 0 && row->current < int(row->stages.size()))
    row->stages[size_t(row->current)].rule = FindRule(ingredient, row->current);
  row->active = true;
  row->state = ROW_PROCESSING;
  OnStageChanged(number);
}

bool CLoc25ProcessingMech::CanAccept(int number, const COutputItem* ingredient) const
{
  const SRow* row = GetRow(number);
  if (!row || (row->state != ROW_IDLE && row->state != ROW_DONE))
    return false;
  const SInputRule* rule = FindRule(ingredient, row->current);
  // FindRule can fall back to a rule of another stage, so the stage number is compared once more
  // before the item is accepted.
  return rule && rule->ProcessingStageNr == row->current;
}

bool CLoc25ProcessingMech::IsFinished(int number) const
{
  const SRow* row = GetRow(number);
  return row && !row->active && row->IsLastStage() && (row->state == ROW_DONE || row->state == ROW_COOKED);
}

// A stage without a rule has no time to count, so its row stops.
void CLoc25ProcessingMech::Update(float dt)
{
  for (int number = 1; number <= int(m_rows.size()); ++number) {
    SRow& row = m_rows[size_t(number - 1)];
    if (!row.active)
      continue;
    const SInputRule* rule = row.CurrentRule();
    if (!rule) {
      row.active = false;
      continue;
    }
    row.timer += dt;
    // The owner's override replaces the cooking time only; the burn time below still comes from
    // the rule.
    const float time = m_owner.m_bDurationOverride ? m_owner.m_fDurationOverride : rule->CookingTime;
    if (row.state == ROW_PROCESSING && row.timer > time) {
      // Time beyond the limit is dropped, and burning counts from zero. Example: on a single stage
      // with CookingTime 5 and BurnTime 3, the dish is cooked just after 5 s and spoiled just
      // after 3 s more.
      row.timer = 0.0f;
      row.state = rule->CanBeSpoiled ? ROW_COOKED : ROW_DONE;
      row.active = rule->CanBeSpoiled;
      row.stages[size_t(row.current)].state = STAGE_DONE;
      if (!row.IsLastStage())
        ++row.current;
      // The override may rebuild m_rows, as the seasoning board does after a hand-over, so row
      // must not be touched after this call; the loop reads the size again.
      OnStageChanged(number);
    } else if (rule->CanBeSpoiled && !m_owner.IsCookingFrozen() && row.state == ROW_COOKED &&
               row.timer > rule->BurnTime) {
      row.timer = 0.0f;
      row.state = ROW_SPOILED;
      row.active = false;
      row.stages[size_t(row.current)].state = STAGE_SPOILED;
      OnStageChanged(number);
    }
  }
}

} // namespace Ovenfly
