/*
 * Covers text dictionaries from tag replacement and format detection, through loading from disk,
 * to the resource that follows language changes. A tables document lists the phrases and one file
 * per language, and each of those files holds the texts, which are matched to phrases by ID and
 * passed through the preprocessor. The first fixture writes these documents and loads dictionaries
 * directly. The second builds on it with a loader, a context and an event dispatcher, so that a
 * language event updates the context and then the loaded texts. Engine state is global and is
 * reset before and after each dictionary test.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Framework/Text/ulTextPreprocessor.h"
#include "Tests/Common/AppTestSupport.h"
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tools/ZWriter.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZLanguage.h"

namespace {

using Ulmara::CDictionary;
using Ulmara::CResourceDictionary;

// A failed ASSERT leaves only this helper: the test is marked as failed, but the caller carries
// on.
void WriteZipped(const std::string& path, const std::string& text)
{
  std::string error;
  ASSERT_TRUE(Tools::WriteZFile(path, text.data(), text.size(), error)) << error;
}

// Holds the edge cases on purpose. The phrase with an empty ID is dropped, which leaves three; the
// file without a language is dropped, which leaves five. French names a file that is never
// written, and Italian has no path.
const char* const kTables = R"(<Dictionary Version="2.0" Format="Dictionary-Tables">
  <Group><Phrase ID="HELLO" Speaker="chef"/><Phrase ID="EMPTY"/><Phrase ID=""/></Group>
  <Group><Phrase ID="MENU"/></Group>
  <FileTable>
    <File Language="en">Texts/Sys_en.dix</File>
    <File Language="de">Texts/Sys_de.dix</File>
    <File Language="pt">Texts/Sys_pt.dix</File>
    <File Language="fr">Texts/Missing_fr.dix</File>
    <File Language="it"/>
    <File>Texts/NoLanguage.dix</File>
  </FileTable>
</Dictionary>)";

// Both texts are pasted in unescaped, so they must be valid XML content. All phrases share one
// group here, while the tables spread them over two, so grouping must not matter when texts are
// matched.
std::string Texts(const std::string& hello, const std::string& menu)
{
  return R"(<Dictionary Version="2.0" Format="Dictionary-Texts"><Group>)"
         "<Phrase ID=\"HELLO\">" + hello + "</Phrase><Phrase ID=\"EMPTY\"/><Phrase ID=\"MENU\">" + menu +
         "</Phrase></Group></Dictionary>";
}

class DictionaryTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    // A directory named after the running test keeps one test's rewritten documents away from the
    // others.
    dir = MakeTestDir(std::string("Dictionary_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Has no extension: loading appends ".dix", or ".dix.z" when zipped.
    base = dir + "/Sys";
    preprocessor.RegisterDefaultTags();
    WriteContent();
  }
  void TearDown() override { Zarn::ResetEngineStateForTests(); }

  // The dictionary "Sys" with texts in English, German and Portuguese.
  void WriteContent()
  {
    WriteText(base + ".dix", kTables);
    WriteText(dir + "/Texts/Sys_en.dix", Texts("Hello[new-line]there", "Menu"));
    WriteText(dir + "/Texts/Sys_de.dix", Texts("Hallo", "Speisekarte"));
    WriteText(dir + "/Texts/Sys_pt.dix", Texts("Ola", "Cardapio"));
  }

  // Loads the tables and the texts of one language, taken from the context; without a context that
  // is "en". Tests that change a document have to write it before calling this.
  std::unique_ptr<CDictionary> Make(Ulmara::CAppContext* context = nullptr, bool zipped = false)
  {
    auto dictionary = std::make_unique<CDictionary>(context, &preprocessor);
    dictionary->m_sBasePath = base;
    dictionary->m_bZipped = zipped;
    dictionary->LoadAll(CDictionary::LoadCurrentLanguage);
    return dictionary;
  }

  std::string dir;
  std::string base;
  // Dictionaries point to it, so it must outlive them.
  Ulmara::TextPreprocessor preprocessor;
  ScopedDiskVolume disk;
};

TEST(TextPreprocessor, ReplacesTagsWithFontControlBytes)
{
  Ulmara::TextPreprocessor preprocessor;
  preprocessor.RegisterDefaultTags();
  // The expected value is built from a C string and so cannot contain a zero byte. In these
  // literals a hex escape swallows every hex digit after it, so the next character must not be
  // one. Two cases traced: [byte=141] is 0x141, whose low byte 0x41 is "A"; [byte=5B] is "[",
  // which turns the following "nbsp]" into a tag that is still replaced, because byte is handled
  // before nbsp.
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"plain text", "plain text"},
      {"a[new-line]b[new-line]", "a\nb\n"},
      {"[nbsp][zwsp]", "\xC2\xA0\xE2\x80\x8B"},
      {"[color=FF8040]x[color-restore]", "\x02\xFF\x80\x40x\x03"},
      {"[color=0xFF8001]", "\x02\xFF\x80\x01"}, // read as strtol reads base 16
      {"[color=FF0040]", "\x02\xFF"},             // argument bytes end at the first zero byte
      {"[color=0080FF]", "\x02"},                  // a zero red byte adds nothing
      {"[color=FF]", "\x02"},                      // 0x0000FF: red is 0
      {"[alpha=80]", "\x0E\x80"},
      {"[alpha=0]", "\x0E"},
      {"[alpha=green]", "\x0E"},                   // no digits: 0
      {"[icon=3]", "\x04\x03"},
      {"[byte=41][byte=141]", "AA"},                // only the low byte counts
      {"<[byte=zz]>", "<>"},                        // no digits: the tag vanishes
      {"a[alpha=80", "a\x0E\x80"},                // no "]": the value runs to the end
      {"[icon=3 more", "\x04\x03"},               // ... and the tag takes the rest
      {"[byte=5B]nbsp]", "\xC2\xA0"},             // a byte completes a later tag
      {"[underline-on]u[underline-off][strike-through-on][strike-through-off]", "\x0Bu\x0C\x06\x07"},
      {"[visibility-off][visibility-on]", "\x08\x09"},
      {"[bold][unknown=1][new-line", "[bold][unknown=1][new-line"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(preprocessor.Process(c.in), c.out) << c.in;
}

TEST(TextPreprocessor, AddedTagsReplaceEarlierOnesAndExpandKnownTags)
{
  Ulmara::TextPreprocessor preprocessor;
  preprocessor.RegisterDefaultTags();
  // The replacement goes through the tags registered before it.
  preprocessor.AddTag("warn", "[color=FF0101]", 0);
  EXPECT_EQ(preprocessor.Process("[warn]!"), "\x02\xFF\x01\x01!");
  preprocessor.AddTag("warn", "W", 0);
  // Adding a name again replaces the earlier tag; had both stayed, the first would still produce
  // the colour bytes.
  EXPECT_EQ(preprocessor.Process("[warn]!"), "W!");
  // One tag's output is not rescanned by the same tag.
  preprocessor.AddTag("x", "[x]", 0);
  // Scanning its own output again would never end here, as the replacement contains the tag
  // itself.
  EXPECT_EQ(preprocessor.Process("[x]"), "[x]");
}

TEST(DictionaryFormat, IsTakenFromTheRootElement)
{
  // Even codes are version 1.0 and odd ones 2.0: Full 0 and 1, Tables 2 and 3, Texts 4 and 5; -1
  // means not a dictionary. Without a Format the children decide, and a FileTable or PhraseTable
  // gives 2 even under Version 2.0. A given Format wins over the children, so Dictionary-Texts
  // with a PhraseGroup is 4.
  const struct {
    const char* xml;
    int format;
  } cases[] = {
      {R"(<Dictionary Version="1.0" Format="Dictionary-Full"/>)", 0},
      {R"(<Dictionary Version="1.0" Format="Dictionary-Tables"/>)", 2},
      {R"(<Dictionary Version="1.0" Format="Dictionary-Texts"/>)", 4},
      {R"(<Dictionary Version="2.0" Format="Dictionary-Full"/>)", 1},
      {R"(<Dictionary Version="2.0" Format="Dictionary-Tables"/>)", 3},
      {R"(<Dictionary Version="2.0" Format="Dictionary-Texts"/>)", 5},
      {R"(<Dictionary Version="3.0" Format="Dictionary-Texts"/>)", -1},
      {R"(<Dictionary Version="2.0" Format="Glossary"/>)", -1},
      {R"(<Dictionary Version="2.0"><FileTable/></Dictionary>)", 2},
      {R"(<Dictionary><PhraseGroup/><PhraseTable/></Dictionary>)", 2},
      {R"(<Dictionary Format="Dictionary-Texts"><PhraseGroup/></Dictionary>)", 4},
      {R"(<Dictionary><Group/></Dictionary>)", 0},
      {R"(<Phrases Version="2.0" Format="Dictionary-Texts"/>)", -1},
      {"not xml", -1},
  };
  for (const auto& c : cases) {
    tinyxml2::XMLDocument document;
    // The parse result is ignored because unparsable input is one of the cases and must give -1.
    document.Parse(c.xml);
    EXPECT_EQ(CDictionary::DetectFormat(document), c.format) << c.xml;
  }
}

TEST_F(DictionaryTest, FindsPhrasesByIdInTheCurrentLanguage)
{
  auto dictionary = Make();
  EXPECT_EQ(dictionary->GetCurrentLanguage(), "en");
  EXPECT_STREQ(dictionary->GetText("HELLO", "en"), "Hello\nthere");
  // The raw text is kept beside the processed one, with its tags still in place.
  EXPECT_EQ(dictionary->FindPhrase("HELLO")->m_rawTexts.at("en"), "Hello[new-line]there");
  EXPECT_STREQ(dictionary->FindPhrase("MENU")->GetCurrentText(), "Menu");
  EXPECT_EQ(dictionary->FindPhrase("HELLO")->m_attributes.at("Speaker"), "chef");
  // The ID serves as the key and is not repeated among the attributes.
  EXPECT_EQ(dictionary->FindPhrase("HELLO")->m_attributes.count("ID"), 0u);
  // Only the current language is read.
  EXPECT_EQ(dictionary->GetText("HELLO", "de"), nullptr);
  // Null stands both for an unknown phrase and for a language that was not read; HasPhrase tells
  // the two apart.
  EXPECT_EQ(dictionary->GetText("NOPE", "en"), nullptr);
  EXPECT_FALSE(dictionary->HasPhrase("NOPE"));
  EXPECT_FALSE(dictionary->HasPhrase(""));
  // A phrase without text has an empty text, not a missing one.
  ASSERT_NE(dictionary->GetText("EMPTY", "en"), nullptr);
  EXPECT_STREQ(dictionary->GetText("EMPTY", std::string("en")), "");
  // Entries without a language are skipped; one without text has no path.
  EXPECT_EQ(dictionary->GetFileTable().size(), 5u);
  // Paths in the table are relative to the directory of the tables document.
  EXPECT_EQ(dictionary->GetFileTable().at("de"), dir + "/Texts/Sys_de.dix");
  EXPECT_EQ(dictionary->GetFileTable().at("it"), "");
}

TEST_F(DictionaryTest, ARegionalLanguageFallsBackToItsBaseLanguagesFile)
{
  Ulmara::CAppContext context;
  // The table has no "pt-BR", so the part before the hyphen is tried and the "pt" file is read.
  // Its texts are stored under the full code that was asked for, which is why "pt" finds nothing.
  context.m_sLanguageCode = "pt-BR";
  auto dictionary = Make(&context);
  EXPECT_STREQ(dictionary->GetText("HELLO", "pt-BR"), "Ola");
  EXPECT_EQ(dictionary->GetText("HELLO", "pt"), nullptr);
  EXPECT_STREQ(dictionary->FindPhrase("HELLO")->GetCurrentText(), "Ola");
}

TEST_F(DictionaryTest, ALanguageWithoutAFileLoadsNoTexts)
{
  // Three ways to have no file: listed but not on disk, listed without a path, and not listed at
  // all. "de-AT" is the counter-example, served by the German file.
  for (const char* language : {"fr", "it", "ja", "de-AT"}) {
    Ulmara::CAppContext context;
    context.m_sLanguageCode = language;
    auto dictionary = Make(&context);
    // Phrases come from the tables, so they exist even when no text could be read.
    EXPECT_TRUE(dictionary->HasPhrase("HELLO")) << language;
    if (std::string(language) == "de-AT")
      EXPECT_STREQ(dictionary->GetText("HELLO", language), "Hallo");
    else
      EXPECT_EQ(dictionary->FindPhrase("HELLO")->GetCurrentText(), nullptr) << language;
  }
}

TEST_F(DictionaryTest, TextsDocumentsOfTheWrongShapeLoadNothing)
{
  // Version 2.0 with the groups of version 1.0.
  WriteText(dir + "/Texts/Sys_en.dix", R"(<Dictionary Version="2.0" Format="Dictionary-Texts">
    <PhraseGroup><Phrase ID="HELLO">Hi</Phrase></PhraseGroup></Dictionary>)");
  // The version decides which group element is read, so a PhraseGroup under 2.0 is passed over.
  EXPECT_EQ(Make()->GetText("HELLO", "en"), nullptr);
  // A tables document in place of texts.
  WriteText(dir + "/Texts/Sys_en.dix", kTables);
  EXPECT_EQ(Make()->GetText("HELLO", "en"), nullptr);
  // Version 1.0 texts: PhraseGroup.
  WriteText(dir + "/Texts/Sys_en.dix", R"(<Dictionary Version="1.0" Format="Dictionary-Texts">
    <PhraseGroup><Phrase ID="HELLO">Hi</Phrase><Phrase ID="NEW">New</Phrase></PhraseGroup>
    <Group><Phrase ID="MENU">ignored</Phrase></Group></Dictionary>)");
  auto dictionary = Make();
  EXPECT_STREQ(dictionary->GetText("HELLO", "en"), "Hi");
  // NEW is not in the tables: a texts document can add phrases.
  EXPECT_STREQ(dictionary->GetText("NEW", "en"), "New");
  // MENU is known from the tables but gets no text, because version 1.0 ignores Group.
  EXPECT_EQ(dictionary->GetText("MENU", "en"), nullptr);
}

TEST_F(DictionaryTest, VersionOneTablesUseEngineLanguageCodes)
{
  WriteText(base + ".dix", R"(<Dictionary>
    <PhraseTable><Phrase ID="HELLO"/></PhraseTable>
    <FileTable><File Language="en">Texts/Sys_en.dix</File><File Language="br">Texts/Sys_pt.dix</File>
      <File Language="jp">Texts/Sys_de.dix</File></FileTable></Dictionary>)");
  // The root has neither Version nor Format, so its PhraseTable makes it a version 1.0 tables
  // document.
  auto dictionary = Make();
  EXPECT_STREQ(dictionary->GetText("HELLO", "en"), "Hello\nthere");
  // Codes are translated while reading, "br" to "pt-BR" and "jp" to "ja", and the old code is not
  // kept as a second key.
  EXPECT_EQ(dictionary->GetFileTable().count("pt-BR"), 1u);
  EXPECT_EQ(dictionary->GetFileTable().count("ja"), 1u);
  EXPECT_EQ(dictionary->GetFileTable().count("br"), 0u);

  WriteText(base + ".dix", R"(<Dictionary Version="1.0" Format="Dictionary-Tables">
    <FileTable><File Language="xx">Texts/Sys_en.dix</File></FileTable></Dictionary>)");
  // A code that cannot be translated stops the load with a fatal error instead of being skipped.
  SR_EXPECT_FATAL(Make(), "Unknown language");
}

TEST_F(DictionaryTest, ATablesDocumentThatIsNotOneLoadsNothing)
{
  // Puts a texts document where the tables belong; not even its phrases are taken.
  WriteText(base + ".dix", Texts("Hi", "Menu"));
  auto dictionary = Make();
  EXPECT_TRUE(dictionary->GetPhrases().empty());
  EXPECT_TRUE(dictionary->GetFileTable().empty());
}

TEST_F(DictionaryTest, TextFromFileReadsTheDocumentWithoutStoringIt)
{
  auto dictionary = Make();
  EXPECT_EQ(std::string(dictionary->GetTextFromFile("MENU", "de").c_str()), "Speisekarte");
  EXPECT_EQ(dictionary->GetText("MENU", "de"), nullptr);
  // "(null)" is literal text, not a null pointer. It is returned when the language has no entry,
  // when its file is missing, and when the phrase is there without text; a phrase absent from the
  // document gives an empty string. Unlike loading, this does not fall back from "pt-BR" to "pt".
  EXPECT_EQ(std::string(dictionary->GetTextFromFile("MENU", "ja").c_str()), "(null)");
  EXPECT_EQ(std::string(dictionary->GetTextFromFile("MENU", "fr").c_str()), "(null)");
  EXPECT_EQ(std::string(dictionary->GetTextFromFile("MENU", "pt-BR").c_str()), "(null)");
  EXPECT_EQ(std::string(dictionary->GetTextFromFile("GONE", "de").c_str()), "");
  EXPECT_EQ(std::string(dictionary->GetTextFromFile("EMPTY", "de").c_str()), "(null)");
}

TEST_F(DictionaryTest, AZippedDictionaryReadsLikeItsPlainTwin)
{
  // The twin: every document zipped, the file table naming them as stored.
  std::string tables = kTables;
  // Four characters become six, so at + 6 is the "<" behind the new name. The search goes on from
  // there, and the renamed entry no longer matches ".dix<".
  for (size_t at = tables.find(".dix<"); at != std::string::npos; at = tables.find(".dix<", at + 6))
    tables.replace(at, 4, ".dix.z");
  WriteZipped(base + ".dix.z", tables);
  WriteZipped(dir + "/Texts/Sys_en.dix.z", Texts("Hello[new-line]there", "Menu"));
  WriteZipped(dir + "/Texts/Sys_de.dix.z", Texts("Hallo", "Speisekarte"));
  WriteZipped(dir + "/Texts/Sys_pt.dix.z", Texts("Ola", "Cardapio"));
  for (const char* language : {"en", "de", "pt"}) {
    Ulmara::CAppContext context;
    context.m_sLanguageCode = language;
    auto zipped = Make(&context, true);
    auto plain = Make(&context);
    // Checked before the loop, which walks the plain phrases only and would not notice an extra
    // one in the zipped dictionary.
    ASSERT_EQ(zipped->GetPhrases().size(), 3u) << language;
    for (const auto& [id, phrase] : plain->GetPhrases())
      EXPECT_STREQ(zipped->GetText(id.c_str(), language), phrase->GetText(language)) << id << " " << language;
  }
}

TEST_F(DictionaryTest, AMissingZippedTablesDocumentIsFatal)
{
  // SetUp wrote only the plain "Sys.dix", so there is no "Sys.dix.z" to open.
  SR_EXPECT_FATAL(Make(nullptr, true), "Failed to open");
}

// The resource, loaded and committed, with the context subscribed first as the
// application does.
class DictionaryResourceTest : public DictionaryTest {
protected:
  void SetUp() override
  {
    DictionaryTest::SetUp();
    // Subscribed before any resource exists, so the context already has the new language code when
    // a resource reloads its texts.
    dispatcher.AddHandler(&context, int(Ulmara::EFrameworkEvent::AppLanguageSet));
    loader = std::make_unique<CResourceDictionary::Loader>(&context, &dispatcher);
  }
  void TearDown() override
  {
    // Released first, while the dispatcher and context it works with are still there.
    resource.reset();
    dispatcher.RemoveHandler(&context);
    DictionaryTest::TearDown();
  }
  // The descriptor lives only as long as this call, so a later reload cannot go back to it. The
  // resource counts as loaded after Commit, which has to follow Load.
  void LoadResource(const char* attributes = "")
  {
    tinyxml2::XMLDocument descriptor;
    descriptor.Parse((std::string("<Dictionary ") + attributes + "/>").c_str());
    resource.reset(static_cast<CResourceDictionary*>(
        loader->CreateFromXml("Dictionary:Sys", (dir + "/Sys").c_str(), descriptor.RootElement(), true)));
    resource->Load();
    resource->Commit();
    ASSERT_TRUE(resource->IsLoaded());
  }
  // The engine's language has to change before the event goes out, because handlers look it up
  // when they are called.
  void SetLanguage(Zarn::ELanguage language)
  {
    Ulmara::EngineBridge::SetCurrentLanguage(language);
    dispatcher.Send(int(Ulmara::EFrameworkEvent::AppLanguageSet));
  }

  Ulmara::CEventDispatcher dispatcher;
  Ulmara::CAppContext context;
  std::unique_ptr<CResourceDictionary::Loader> loader;
  std::unique_ptr<CResourceDictionary> resource;
};

TEST_F(DictionaryResourceTest, ReadsItsParametersAndComposesThePath)
{
  LoadResource(R"(Zipped="true" LoadAllLanguages="True")");
  auto* params = static_cast<CResourceDictionary::Params*>(resource->GetParams());
  // The value is case-sensitive: "true" is not taken as set, while "True" is. The path therefore
  // ends in ".dix" and the plain file is loaded.
  EXPECT_FALSE(params->Zipped);
  EXPECT_TRUE(params->LoadAllLanguages);
  EXPECT_EQ(resource->m_sPath, dir + "/Sys.dix");
  EXPECT_EQ(resource->GetDictionary()->m_sBasePath, base);
  EXPECT_EQ(resource->m_sKindName, "Dictionary");
  EXPECT_GT(resource->GetMemorySize(), 0u);
}

TEST_F(DictionaryResourceTest, ReloadsTheTextsWhenTheLanguageChanges)
{
  LoadResource();
  CDictionary* dictionary = resource->GetDictionary();
  // Held across the language changes below, so a reload must refill the existing phrases and not
  // make new ones.
  const Ulmara::CPhrase* hello = dictionary->FindPhrase("HELLO");
  EXPECT_STREQ(hello->GetCurrentText(), "Hello\nthere");

  SetLanguage(Zarn::LANG_DE);
  EXPECT_EQ(dictionary->GetCurrentLanguage(), "de");
  EXPECT_EQ(dictionary->FindPhrase("HELLO"), hello); // phrases are kept
  EXPECT_STREQ(hello->GetCurrentText(), "Hallo");
  EXPECT_EQ(hello->GetText("en"), nullptr); // the resource clears all texts

  // Switching to the language already current reads nothing.
  WriteText(dir + "/Texts/Sys_de.dix", Texts("Neu", "Neu"));
  // The file on disk now says "Neu", so a text that stays "Hallo" shows it was not read again.
  SetLanguage(Zarn::LANG_DE);
  EXPECT_STREQ(hello->GetCurrentText(), "Hallo");

  // Phrases added to the tables since the load appear with the next change.
  WriteText(base + ".dix", std::string(kTables).replace(std::string(kTables).find("<Phrase ID=\"MENU\"/>"), 0,
                                                         "<Phrase ID=\"LATE\"/>"));
  // This language maps to "pt-BR", which again takes its texts from the "pt" file.
  SetLanguage(Zarn::LANG_BR);
  EXPECT_STREQ(hello->GetCurrentText(), "Ola");
  ASSERT_TRUE(dictionary->HasPhrase("LATE"));
  // A phrase added by a reload has to start in the new language, not in the one of the first load.
  EXPECT_EQ(dictionary->FindPhrase("LATE")->m_sCurrentLanguage, "pt-BR");
}

TEST_F(DictionaryResourceTest, StopsListeningOnceReleased)
{
  LoadResource();
  // Has to end the subscription along with the dictionary, since the dispatcher lives on and sends
  // another event below.
  resource->Unload();
  EXPECT_FALSE(resource->IsLoaded());
  EXPECT_EQ(resource->GetMemorySize(), 0u);
  SetLanguage(Zarn::LANG_DE); // would reach a deleted dictionary
  SUCCEED();
}

// A file named by several resources (the game's and the platform's
// dictionaries may be one) is read once for them all while any of them
// holds it: they share its phrases, which follow each language change once;
// released by one, they stay with the others; released by all, the next
// load reads the file anew.
TEST_F(DictionaryResourceTest, AFileNamedBySeveralResourcesIsReadOnceForThemAll)
{
  tinyxml2::XMLDocument descriptor;
  descriptor.Parse("<Dictionary/>");
  // The names differ but the path is the same, so sharing has to go by file and not by resource
  // name.
  auto make = [&](const char* name) {
    return std::unique_ptr<CResourceDictionary>(static_cast<CResourceDictionary*>(
        loader->CreateFromXml(name, (dir + "/Sys").c_str(), descriptor.RootElement(), true)));
  };
  // Replacing zero characters inserts the late phrase in front of MENU.
  const std::string later =
      std::string(kTables).replace(std::string(kTables).find("<Phrase ID=\"MENU\"/>"), 0, "<Phrase ID=\"LATE\"/>");
  auto first = make("Dictionary:Game"), second = make("Dictionary:Platform");
  first->Load();
  // Read now, the tables would hold the late phrase.
  WriteText(base + ".dix", later);
  // Joins what the first resource has already read, although the file has changed since.
  second->Load();
  // Committed in the opposite order to loading, so neither resource may depend on the other being
  // committed first.
  second->Commit();
  first->Commit();
  ASSERT_TRUE(first->IsLoaded() && second->IsLoaded());
  EXPECT_EQ(first->GetDictionary(), second->GetDictionary());
  EXPECT_FALSE(second->GetDictionary()->HasPhrase("LATE"));

  SetLanguage(Zarn::LANG_DE);
  EXPECT_STREQ(second->GetDictionary()->FindPhrase("HELLO")->GetCurrentText(), "Hallo");
  // Gives up one of two holds, so the dictionary and its subscription must survive for the second
  // resource.
  first->Unload();
  EXPECT_FALSE(first->IsLoaded());
  SetLanguage(Zarn::LANG_BR);
  EXPECT_STREQ(second->GetDictionary()->FindPhrase("HELLO")->GetCurrentText(), "Ola");
  EXPECT_TRUE(second->GetDictionary()->HasPhrase("LATE")); // the change read the tables again

  // The last hold goes here, and the dictionary with it.
  second->Unload();
  SetLanguage(Zarn::LANG_DE); // would reach a deleted dictionary
  WriteText(base + ".dix", kTables);
  first->Load();
  first->Commit();
  EXPECT_FALSE(first->GetDictionary()->HasPhrase("LATE"));
  // The language was changed while nothing was loaded, and the new load still picks it up.
  EXPECT_STREQ(first->GetDictionary()->FindPhrase("HELLO")->GetCurrentText(), "Hallo");
}

TEST(Phrase, SetTextAndAttributes)
{
  Ulmara::CPhrase phrase("ID", "en", nullptr);
  // Without a language there is no key to store under, so the call does nothing.
  phrase.SetText(nullptr, "ignored");
  EXPECT_TRUE(phrase.m_texts.empty());
  phrase.SetText("en", "[new-line]");
  EXPECT_STREQ(phrase.GetText("en"), "[new-line]"); // no preprocessor
  // A null text is stored as an empty one and does not remove the entry.
  phrase.SetText("en", nullptr);
  EXPECT_STREQ(phrase.GetCurrentText(), "");
  phrase.SetAttribute("Speaker", "chef");
  phrase.SetAttribute("Speaker", "owner");
  EXPECT_EQ(phrase.m_attributes.at("Speaker"), "owner");
  // For attributes, by contrast, a null value removes the entry, and a null name is ignored.
  phrase.SetAttribute("Speaker", nullptr);
  phrase.SetAttribute(nullptr, "x");
  EXPECT_TRUE(phrase.m_attributes.empty());
}

} // namespace
