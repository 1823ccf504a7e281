/*
 * Exercises the dictionary list, its entries and the combined text against real dictionaries that
 * are written to disk, loaded and registered with a resource manager. SetUp prepares two of them,
 * and most tests wrap these in entries and add them to a list of their own. Both hold one common
 * phrase ID, and each text starts with its dictionary's name, so the text returned shows which
 * dictionary answered. The manager is also installed as the global instance, which TearDown has to
 * undo before the fixture goes.
 */
#include "Tests/Common/AppTestSupport.h"
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/TextObject/ovCombinedText.h"
#include "ZarN/ZCore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ovenfly::CCombinedText;
using Ovenfly::CDictionaryList;
using Ovenfly::SLoadedDictionary;
using Ulmara::CResourceDictionary;
using Ulmara::Layout::CPhraseText;
using Ulmara::Layout::CPlainText;
using Ulmara::Layout::ITextSource;

// An English dictionary of the given phrases, each text "<name>:<id>".
void WriteDictionary(const std::string& dir, const std::string& name, const std::vector<std::string>& ids)
{
  // Two files make one dictionary: the tables list the IDs and name the language file, which holds
  // the texts. For "Menu" with OK and PLAY, Menu.dix points to Menu_en.dix, and that file holds
  // "Menu:OK" and "Menu:PLAY". Names and IDs go in unescaped, so they must not contain XML special
  // characters.
  std::string tables = "<Dictionary Version=\"2.0\" Format=\"Dictionary-Tables\"><Group>";
  std::string texts = "<Dictionary Version=\"2.0\" Format=\"Dictionary-Texts\"><Group>";
  for (const std::string& id : ids) {
    tables += "<Phrase ID=\"" + id + "\"/>";
    texts += "<Phrase ID=\"" + id + "\">" + name + ":" + id + "</Phrase>";
  }
  tables += "</Group><FileTable><File Language=\"en\">" + name + "_en.dix</File></FileTable></Dictionary>";
  texts += "</Group></Dictionary>";
  WriteText(dir + "/" + name + ".dix", tables);
  WriteText(dir + "/" + name + "_en.dix", texts);
}

// Keeps the sources in the order of the calls, so a test can check both how often a change was
// reported and which object reported it.
struct SChanges {
  void Changed(ITextSource* source) { sources.push_back(source); }
  std::vector<ITextSource*> sources;
};
using ChangeListener = Ulmara::FunctionMember<SChanges, void, ITextSource*>;

// Opens the mode check of Clone to a test.
class CBrokenCombinedText : public CCombinedText {
public:
  using CCombinedText::CCombinedText;
  // Clone has no case for mode 7, so the next Clone call ends in its fatal message.
  void Break() { SetMode(7); }
};

// Two loaded dictionaries registered with a resource manager: "Menu" (older)
// and "Shop" (newer) both hold "OK"; only Menu holds "PLAY", only Shop "BUY".
class DictionaryList : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    // The directory carries the running test's name, so tests do not share dictionary files.
    m_dir = MakeTestDir(std::string("DictionaryList_") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteDictionary(m_dir, "Menu", {"OK", "PLAY"});
    WriteDictionary(m_dir, "Shop", {"OK", "BUY"});
    Ulmara::CResourceManager::SetInstance(&manager);
    loader = std::make_unique<CResourceDictionary::Loader>(&context, &dispatcher);
    menu = Add("Dictionary:Menu", "Menu");
    shop = Add("Dictionary:Shop", "Shop");
  }
  void TearDown() override
  {
    // The manager is a fixture member and is destroyed after this method, so the global pointer
    // would dangle if it stayed set.
    Ulmara::CResourceManager::SetInstance(nullptr);
    Zarn::ResetEngineStateForTests();
  }

  // Registers the resource under its full name, then loads it on the spot with BeginLoad and
  // EndLoad, so GetDictionary can be used right after. The path goes in without ".dix", and
  // WriteDictionary must have written the files before.
  CResourceDictionary* Add(const char* name, const std::string& file)
  {
    auto* resource = static_cast<CResourceDictionary*>(
        loader->CreateFromXml(name, (m_dir + "/" + file).c_str(), nullptr, true));
    manager.AddResource(name, resource);
    resource->BeginLoad();
    resource->EndLoad();
    return resource;
  }
  // The new entry belongs to the caller until a list takes it with AddUnique.
  static SLoadedDictionary* Entry(CResourceDictionary* resource)
  {
    return new SLoadedDictionary(resource, resource->GetDictionary());
  }

  ScopedDiskVolume disk;
  Ulmara::CEventDispatcher dispatcher;
  Ulmara::CAppContext context;
  Ulmara::CResourceManager manager;
  // Declared after the context and the dispatcher whose addresses it gets, so it is destroyed
  // before them.
  std::unique_ptr<CResourceDictionary::Loader> loader;
  CResourceDictionary* menu = nullptr;
  CResourceDictionary* shop = nullptr;
  std::string m_dir;
};

} // namespace

TEST_F(DictionaryList, NewestAnswersTextsWhileTheOldestBacksPhraseSources)
{
  CDictionaryList list;
  SLoadedDictionary* menuEntry = Entry(menu);
  list.AddUnique(menuEntry);
  list.AddUnique(Entry(shop));
  list.AddUnique(menuEntry);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.Contains(menuEntry));

  // The search for a text starts at the entry added last: both hold "OK" and Shop answers, while
  // "PLAY" is missing there and falls through to Menu. An unknown or null ID gives null, not an
  // empty string.
  EXPECT_STREQ(list.GetText("OK"), "Shop:OK");
  EXPECT_STREQ(list.GetText("PLAY"), "Menu:PLAY");
  EXPECT_EQ(list.GetText("NONE"), nullptr);
  EXPECT_EQ(list.GetText(nullptr), nullptr);
  EXPECT_STREQ(menuEntry->GetText("OK"), "Menu:OK");
  EXPECT_EQ(SLoadedDictionary().GetText("OK"), nullptr);

  // Phrase sources are searched from the other end: "OK" comes from Menu, the first one added,
  // although GetText takes it from Shop. The caller owns the source it gets.
  std::unique_ptr<CPhraseText> ok(list.CreatePhraseText("OK")), buy(list.CreatePhraseText("BUY"));
  EXPECT_EQ(ok->GetDictionary(), menu);
  EXPECT_STREQ(ok->GetText(), "Menu:OK");
  EXPECT_EQ(buy->GetDictionary(), shop);
  EXPECT_EQ(list.CreatePhraseText("NONE"), nullptr);

  // Remove only unlinks: the entry is the caller's again.
  list.Remove(menu);
  // Remove was given the resource, and the list found the entry that wraps it.
  EXPECT_FALSE(list.Contains(menuEntry));
  EXPECT_EQ(list.GetText("PLAY"), nullptr);
  delete menuEntry;
}

TEST_F(DictionaryList, UnloadLowersTheRequestAndDeletesTheEntryOfThatName)
{
  CDictionaryList list;
  list.AddUnique(Entry(menu));
  list.AddUnique(Entry(shop));
  // Starting at 2 tells a lowered count (1) from one that is reset to 0.
  menu->m_iRequestCount = 2;
  list.Unload("dictionary:menu"); // full names, any letter case
  EXPECT_EQ(menu->m_iRequestCount, 1);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_STREQ(list.GetText("OK"), "Shop:OK");

  // An unknown name and a name without its "Dictionary:" prefix both change nothing: Menu's count
  // stays 1 and Shop's entry stays in the list.
  list.Unload("Dictionary:Nowhere");
  list.Unload("Menu");
  EXPECT_EQ(menu->m_iRequestCount, 1);
  EXPECT_EQ(list.GetCount(), 1);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(DictionaryList, ACombinedTextShowsItsModesPartAndClonesIt)
{
  CDictionaryList list;
  list.AddUnique(Entry(menu));
  SChanges changes;
  ChangeListener listener(&changes, &SChanges::Changed);

  CCombinedText phrase(list.CreatePhraseText("PLAY"));
  EXPECT_EQ(phrase.GetTypeID(), 4);
  EXPECT_STREQ(phrase.GetText(), "Menu:PLAY");
  phrase.SetChangeListener(&listener);
  // SetText writes the plain part only, yet it reports a change although the shown text stays the
  // same. The source reported is the combined text itself, not its inner part.
  phrase.SetText("computed");
  EXPECT_STREQ(phrase.GetText(), "Menu:PLAY") << "the mode stays on the phrase";
  EXPECT_STREQ(phrase.GetPlain()->GetText(), "computed");
  EXPECT_EQ(changes.sources, std::vector<ITextSource*>{&phrase});
  std::unique_ptr<ITextSource> phraseCopy(phrase.Clone());
  EXPECT_STREQ(phraseCopy->GetText(), "Menu:PLAY");
  EXPECT_EQ(phraseCopy->GetTypeID(), 4);

  CCombinedText plain(new CPlainText());
  // A plain part without text gives null, but its clone gives an empty string.
  EXPECT_EQ(plain.GetText(), nullptr);
  std::unique_ptr<ITextSource> empty(plain.Clone());
  EXPECT_STREQ(empty->GetText(), "");
  plain.SetText("12 coins");
  std::unique_ptr<ITextSource> coins(plain.Clone());
  EXPECT_STREQ(coins->GetText(), "12 coins");
  EXPECT_EQ(changes.sources.size(), 1u) << "a clone hears nothing of the original's listener";

  CBrokenCombinedText broken(new CPlainText("x"));
  broken.Break();
  SR_EXPECT_FATAL(broken.Clone(), "CCombinedText type not recognized.");
}

TEST_F(DictionaryList, ACombinedTextIsReadyWhenItsPhraseIs)
{
  // The loaded case has to come first, because the second one unloads the menu and nothing loads
  // it again.
  const struct {
    bool loaded;
    bool expected;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    if (!c.loaded)
      menu->Unload();
    CCombinedText phrase(new CPhraseText(menu, "PLAY"));
    EXPECT_EQ(phrase.ResourcesAvailable(), c.expected) << c.loaded;
    CCombinedText plain(new CPlainText("x"));
    EXPECT_FALSE(plain.ResourcesAvailable()) << "the empty phrase part has no dictionary";
  }
}

TEST_F(DictionaryList, TheCentralObjectHoldsItsMainEntryInItsList)
{
  Ovenfly::CGameData central(nullptr, nullptr, nullptr, Ovenfly::Registry::WithRequiredParts({}));
  CDictionaryList* list = central.GetDictionaryList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Contains(central.GetMainDictionary()));
  ASSERT_NE(central.GetSecondDictionary(), nullptr);
  EXPECT_FALSE(list->Contains(central.GetSecondDictionary()));
  *central.GetMainDictionary() = SLoadedDictionary(menu, menu->GetDictionary());
  // The main entry was filled in place after the list already held it. "PLAY" exists only in Menu,
  // so the answer below shows that the list sees the entry itself and not an earlier copy.
  list->AddUnique(Entry(shop));
  EXPECT_STREQ(list->GetText("PLAY"), "Menu:PLAY");
}
