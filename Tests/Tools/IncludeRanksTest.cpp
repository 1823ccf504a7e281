// The game's folders have ranks, lowest first; a file includes only its own
// folder and lower ranks, the dialog families never include each other (a
// dialog is opened by its id through the dialog manager), and nothing in the
// game includes the registry, which builds the real parts for the shell and
// the tests. Reads every include under Src/; the includes the ranks do not
// allow yet are listed, each under the reason it is still there, in
// IncludeRanksAllowList.txt, and an entry that no longer matches an include
// fails too, so the list only shrinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace IncludeRanksCheck {

namespace fs = std::filesystem;

constexpr int kFamilyRank = 7;

// The folders under Src/ and their ranks; a folder's own subfolders
// (Apparatus/Location22, Managers/RVSWrapper) share its rank. The HUD is
// built from the kit's buttons and data arrays, so it ranks above the kit.
const std::map<std::string, int>& Ranks()
{
  static const std::map<std::string, int> ranks = {
      {"Save", 0},
      {"Game", 1},
      {"Dialogs/Kit", 2},
      {"TextObject", 2},
      {"Dialogs/HUD", 3},
      {"Nodes", 4},
      {"Currency", 4},
      {"Apparatus", 5},
      {"Rewards", 5},
      {"Managers", 6},
      {"Dialogs/Progress", kFamilyRank},
      {"Dialogs/Menu", kFamilyRank},
      {"Dialogs/Interior", kFamilyRank},
      {"Dialogs/Upgrade", kFamilyRank},
      {"Dialogs/Shop", kFamilyRank},
      {"Dialogs/LootBox", kFamilyRank},
      {"Dialogs/Events", kFamilyRank},
      {"Dialogs/Wallet", kFamilyRank},
      // The dialogs not yet sorted into the kit, the HUD or a family.
      {"Dialogs", kFamilyRank},
      {"AppStates", 8},
      {"Tutorials", 9},
      {"Registry", 10},
  };
  return ranks;
}

// The ranked folder of a path under Src/ ("Src/Dialogs/Shop/ovShopDialog.h"
// is in "Dialogs/Shop"), or "" for one outside every ranked folder.
std::string RankedFolder(const std::string& path)
{
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');)
    parts.push_back(part);
  if (parts.size() < 3 || parts[0] != "Src")
    return "";
  if (parts.size() > 3 && Ranks().count(parts[1] + "/" + parts[2]))
    return parts[1] + "/" + parts[2];
  return Ranks().count(parts[1]) ? parts[1] : "";
}

// What is wrong with `from` including `to`, or "" when the ranks allow it.
std::string Fault(const std::string& from, const std::string& to)
{
  const std::string a = RankedFolder(from), b = RankedFolder(to);
  if (a.empty())
    return "is in no ranked folder";
  if (b.empty())
    return "includes a file in no ranked folder";
  if (a == b)
    return "";
  if (b == "Registry")
    return "includes the registry";
  const int ra = Ranks().at(a), rb = Ranks().at(b);
  if (ra == kFamilyRank && rb == kFamilyRank)
    return "is a dialog family including another";
  if (ra <= rb)
    return "includes a higher or equal rank (" + a + " -> " + b + ")";
  return "";
}

struct SInclude {
  std::string from, to;
  bool operator<(const SInclude& o) const { return from != o.from ? from < o.from : to < o.to; }
};

// The game file a line includes ("#include \"Src/...\""), or "".
std::string IncludedGameFile(const std::string& line)
{
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#')
    return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0)
    return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line.compare(i, 5, "\"Src/") != 0)
    return "";
  const size_t end = line.find('"', i + 1);
  return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

std::set<SInclude> GameIncludes(const fs::path& root, size_t& read)
{
  std::set<SInclude> out;
  for (const auto& entry : fs::recursive_directory_iterator(root / "Src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
      continue;
    ++read;
    const std::string from = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (const std::string to = IncludedGameFile(line); !to.empty())
        out.insert({from, to});
  }
  return out;
}

// The allow-list: "why: reason" lines, each followed by the includes it
// explains as "Src/from -> Src/to"; other lines starting with '#' are notes.
struct SAllowed {
  std::set<SInclude> entries;
  std::vector<std::string> errors;
};

SAllowed ReadAllowList(std::istream& in)
{
  SAllowed out;
  bool reason = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#')
      continue;
    if (line.rfind("why: ", 0) == 0) {
      reason = line.size() > 5;
      continue;
    }
    const size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) {
      out.errors.push_back("line " + std::to_string(number) + " is neither a reason nor an include: " + line);
      continue;
    }
    if (!reason)
      out.errors.push_back("line " + std::to_string(number) + " has no reason above it: " + line);
    if (!out.entries.insert({line.substr(0, arrow), line.substr(arrow + 4)}).second)
      out.errors.push_back("line " + std::to_string(number) + " is listed twice: " + line);
  }
  return out;
}

TEST(IncludeRanks, TheRanksForbidUpwardIncludesFamiliesIncludingEachOtherAndTheRegistry)
{
  struct SCase {
    const char* from;
    const char* to;
    bool allowed;
  };
  const SCase cases[] = {
      {"Src/Apparatus/Location22/ovLoc22Heap.cpp", "Src/Apparatus/ovHeap.h", true},
      {"Src/Apparatus/ovHeap.cpp", "Src/Apparatus/Location22/ovLoc22Heap.h", true},
      {"Src/Managers/ovSoundLoader.cpp", "Src/Dialogs/Kit/ovButton.h", true},
      {"Src/Dialogs/Shop/ovShopDialog.cpp", "Src/Dialogs/Kit/ovButton.h", true},
      {"Src/Dialogs/Shop/ovShopDialog.cpp", "Src/Dialogs/Shop/ovShopTimer.h", true},
      {"Src/Registry/ovGameParts.cpp", "Src/Tutorials/ovTutorialsManager.h", true},
      {"Src/Registry/ovGameParts.cpp", "Src/Registry/ovGameParts.h", true},
      {"Src/Game/ovGameData.cpp", "Src/Dialogs/Kit/ovButton.h", false},
      {"Src/Save/ovSaveData.cpp", "Src/Game/ovGameData.h", false},
      {"Src/Nodes/ovItemNode.cpp", "Src/Currency/ovCurrencyManager.h", false},
      {"Src/Dialogs/Kit/ovButton.cpp", "Src/Dialogs/HUD/ovHUD.h", false},
      {"Src/Dialogs/HUD/ovHUD.cpp", "Src/Dialogs/Kit/ovButton.h", true},
      {"Src/Dialogs/HUD/ovHUD.cpp", "Src/Nodes/ovItemNode.h", false},
      {"Src/Dialogs/Shop/ovShopDialog.cpp", "Src/Dialogs/Upgrade/ovUpgradeDialog.h", false},
      {"Src/Dialogs/ovTaskListDialog.cpp", "Src/Dialogs/Shop/ovShopDialog.h", false},
      {"Src/Tutorials/ovTutorialsManager.cpp", "Src/Registry/ovGameParts.h", false},
      {"Src/AppStates/ovGame.cpp", "Src/Unranked/ovThing.h", false},
      {"Src/ovLoose.cpp", "Src/Game/ovGameData.h", false},
  };
  for (const SCase& test : cases)
    EXPECT_EQ(Fault(test.from, test.to).empty(), test.allowed) << test.from << " -> " << test.to;
  EXPECT_EQ(Fault("Src/Dialogs/Shop/a.cpp", "Src/Dialogs/Menu/b.h"), "is a dialog family including another");
  EXPECT_EQ(Fault("Src/Tutorials/a.cpp", "Src/Registry/b.h"), "includes the registry");
}

TEST(IncludeRanks, TheAllowListWantsAReasonForEachEntryAndNoEntryTwice)
{
  std::istringstream list("# a note\nSrc/Game/a.cpp -> Src/Managers/b.h\nwhy: the reason\n"
                          "Src/Game/c.cpp -> Src/Managers/d.h\nSrc/Game/c.cpp -> Src/Managers/d.h\nstray\n");
  const SAllowed allowed = ReadAllowList(list);
  EXPECT_EQ(allowed.entries.size(), 2u);
  ASSERT_EQ(allowed.errors.size(), 3u);
  EXPECT_NE(allowed.errors[0].find("no reason"), std::string::npos);
  EXPECT_NE(allowed.errors[1].find("twice"), std::string::npos);
  EXPECT_NE(allowed.errors[2].find("neither"), std::string::npos);
}

TEST(IncludeRanks, EveryGameIncludeKeepsTheRanksOrIsAListedException)
{
  const fs::path root(SR_SOURCE_DIR);
  size_t read = 0;
  const std::set<SInclude> includes = GameIncludes(root, read);
  ASSERT_GT(read, 1000u) << "the sources were not read";
  std::ifstream file(root / "Tests/Tools/IncludeRanksAllowList.txt");
  ASSERT_TRUE(file) << "the allow-list is missing";
  const SAllowed allowed = ReadAllowList(file);
  for (const std::string& error : allowed.errors)
    ADD_FAILURE() << "IncludeRanksAllowList.txt: " << error;

  std::string faults, stale;
  for (const SInclude& inc : includes) {
    const std::string fault = Fault(inc.from, inc.to);
    if (!fault.empty() && !allowed.entries.count(inc))
      faults += inc.from + " -> " + inc.to + ": " + fault + "\n";
  }
  for (const SInclude& entry : allowed.entries)
    if (!includes.count(entry) || Fault(entry.from, entry.to).empty())
      stale += entry.from + " -> " + entry.to + "\n";
  EXPECT_EQ(faults, "") << "include only your own folder and lower ranks; open a dialog by its id";
  EXPECT_EQ(stale, "") << "these exceptions are gone: take them off the allow-list";
}

} // namespace IncludeRanksCheck
