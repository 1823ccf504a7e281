#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}
namespace Ulmara::Layout {
class CTextObject;
}

namespace Ovenfly {

class CTasksManager;

// The value is the position of the word in kTaskKindWords.
enum class ETaskKind : int {
  Upgrade,
  GetFree,
  Serve,
  Burn,
  BuyOneUpgrade,
  UpgradeAll,
  FullTable,
  Increase,
  Make,
  UpgradeMore,
  KeepLevel,
  EmptySpot,
  TakeMoney,
  Buy,
  ServeInaRow,
  RepeatLevel,
  BuyUpgrades,
  ServeWithIngredients,
  MakeWithIngredients,
  HoldOnFoodWarmer,
  Combine,
  Repair,
  PlayInTime,
  ClaimIncome,
  ServeWithPrior,
  Complete,
  ServeAll,
  ServeMood,
  IngredientsOnApparatus,
  UseApparatus,
};
constexpr int kTaskKindCount = 30;
extern const char* const kTaskKindWords[kTaskKindCount];

// -1 for a word that is not exactly one of the kinds.
int TaskKindFromWord(const char* word);

struct STaskParams {
  std::string name;
  int level = 0;
  int size = 0;
  int time = 0;
  std::string timeFrom;
  std::string timeTo;
  std::string tz;
};

// One accepted "Task" element of a table, before it is numbered.
struct STaskRow {
  std::string helpPhraseId;
  std::string phraseId;
  int coins = 0;
  int gems = 0;
  int xp = 0;
  ETaskKind kind = ETaskKind::Upgrade;
  bool ignore = false;
  STaskParams params;
};

// The accepted entries of a task table in document order; an entry whose
// kind word is absent or unknown is left out.
std::vector<STaskRow> ReadTaskTable(const tinyxml2::XMLElement* root);

// The font size, lowered by whole steps from the start while the measured
// width exceeds the limit; never below 1, where measuring stops helping.
template <class Measure>
float FitFontSize(float size, float limit, Measure measure)
{
  while (measure(size) > limit && size - 1.0f >= 1.0f)
    size -= 1.0f;
  return size;
}

struct STask {
  STask(const char* helpPhraseId, const char* phraseId, int coins, int gems, int xp, ETaskKind kind, int number,
        bool ignore);

  void SetParams(const STaskParams& params);
  // A null text reads "empty".
  void SetText(const char* text);
  // The size at which the text fits the row's text object; the object's
  // font size follows it.
  void FitText(Ulmara::Layout::CTextObject& object);
  void AddSpotTime(float seconds, int place);
  // The window starts over: timer, counters and spot timers back to 0.
  void RestartWindow();

  int32_t m_nId;
  std::string m_sHelpPhraseId;
  bool m_bClaimed = false;
  bool m_bCompleted = false;
  bool m_bIgnored;
  bool m_bCompletionShown = false;
  std::string m_pcPhraseId;
  std::string m_pcText = "empty";
  float m_fTextScale = 0.0f;
  float m_fTimer = 0.0f;
  float m_fProgress = 0.0f;
  int32_t m_nXp;
  int32_t m_nCoins;
  int32_t m_nGems;
  std::array<int32_t, 10> m_anCounters{};
  ETaskKind m_eKind;
  std::string m_sName;
  int32_t m_nLevel = 0;
  int32_t m_nSize = 0;
  int32_t m_nTime = 0;
  std::string m_sTimeFrom;
  std::string m_sTimeTo;
  std::string m_sTz;
  CTasksManager* m_pManager = nullptr; // the owner
  std::vector<int> m_lSpotKeys;
  std::vector<float> m_lSpotTimers;
};

} // namespace Ovenfly
