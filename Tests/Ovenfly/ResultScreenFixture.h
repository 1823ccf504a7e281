/*
 * Prepares a result screen for a test and reads back what it did. Free functions describe layout
 * objects; Prepare writes them to files in the test directory, builds the central object with
 * fakes, loads the resources and fills in a finished level. A test then creates the dialog, hands
 * it to Open, and looks at texts, queued wallet commands and the balance. The fakes are reached
 * through the fixture's pointers, which Prepare's factories set, so nearly everything depends on
 * Prepare having run. Teardown goes the other way: dialog, layouts, the resources beneath them,
 * then the base fixture.
 */
#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Progress/ovResultScreenDialog.h"
#include "Src/Game/ovGameData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tests/Common/NullManagers.h"

// The win and lose screens over a real heads-up display, layouts written by
// the layout writer and loaded by the real loaders, with fakes for the
// restaurant, the challenge, the achievements and the dialogs around.
namespace ResultScreenTest {

using namespace Ovenfly;
using ButtonLayouts::Props;

// Each getter reads a public field at the moment of the call, so a test can change the level
// through the fixture's result pointer even after Prepare.
class ResultLocation : public HUDTest::FakeHUDLocation {
public:
  using FakeHUDLocation::FakeHUDLocation;
  int GetLevelNr() const override { return levelNr; }
  int GetChallengeLevelNr() const override { return challengeLevelNr; }
  int GetLevelCount() const override { return levelCount; }
  int GetChallengeLevelCount() const override { return challengeLevelCount; }
  int GetHighestLevelNr() const override { return highest; }
  std::vector<std::pair<int, int>> GetLevelBonuses() const override { return bonuses; }
  float GetWinLoseCoinsEffectDelay() const override { return delay; }
  int levelNr = 7;
  int challengeLevelNr = 2;
  int levelCount = 30;
  int challengeLevelCount = 0;
  int highest = 8;
  std::vector<std::pair<int, int>> bonuses;
  float delay = 0.5f;
};

// Starts without an active challenge; a test sets the flag through the fixture's pointer to get
// the other case.
class ResultChallenges : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return active; }
  bool active = false;
};

class ResultAchievements : public FakeAchievements {
public:
  using FakeAchievements::FakeAchievements;
  int GetUnclaimedCount() const override { return unclaimed; }
  int unclaimed = 0;
};

// The help dialog's page, as the screens set it.
class ResultHelpPage : public CBaseDialogNode, public IHelpDialog {
public:
  // Kind 7 is the same number under which ResultDialogs::FindDialog hands this page out.
  ResultHelpPage() : CBaseDialogNode("HelpInfo", 7, nullptr) {}
  void SetPage(int value) override { page = value; }
  // -1 tells that no page was set, which page 0 could not.
  int page = -1;
};

class ResultDialogs : public HUDTest::FakeDialogs {
public:
  using FakeDialogs::FakeDialogs;
  // The help page is found under 7 whether or not it was opened, and even when top is 7 too,
  // because that test comes first. Other kinds give onTop if they match top, else null.
  IGamePart* FindDialog(int kind) override { return kind == 7 ? &help : kind == top ? onTop : nullptr; }
  ResultHelpPage help;
  // Borrowed: the test that sets it keeps the object alive.
  IGamePart* onTop = nullptr;
};

// A null part leaves the property out, which gives an object the screens cannot find by part. The
// properties come in by value, so the caller's list is not changed.
inline Tools::SLayoutObject Part(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  if (part)
    more.push_back({"UI_WinLoseScreenPart", "string", part});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

inline Tools::SLayoutObject Text(const char* name, const char* part, const char* phrase = nullptr, Props more = {})
{
  Tools::SLayoutObject object = Part("Text", 4, name, part, std::move(more));
  // The text source is set even without a phrase; such a text simply starts with an empty source.
  // With a phrase, the words come from the ResultTexts dictionary that SetUp loads.
  object.textSource = Tools::SLayoutTextSource{};
  if (phrase) {
    object.textSource->type = "Phrase";
    object.textSource->dictionary = "Dictionary:ResultTexts";
    object.textSource->phraseId = phrase;
  }
  return object;
}

// Place 0 means no PlaceNR property, so real places count from 1.
inline Tools::SLayoutObject Effect(const char* name, const char* part, int place = 0, Props more = {})
{
  if (place)
    more.push_back({"PlaceNR", "int", std::to_string(place)});
  Tools::SLayoutObject object = Part("Effect", 6, name, part, std::move(more));
  // Prepare does not list this effect by itself; a test that needs it loaded passes its entry
  // among the further resources.
  object.record = Tools::EffectRecord("Effect:Spark", "Spark");
  return object;
}

// The offset is written as "x;y" text. The default asset suits the buttons; the badge passes the
// layout that Prepare writes for it.
inline Tools::SLayoutObject Nested(const char* name, const char* part, const char* offset,
                                   const char* asset = "Layout2D:HUDButton")
{
  Tools::SLayoutObject object = Part("Layout2D", 3, name, part, {{"Offset", "Vector2", offset}});
  object.record = Tools::AssetRecord(asset);
  return object;
}

// What both screens hold: texts, the five buttons, the badge and the coin
// effects.
inline std::vector<Tools::SLayoutObject> CommonParts()
{
  std::vector<Tools::SLayoutObject> objects = {
      Text("Title", "Text_Title", "RESULT_TITLE"),
      Text("Served", "Text_Served"),
      Text("Lost", "Text_Lost"),
      Text("Earnings", "Text_Earnings"),
      Text("Tips", "Text_Tips"),
      Text("EarnedToday", "Text_EarnedToday"),
      Text("Balance", "Text_CurrentBalance"),
      Text("BonusLevel", "Text_Bonus_Level", "RESULT_NEXT_BONUS"),
      Nested("Continue", "Button_Continue", "0;-0.5"),
      Nested("Help", "Button_Help", "-0.6;-0.5"),
      Nested("LevelSelect", "Button_LevelSelection", "-0.3;-0.5"),
      Nested("Replay", "Button_Replay", "0.3;-0.5"),
      Nested("Achievements", "Button_Achievements", "0.6;-0.5"),
      Nested("Badge", "Badge_Achievements", "0.44;-0.36", "Layout2D:ResultBadge"),
  };
  // Adds Earn1, Tip1, Earn2 and so on, six effects after the fourteen objects above. Counting
  // starts at 1 because Effect takes 0 as no place.
  for (int place = 1; place <= 3; ++place) {
    objects.push_back(Effect(("Earn" + std::to_string(place)).c_str(), "Effect_Earnings", place));
    objects.push_back(Effect(("Tip" + std::to_string(place)).c_str(), "Effect_Tips", place));
  }
  return objects;
}

class ResultScreenFixture : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    HUDFixture::SetUp();
    // Loaded before any layout, since the Text objects made with a phrase refer to this
    // dictionary.
    LoadDictionary("ResultTexts", {{"RESULT_TITLE", "Level %d %s %x"},
                                   {"RESULT_NEXT_BONUS", "Bonus at %d"},
                                   {"RESULT_DONE", "Bonus done"}});
  }
  void TearDown() override
  {
    // The dialog was built from the layouts, so it is destroyed while they are still loaded.
    screen.reset();
    // The layouts before what they use.
    for (auto name = m_layouts.rbegin(); name != m_layouts.rend(); ++name)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name->c_str()))
        resource->Unload();
    // Comes last because the loop above still needs the resource manager.
    HUDFixture::TearDown();
  }

  // Writes and loads the layouts of that name, then builds the central object.
  // Further resources (name, list entry) are listed and loaded first; adjust
  // may swap in parts of its own.
  void Prepare(const std::vector<std::pair<std::string, std::vector<Tools::SLayoutObject>>>& layouts,
               const std::vector<std::pair<std::string, std::string>>& more = {},
               const std::function<void(SGameParts&)>& adjust = {})
  {
    // The achievements badge: its one-digit background centred on the object.
    Tools::SLayoutFile badge;
    badge.xmlObjects = {ButtonLayouts::Sprite("One", "0.1;0.1", "0;0", {{"UI_BadgeIconPart", "string", "1_Digit"}})};
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the loader opens it.
    std::ofstream(TestDir() + "/ResultBadge.2dl") << Tools::MakeLayoutDescriptor(badge);
    std::string list = "<R><Layout2D Name='Layout2D:ResultBadge' FileName='ResultBadge'/>";
    // The badge is noted first: m_layouts is the load order, and TearDown walks it backwards, so
    // the layouts that nest the badge are unloaded before it.
    m_layouts.push_back("Layout2D:ResultBadge");
    // The entry goes into the list as it is. Its Name has to equal the name given beside it,
    // because the load loop below looks that name up and uses the result without a null check.
    for (const auto& [name, entry] : more) {
      list += entry;
      m_layouts.push_back(name);
    }
    // One name serves as file name, resource name and lookup key: "RewardTexts" becomes
    // RewardTexts.2dl and is found again as "RewardTexts". It stands unescaped in an XML
    // attribute, so it must not hold quotes or markup.
    for (const auto& [name, objects] : layouts) {
      Tools::SLayoutFile file;
      file.xmlObjects = objects;
      std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
      list += "<Layout2D Name='" + name + "' FileName='" + name + "'/>";
      m_layouts.push_back(name);
    }
    std::ofstream(TestDir() + "/Result.res") << list << "</R>";
    Build(HUDTest::UsualLayout(), true, [this, &adjust](SGameParts& parts) {
      // Each factory stores the pointer of the fake it makes, here both under the base fixture's
      // type and under the derived one whose fields tests change.
      parts.locationData = [this](CGameData&) -> ILocationData* {
        location = result = new ResultLocation(log, "Location");
        return result;
      };
      parts.challenges = [this](CGameData&) -> IChallengeManager* {
        return challenges = new ResultChallenges(log, "Challenges");
      };
      parts.achievements = [this](CGameData&) -> IAchievementManager* {
        return achievements = new ResultAchievements(log, "Achievements");
      };
      parts.dialogs = [this](CGameData&) -> IDialogManager* {
        return dialogs = helpDialogs = new ResultDialogs(log, "Dialogs");
      };
      // Runs after the factories above are in place, so a test's own factory replaces them. The
      // fixture pointer that the replaced factory would have set then stays null.
      if (adjust)
        adjust(parts);
    });
    Manager()->AddResourceList("Result.res", nullptr);
    // Goes through the names in the order they were noted, so whatever a layout refers to is
    // loaded before the layout itself.
    for (const std::string& name : m_layouts) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name.c_str());
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
    // The state of a finished level, set once the central object exists. Coins 100 and tips 20 add
    // up to the total of 120; a test that changes one of them has to keep the sum. The two
    // counters differ, so texts that mix them up show it.
    game->m_iCurrentLocation = 1;
    game->GetSaveView()->Coins() = 1000;
    Level().coins = 100;
    Level().tips = 20;
    Level().total = 120;
    Level().experience = 9;
    Level().counters[0] = 2;
    Level().counters[1] = 11;
  }

  // Opened the way the dialog manager opens a dialog.
  void Open(CResultScreenDialog& dialog)
  {
    // The order matters: the dialog is loaded before it is built, and it counts as open before
    // OnShow runs.
    dialog.OnOpen();
    dialog.Load(1);
    // A failed assertion returns from Open only. The calling test goes on, with a dialog that was
    // never shown.
    ASSERT_TRUE(dialog.BuildFromLayout());
    dialog.m_bOpen = true;
    dialog.OnShow();
  }

  // Reads from m_shownLayout, which the test has to set first. An object that is absent, is no
  // text or has no text gives "", so an empty result does not tell these apart.
  std::string TextOf(const char* name) const
  {
    auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(ObjectIn(m_shownLayout.c_str(), name));
    const char* value = text ? text->GetText() : nullptr;
    return value ? value : "";
  }
  // The layout has to be loaded, for its resource is used unchecked. The name is a path below
  // "root/", so "Title" looks up "root/Title".
  IObject* ObjectIn(const char* layout, const char* name) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource(layout));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  // The fields of the queued wallet commands of that name, oldest first.
  std::vector<std::string> WalletFields(const char* command) const
  {
    Ovenfly::Currency::RequestQueue& queue = game->GetCurrencyManager()->GetRequestQueue();
    // Held until the function returns, so the queue cannot change during the walk. The fields are
    // copied out and stay valid afterwards.
    auto lock = queue.Lock();
    std::vector<std::string> found;
    // The kind is tested before the cast, because static_cast itself checks nothing.
    for (const auto& request : queue.GetPending())
      if (request->m_eKind == Ovenfly::Currency::kRequestCommand &&
          static_cast<const Ovenfly::Currency::CommandRequest&>(*request).m_sCommandName == command)
        found.push_back(static_cast<const Ovenfly::Currency::CommandRequest&>(*request).m_sFields);
    return found;
  }
  int Balance() const { return int(game->GetSaveView()->Coins()); }

  // Created by the test, not by Prepare; TearDown destroys it.
  std::unique_ptr<CResultScreenDialog> screen;
  // These four are null until Prepare builds the central object, and the fixture does not delete
  // them.
  ResultLocation* result = nullptr;
  ResultChallenges* challenges = nullptr;
  ResultAchievements* achievements = nullptr;
  ResultDialogs* helpDialogs = nullptr;
  // The layout that TextOf searches.
  std::string m_shownLayout;

private:
  std::vector<std::string> m_layouts; // and the further resources, in load order
};

} // namespace ResultScreenTest
