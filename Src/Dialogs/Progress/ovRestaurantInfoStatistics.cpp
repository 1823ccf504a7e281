// The figures the restaurant information dialog shows, from the save block
// of the restaurant and its level-1 and task files.
#include "Src/Dialogs/Progress/ovRestaurantInfoDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"

namespace Ovenfly {

namespace {

// A special value's decimal form, used only above its threshold.
struct SDecimal {
  // Null leaves the whole-number text that ComputeStatistics wrote before.
  const char* format = nullptr;
  // Compared strictly and before dividing, so a value equal to it stays a whole number.
  float threshold = 0.0f;
  float divisor = 1.0f;
};

// A restaurant without a row shows all three values as whole numbers.
struct SSpecialFormats {
  int restaurant;
  SDecimal specials[3];
};

// A threshold of 0 gives decimals to every positive value, while 0 itself stays "0".
constexpr SDecimal k0(const char* format) { return {format, 0.0f, 1.0f}; }
constexpr SDecimal kAbove(const char* format, float threshold) { return {format, threshold, 1.0f}; }

constexpr SSpecialFormats kSpecialFormats[] = {
    {1, {{}, {}, k0("%.5f")}},
    {2, {k0("%.4f"), {}, k0("%.3f")}},
    {3, {k0("%.0f"), {}, k0("%.5f")}},
    {4, {k0("%.5f"), {}, {}}},
    {5, {k0("%.0f"), {}, {}}},
    {8, {k0("%.3f"), {}, {}}},
    {10, {k0("%.3f"), k0("%.3f"), {}}},
    {11, {{}, {}, kAbove("%.2f", 0.01f)}},
    {12, {kAbove("%.2f", 0.01f), {}, {}}},
    {13, {{}, {}, kAbove("%.2f", 0.01f)}},
    {14, {kAbove("%.2f", 0.01f), kAbove("%.2f", 0.01f), kAbove("%.4f", 0.0001f)}},
    {15, {kAbove("%.2f", 0.01f), {}, kAbove("%.2f", 0.01f)}},
    {16, {{}, kAbove("%.2f", 0.01f), {}}},
    {17, {{}, {}, kAbove("%.3f", 0.001f)}},
    // Its second value is kept in seconds and shown in hours.
    {18, {{}, {"%.1f", 0.01f, 3600.0f}, kAbove("%.1f", 0.01f)}},
    {19, {kAbove("%.1f", 0.01f), {}, {}}},
    {20, {{}, kAbove("%.1f", 0.01f), {}}},
    {21, {kAbove("%.3f", 0.001f), kAbove("%.1f", 0.01f), {}}},
    {22, {{}, kAbove("%.1f", 0.01f), {}}},
    {24, {{}, {}, kAbove("%.4f", 0.0001f)}},
    {25, {{}, kAbove("%.3f", 0.0001f), {}}},
    {26, {kAbove("%.3f", 0.001f), {}, {}}},
    {28, {{}, kAbove("%.1f", 0.001f), {}}},
    {29, {kAbove("%.1f", 0.001f), {}, {}}},
    {30, {kAbove("%.1f", 0.0001f), kAbove("%.1f", 0.0001f), {}}},
    {32, {{}, kAbove("%.1f", 0.0001f), {}}},
    {33, {{}, kAbove("%.1f", 0.0001f), {}}},
    {35, {{}, kAbove("%.3f", 0.0001f), {}}},
};


// A missing spine or animation is skipped. The clamp keeps the pose within the animation even
// where a percentage passes 100.
void PoseAt(SSpineElement* spine, float fraction)
{
  if (spine && spine->animation)
    spine->animation->ApplyAnimationAtProgress("animation", std::clamp(fraction, 0.0f, 1.0f));
}

} // namespace

// Without a save block the previous figures stay untouched. Otherwise the order matters: reset,
// read the files, derive the figures, then write texts, bars and spines from them.
void CRestaurantInfoDialog::ComputeStatistics()
{
  SLocationSave* block = Block();
  if (!block)
    return;
  for (int& count : m_iStars)
    count = 0;
  m_fTasks = m_fKitchen = m_fInterior = 0.0f;
  m_iDailyIncome = 0;
  // SetupIncomeAndTasks only adds to these counts, so without the reset a second showing would
  // double them.
  m_iTaskCount = m_iIgnoredTasks = 0;
  // This ratio is in percent, unlike ratio3, and is scaled by 0.01 when the bars are filled: 3 of
  // 12 gives 25, then 0.25.
  const float ratio4 =
      block->totalTipsBonus <= 0.0f ? block->envTipsBonus : block->envTipsBonus / block->totalTipsBonus * 100.0f;
  const float ratio3 = block->totalExitTimeBonus <= 0.0f ? block->envExitTimeBonus
                                                         : block->envExitTimeBonus / block->totalExitTimeBonus;
  SetupIncomeAndTasks();

  int stars = 0, rated = 0;
  // The clamp keeps a saved level count from running the loops past the level slots.
  const int levels = std::clamp(block->mapLevelCount, 0, kLevelsPerLocation);
  for (int i = 0; i < levels; ++i) {
    const int result = block->bestResult[i];
    if (result >= 1 && result <= 3)
      ++m_iStars[result - 1];
  }
  for (int i = 0; i < kLevelsPerLocation; ++i)
    if (block->bestResult[i] > 0) {
      // Stars are summed over all slots, not just the map's levels, and rated counts the same
      // slots, so the average stays consistent.
      stars += block->bestResult[i];
      ++rated;
    }
  // Nonzero stars imply rated is at least 1, so the division is defined. With income 50, 4 rated
  // levels, 7 stars and a bonus of 0.2, 50 * 7 / 12 * 0.2 = 5.83 rounds up to 6, giving 56. Only
  // the member grows; the saved income does not, so the bonus never compounds.
  if (stars != 0)
    m_iDailyIncome += int(std::ceil(float(m_iDailyIncome) * float(stars) / float(3 * rated) * m_fStarBonus));

  const int kitchenSteps = block->apparatusUpgradeSteps + block->ingredientUpgradeSteps;
  if (kitchenSteps > 0) {
    int sum = 0;
    // Only steps above the base level count, up to level 3: level 3 from base 1 adds 2. Skipping
    // level 0 keeps such an entry from subtracting its base level.
    for (const SApparatusSave& entry : block->apparatus)
      if (entry.saveIndex != -1 && entry.level > 0)
        sum += std::min(entry.level, 3) - entry.baseLevel;
    for (const SIngredientSave& entry : block->ingredients)
      if (entry.saveIndex != -1 && entry.level > 0)
        sum += std::min(entry.level, 3) - entry.baseLevel;
    m_fKitchen = float(sum) / float(kitchenSteps) * 100.0f;
  }
  if (block->envUpgradeSteps > 0) {
    int sum = 0;
    // No base level is taken off here, so a timer at level 3 adds 3 steps.
    for (const SEnvTimerSave& entry : block->envTimers)
      if (entry.saveIndex != -1)
        sum += std::min(entry.level, 3);
    m_fInterior = float(sum) / float(block->envUpgradeSteps) * 100.0f;
  }
  m_iLocked = 0;
  for (int i = 0; i < levels; ++i)
    if (block->bestResult[i] < 1)
      ++m_iLocked;
  // Ignored tasks leave the divisor: 10 tasks with 2 ignored and 6 done give 75 percent.
  const int counted = m_iTaskCount - m_iIgnoredTasks;
  if (m_iTaskCount > 0 && counted > 0) {
    int done = 0;
    // The task file may list more tasks than the save has slots, hence the bound.
    for (int i = 0; i < std::min(m_iTaskCount, int(std::size(block->tasks))); ++i)
      if (block->tasks[i].state[0] != 0)
        ++done;
    m_fTasks = float(done) / float(counted) * 100.0f;
  }

  m_fSpecials[0] = block->levelStatistic;
  m_fSpecials[1] = block->kitchenCounter;
  m_fSpecials[2] = block->levelStatistic3;
  m_iIncomePeriod = block->idleIncomePeriod;
  STimeValue now;
  now.SetToGameTime();
  // A start later than the present would make the elapsed time negative, so it is moved to now
  // before the income state is refreshed.
  if (block->idleIncomeStart.seconds > now.seconds) {
    block->idleIncomeStart = now;
    m_pOwner->SetSaveDirty();
  }

  // Three stars come first and locked levels last; the count texts and star spines share this
  // order.
  const int counts[4] = {m_iStars[2], m_iStars[1], m_iStars[0], m_iLocked};
  for (int i = 0; i < 4; ++i)
    FormatString(m_countTexts[i], "%d", counts[i]);
  FormatString(m_incomeText, "%d", m_iDailyIncome);
  m_timeLeftText.clear();
  const float percents[3] = {m_fTasks, m_fKitchen, m_fInterior};
  // The cast truncates, so 99.9 shows as 99%.
  for (int i = 0; i < 3; ++i)
    FormatString(m_percentTexts[i], "%d%%", int(percents[i]));

  const float fractions[kBars] = {
      block->infoPercent * 0.01f,
      block->kitchenSpeedProgress,
      block->totalExtraCustomers == 0 ? 0.0f : float(block->envExtraCustomers) / float(block->totalExtraCustomers),
      ratio3,
      ratio4 * 0.01f,
      block->totalTipTimeBonus == 0.0f ? 0.0f : block->envTipTimeBonus / block->totalTipTimeBonus,
  };
  for (int i = 0; i < kBars; ++i)
    m_bars[i].SetFraction(fractions[i]);

  // Whole numbers are written first because FormatSpecialValues replaces only the texts that need
  // decimals.
  for (int i = 0; i < 3; ++i)
    FormatString(m_specialTexts[i], "%d", int(m_fSpecials[i]));
  FormatSpecialValues();
  RefreshIncomeState();

  // Each spine shows its own share: counts 5, 3, 2 and 10 pose at 0.25, 0.15, 0.1 and 0.5.
  const int all = counts[0] + counts[1] + counts[2] + counts[3];
  for (int i = 0; i < 4; ++i)
    PoseAt(m_pStarSpines[i], all > 0 ? float(counts[i]) / float(all) : 0.0f);
  for (int i = 0; i < 3; ++i)
    PoseAt(m_pPies[i], percents[i] * 0.01f);
  ApplyTexts();
}

// Expects the task counts zeroed by the caller, and sets the income before the star bonus is added
// to it.
void CRestaurantInfoDialog::SetupIncomeAndTasks()
{
  SLocationSave* block = Block();
  if (!block)
    return;
  if (block->mapLevelCount > 0)
    m_iLevelCount = block->mapLevelCount;
  // Once an income of at least 1 is saved, the level file is no longer read.
  if (block->idleIncome >= 1) {
    m_iDailyIncome = block->idleIncomeValue;
  } else {
    std::string name;
    FormatString(name, "Level_01_Loc%02d", m_iLocation);
    bool read = false;
    WithXmlFile(name.c_str(), [&](const tinyxml2::XMLElement* root) {
      if (!root)
        return;
      read = true;
      const int coins = Xml::Int(root, "GeneratingCoins");
      block->idleIncomeValue = coins;
      // Until level 1 has a result the income is 0, so the next call reads the file again;
      // afterwards the coins are saved and reused.
      block->idleIncome = block->bestResult[0] < 1 ? 0 : coins;
      m_iDailyIncome = block->idleIncome;
    });
    if (!read)
      Platform::System::LogTagged("RestaurantInfo", "%s unreadable: the income stays as saved", name.c_str());
    m_pOwner->SetSaveDirty();
  }
  std::string name;
  FormatString(name, "Tasks_Loc%02d", m_iLocation);
  bool read = false;
  WithXmlFile(name.c_str(), [&](const tinyxml2::XMLElement* root) {
    if (!root)
      return;
    read = true;
    Xml::ForEachChild(root, "Task", [&](const tinyxml2::XMLElement* task) {
      // Ignored tasks are counted here too, which is why the percentage subtracts them later.
      ++m_iTaskCount;
      if (task->BoolAttribute("Ignore"))
        ++m_iIgnoredTasks;
    });
  });
  if (!read)
    Platform::System::LogTagged("RestaurantInfo", "%s unreadable: no tasks counted", name.c_str());
  block->taskCount = m_iTaskCount;
  m_pOwner->SetSaveDirty();
}

void CRestaurantInfoDialog::FormatSpecialValues()
{
  const SLoadedDictionary* dictionary = m_pOwner->GetMainDictionary();
  const char* phrase = dictionary ? dictionary->GetText("LOC_STATISTICS_DECIMAL") : nullptr;
  // Only the phrase's first character is used; a missing or empty phrase falls back to a point.
  const char separator = phrase && *phrase ? *phrase : '.';
  for (const SSpecialFormats& row : kSpecialFormats) {
    if (row.restaurant != m_iLocation)
      continue;
    for (int i = 0; i < 3; ++i) {
      const SDecimal& decimal = row.specials[i];
      if (!decimal.format || !(m_fSpecials[i] > decimal.threshold))
        continue;
      // For restaurant 18 a second value of 5400 passes the threshold undivided, then prints as
      // 1.5.
      FormatString(m_specialTexts[i], decimal.format, double(m_fSpecials[i] / decimal.divisor));
      // The format writes a point, so the separator is swapped in afterwards: with a comma, 1.5
      // becomes 1,5.
      std::replace(m_specialTexts[i].begin(), m_specialTexts[i].end(), '.', separator);
    }
  }
  m_pOwner->SetSaveDirty();
}

} // namespace Ovenfly
