/*
 * Checks the two kinds of text source: a plain string, and a phrase looked up by ID in a
 * dictionary. The fixture writes English and German texts and creates the dictionary unloaded, so
 * each test decides when loading happens. A phrase source follows its dictionary through load,
 * unload and language change, and it tells one change listener when its own settings change. The
 * tests tell a missing text, null, from an empty one throughout.
 */
#include "Tests/Common/AppTestSupport.h"
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZLanguage.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ulmara::CResourceDictionary;
using Ulmara::Layout::CPhraseText;
using Ulmara::Layout::CPlainText;
using Ulmara::Layout::ITextSource;

// Notes the sources it is told about.
struct SChanges {
  // Every call is kept, repeats included, so the size of the list is the number of notifications.
  void Changed(ITextSource* source) { sources.push_back(source); }
  std::vector<ITextSource*> sources;
};
using ChangeListener = Ulmara::FunctionMember<SChanges, void, ITextSource*>;

// The word goes into the XML unescaped, so it must not contain markup characters. BYE reads the
// same in both languages.
std::string Texts(const std::string& hello)
{
  return "<Dictionary Version=\"2.0\" Format=\"Dictionary-Texts\"><Group><Phrase ID=\"HELLO\">" + hello +
         "</Phrase><Phrase ID=\"BYE\">Bye</Phrase></Group></Dictionary>";
}

// A dictionary resource "Greetings" with English and German texts, loaded on
// demand; the context follows the language as the application's does.
class TextSources : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The current language is global engine state. It is reset here and again in TearDown, so a
    // test that switches to German does not affect the next one.
    Zarn::ResetEngineStateForTests();
    const std::string dir = MakeTestDir(std::string("TextSource_") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteText(dir + "/Greetings.dix", "<Dictionary Version=\"2.0\" Format=\"Dictionary-Tables\"><Group>"
                                      "<Phrase ID=\"HELLO\"/><Phrase ID=\"BYE\"/></Group><FileTable>"
                                      "<File Language=\"en\">Greetings_en.dix</File>"
                                      "<File Language=\"de\">Greetings_de.dix</File></FileTable></Dictionary>");
    WriteText(dir + "/Greetings_en.dix", Texts("Hello"));
    WriteText(dir + "/Greetings_de.dix", Texts("Hallo"));
    // The context must hear this event to take over a new language when a test sends it.
    dispatcher.AddHandler(&context, int(Ulmara::EFrameworkEvent::AppLanguageSet));
    loader = std::make_unique<CResourceDictionary::Loader>(&context, &dispatcher);
    // The path has no extension; the loader finds Greetings.dix from it. The dictionary is only
    // created here, and its texts come with Load.
    dictionary.reset(static_cast<CResourceDictionary*>(
        loader->CreateFromXml("Dictionary:Greetings", (dir + "/Greetings").c_str(), nullptr, true)));
  }
  void TearDown() override
  {
    // The dictionary goes first, while the loader, context and dispatcher it was made with still
    // exist.
    dictionary.reset();
    dispatcher.RemoveHandler(&context);
    Zarn::ResetEngineStateForTests();
  }
  // Through the resource, so its listeners hear of it.
  void Load()
  {
    dictionary->BeginLoad();
    dictionary->EndLoad();
  }

  ScopedDiskVolume disk;
  Ulmara::CEventDispatcher dispatcher;
  Ulmara::CAppContext context;
  std::unique_ptr<CResourceDictionary::Loader> loader;
  std::unique_ptr<CResourceDictionary> dictionary;
};

} // namespace

TEST(PlainText, KeepsItsOwnCopyAndTellsItsListener)
{
  CPlainText empty;
  EXPECT_EQ(empty.GetText(), nullptr);
  EXPECT_EQ(empty.GetTypeID(), 0);
  SChanges changes;
  ChangeListener listener(&changes, &SChanges::Changed);
  empty.SetChangeListener(&listener);
  // Going from no text to an empty text counts as a change and notifies once.
  empty.SetText("");
  EXPECT_STREQ(empty.GetText(), "");
  EXPECT_EQ(changes.sources, std::vector<ITextSource*>{&empty});

  std::string text = "Soup";
  CPlainText soup(text.c_str());
  // Overwriting the caller's buffer would show through if the source had kept the pointer.
  text[0] = 'X';
  EXPECT_STREQ(soup.GetText(), "Soup");
  EXPECT_TRUE(soup.ResourcesAvailable());

  // Clones show the same text and hear nothing of the original's listener.
  std::unique_ptr<ITextSource> copy(empty.Clone()), none(CPlainText().Clone());
  EXPECT_STREQ(copy->GetText(), "");
  // The temporary original is already destroyed here, so the clone stands on its own, and its
  // missing text stays null and does not become "".
  EXPECT_EQ(none->GetText(), nullptr);
  static_cast<CPlainText*>(copy.get())->SetText("other");
  EXPECT_EQ(changes.sources.size(), 1u);
  empty.SetChangeListener(nullptr);
  empty.SetText("quiet");
  EXPECT_EQ(changes.sources.size(), 1u);
}

TEST_F(TextSources, APhraseShowsOnceItsDictionaryHasLoadedWithoutAnyCall)
{
  CPhraseText hello(dictionary.get(), "HELLO");
  EXPECT_EQ(hello.GetTypeID(), 1);
  EXPECT_EQ(hello.GetText(), nullptr);
  EXPECT_FALSE(hello.ResourcesAvailable());
  // The source was made before this load and is not touched afterwards, so the text can reach it
  // only through the dictionary's own notification.
  Load();
  EXPECT_STREQ(hello.GetText(), "Hello");
  EXPECT_TRUE(hello.ResourcesAvailable());

  // A language change reloads the texts; an unload hides them until the
  // next load.
  Ulmara::EngineBridge::SetCurrentLanguage(Zarn::LANG_DE);
  // The language is set before the event goes out, so German is already current when the
  // dictionary reloads. No call to Load is needed.
  dispatcher.Send(int(Ulmara::EFrameworkEvent::AppLanguageSet));
  EXPECT_STREQ(hello.GetText(), "Hallo");
  dictionary->Unload();
  EXPECT_EQ(hello.GetText(), nullptr);
  Load();
  EXPECT_STREQ(hello.GetText(), "Hallo");

  // Made after the load, a source finds its phrase at once.
  CPhraseText bye(dictionary.get(), "BYE");
  EXPECT_STREQ(bye.GetText(), "Bye");
}

TEST_F(TextSources, ChangingThePhraseOrDictionaryLooksItUpAgainAndTellsTheListener)
{
  Load();
  CPhraseText phrase;
  EXPECT_EQ(phrase.GetText(), nullptr);
  EXPECT_EQ(phrase.GetPhraseID(), nullptr);
  SChanges changes;
  ChangeListener listener(&changes, &SChanges::Changed);
  phrase.SetChangeListener(&listener);
  phrase.SetPhraseID("HELLO"); // no dictionary yet
  EXPECT_EQ(phrase.GetText(), nullptr);
  phrase.SetDictionary(dictionary.get());
  EXPECT_STREQ(phrase.GetText(), "Hello");
  phrase.SetDictionary(dictionary.get()); // the same: nothing happens
  // One notification came from SetPhraseID, although the text stayed null, and one from the first
  // SetDictionary. Setting the same dictionary again added none.
  EXPECT_EQ(changes.sources.size(), 2u);

  phrase.SetPhraseID("NOT_THERE");
  EXPECT_EQ(phrase.GetText(), nullptr);
  EXPECT_STREQ(phrase.GetPhraseID(), "NOT_THERE");
  phrase.SetDictionary(nullptr);
  // The unknown phrase and the removed dictionary add one each, 2 + 2 = 4. An ID that is not found
  // is still kept.
  EXPECT_EQ(changes.sources.size(), 4u);
  EXPECT_FALSE(phrase.ResourcesAvailable());
  phrase.RequestResources(); // nothing to request
  phrase.ReleaseResources();

  // Leaving the dictionary stops following it.
  phrase.SetPhraseID("HELLO");
  // The phrase ID is valid again, so a source still attached to the dictionary would show "Hello"
  // after this reload.
  dictionary->Unload();
  Load();
  EXPECT_EQ(phrase.GetText(), nullptr);
}

TEST_F(TextSources, AClonedPhraseShowsTheSamePhraseWithoutListeners)
{
  Load();
  SChanges changes;
  ChangeListener listener(&changes, &SChanges::Changed);
  CPhraseText hello(dictionary.get(), "HELLO");
  hello.SetChangeListener(&listener);
  std::unique_ptr<ITextSource> copy(hello.Clone());
  auto* phrase = static_cast<CPhraseText*>(copy.get());
  EXPECT_EQ(phrase->GetDictionary(), dictionary.get());
  EXPECT_STREQ(phrase->GetText(), "Hello");
  phrase->SetPhraseID("BYE");
  EXPECT_STREQ(phrase->GetText(), "Bye");
  // The listener belongs to the original alone, so changing the clone's phrase does not reach it.
  EXPECT_TRUE(changes.sources.empty());
  // The clone follows the dictionary by itself.
  dictionary->Unload();
  EXPECT_EQ(phrase->GetText(), nullptr);
  copy.reset();
  // Loading notifies every listening source. An entry left behind by the deleted clone would point
  // at freed memory, so its destructor has to remove it.
  Load(); // the deleted clone has left the listeners
  EXPECT_STREQ(hello.GetText(), "Hello");
}
