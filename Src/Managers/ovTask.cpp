/*
 * Turns a table of task elements into plain rows, and gives each running task its parameters,
 * text, font size and timing state. ReadTaskTable maps kind words to ETaskKind through the word
 * list, whose order has to match the enum. The rows carry no numbers yet; the manager builds an
 * STask from each and then calls SetParams. Progress toward the goal and the timed window are kept
 * apart, so restarting the window leaves the progress alone.
 */
#include "Src/Managers/ovTask.h"

#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Game/ovXmlRead.h"
#include "ZarN/Font.h"

namespace Ovenfly {

const char* const kTaskKindWords[kTaskKindCount] = {
    "Upgrade",     "GetFree",      "Serve",       "Burn",
    "BuyOneUpgrade", "UpgradeAll", "FullTable",   "Increase",
    "Make",        "UpgradeMore",  "KeepLevel",   "EmptySpot",
    "TakeMoney",   "Buy",          "ServeInaRow", "RepeatLevel",
    "BuyUpgrades", "ServeWithIngredients", "MakeWithIngredients", "HoldOnFoodWarmer",
    "Combine",     "Repair",       "PlayInTime",  "ClaimIncome",
    "ServeWithPrior", "Complete",  "ServeAll",    "ServeMood",
    "IngredientsOnApparatus", "UseApparatus",
};

int TaskKindFromWord(const char* word)
{
  if (!word)
    return -1;
  for (int n = 0; n < kTaskKindCount; ++n)
    if (std::strcmp(word, kTaskKindWords[n]) == 0)
      return n;
  return -1;
}

std::vector<STaskRow> ReadTaskTable(const tinyxml2::XMLElement* root)
{
  std::vector<STaskRow> rows;
  Xml::ForEachChild(root, "Task", [&](const tinyxml2::XMLElement* e) {
    const int kind = TaskKindFromWord(e->Attribute("Id"));
    // The check precedes emplace_back, so a rejected element leaves no empty row. Later rows move
    // up: if the second of three elements is unknown, the third becomes the second row.
    if (kind < 0)
      return;
    STaskRow& row = rows.emplace_back();
    row.helpPhraseId = Xml::Text(e, "HelpPhraseId");
    row.phraseId = Xml::Text(e, "PhraseId");
    row.coins = Xml::Int(e, "Coins");
    row.gems = Xml::Int(e, "Gems");
    row.xp = Xml::Int(e, "Xp");
    row.kind = ETaskKind(kind);
    row.ignore = e->BoolAttribute("Ignore", false);
    row.params = {Xml::Text(e, "Name"),     Xml::Int(e, "Level"),  Xml::Int(e, "Size"), Xml::Int(e, "Time"),
                  Xml::Text(e, "TimeFrom"), Xml::Text(e, "TimeTo"), Xml::Text(e, "Tz")};
  });
  return rows;
}

STask::STask(const char* helpPhraseId, const char* phraseId, int coins, int gems, int xp, ETaskKind kind, int number,
             bool ignore)
    : m_nId(number), m_sHelpPhraseId(helpPhraseId ? helpPhraseId : ""), m_bIgnored(ignore),
      m_pcPhraseId(phraseId ? phraseId : ""), m_nXp(xp), m_nCoins(coins), m_nGems(gems), m_eKind(kind)
{
}

void STask::SetParams(const STaskParams& params)
{
  m_sName = params.name;
  m_nLevel = params.level;
  m_nSize = params.size;
  m_nTime = params.time;
  m_sTimeFrom = params.timeFrom;
  m_sTimeTo = params.timeTo;
  m_sTz = params.tz;
}

void STask::SetText(const char* text) { m_pcText = text ? text : "empty"; }

void STask::FitText(Ulmara::Layout::CTextObject& object)
{
  const float start = object.GetFontSize();
  // Stored before the checks, so a task without a usable font still holds the starting size. A
  // start of 0 must not get past them, because the measuring below divides by it.
  m_fTextScale = start;
  Ulmara::CResourceFont* resource = object.GetAppliedFontResource();
  CFont* font = resource ? resource->m_pFont : nullptr;
  if (!font || start <= 0.0f)
    return;
  object.ApplyToFont(font, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  float width = 0.0f, height = 0.0f;
  // With a width of 300 at size 20 and a limit of 270, sizes 19 and 18 give 285 and 270, so 18 is
  // kept.
  font->GetTextSize(m_pcText.c_str(), 0, &width, &height);
  // A bitmap font's width grows with its size, so one measure serves all.
  m_fTextScale = FitFontSize(start, 256.0f * object.GetSize().x, [&](float size) { return width * size / start; });
  if (m_fTextScale != start)
    object.m_pFontSize->SetValue(object.m_pFontSize->GetValue() * m_fTextScale / start);
}

void STask::AddSpotTime(float seconds, int place)
{
  // Keys and timers are parallel vectors: index n in one belongs to index n in the other, so both
  // must grow and clear together.
  for (size_t n = 0; n < m_lSpotKeys.size(); ++n)
    if (m_lSpotKeys[n] == place) {
      m_lSpotTimers[n] += seconds;
      return;
    }
  m_lSpotKeys.push_back(place);
  m_lSpotTimers.push_back(seconds);
}

void STask::RestartWindow()
{
  m_fTimer = 0.0f;
  m_anCounters.fill(0);
  m_lSpotKeys.clear();
  m_lSpotTimers.clear();
}

} // namespace Ovenfly
