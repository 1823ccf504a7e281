/*
 * Drives the language list with pointer gestures and checks which language the game ends up with.
 * OpenList registers the names, writes the languages file, prepares the in-memory layout and opens
 * the dialog; Tap then plays one press and release on a row. Results are read from the save data,
 * the environment controller, the events, the log and the sounds. The current language and the
 * mouse flag are globals, so SetUp remembers them and TearDown puts them back. Tests that loop
 * over cases call both by hand to give each case a fresh game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Core/Application/ulEnvController.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovLanguageSelectionDialog.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLanguageTexts.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"
#include "ZarN/ZLanguage.h"

namespace {

using namespace MenuDialogTest;
using LanguageRow = CScrollBarItemLanguage;

constexpr int kLanguageSelectedSound = 52;
constexpr int kLanguageChangedSound = 26;

Tools::SLayoutObject LanguageDummy(const char* name, const char* property, const char* role, const char* size,
                                   const char* offset)
{
  return ButtonLayouts::Child("Dummy", 0, name, {{property, "string", role}, {"Size", "Vector2", size}, {"Offset", "Vector2", offset}});
}

Tools::SLayoutObject LanguagePart(const char* name, const char* property, const char* role, const char* offset,
                                  Props more = {})
{
  // The extra properties arrive by value, so the role can be appended without touching the
  // caller's list.
  more.push_back({property, "string", role});
  return ButtonLayouts::Sprite(name, "0.1;0.1", offset, std::move(more));
}

// A field 0.8 high with rows 0.2 high, a marker running from 0.25 to -0.25,
// the row pictures of both looks, the tick and the back button.
std::vector<Tools::SLayoutObject> LanguageLayout()
{
  Tools::SLayoutObject name =
      ButtonLayouts::Child("Text", 4, "Name", {{"UI_LangSelectionScreenPart", "string", "Text_LanguageName"}});
  name.textSource = Tools::SLayoutTextSource{};
  // Both Line sprites have the same role; only the idle one carries UI_LangSelectionState, which
  // tells them apart.
  return {LanguagePart("Frame", "UI_Element", "Dialog", "0;0"),
          LanguageDummy("Field", "UI_ScrollBox_Part", "ContentField", "1.0;0.8", "0;0"),
          LanguageDummy("Grab", "UI_ScrollBox_Part", "MarkerSelectionZone", "0.1;0.1", "0;0"),
          LanguageDummy("Row", "UI_LangSelectionScreenPart", "Offset", "1.0;0.2", "0;0"),
          LanguagePart("Marker", "UI_ScrollBox_Part", "ScrollMarker", "0.6;0.25"),
          LanguagePart("MarkerTop", "UI_ScrollBox_Part", "MarkerStartPos", "0.6;0.25"),
          LanguagePart("MarkerBottom", "UI_ScrollBox_Part", "MarkerEndPos", "0.6;-0.25"),
          LanguagePart("IdleLine", "UI_LangSelectionScreenPart", "Line", "0;0", {{"UI_LangSelectionState", "string", "Idle"}}),
          LanguagePart("ChosenLine", "UI_LangSelectionScreenPart", "Line", "0;0"),
          name,
          ButtonLayouts::Effect("Tick", {{"UI_LangSelectionScreenPart", "string", "Effect_Tick"}}),
          MenuContainer("Back", "UI_LangSelectionScreenPart", "Button_Back", "0.6;0.6")};
}

// A screen whose resources are still loading.
struct LanguageLoadingScreen : Ulmara::IApplicationState, IAppStateScreen {
  LanguageLoadingScreen() : IApplicationState(nullptr, nullptr) {}
  void DeclareResources(const char*) override {}
  void OnEnter() override {}
  void OnLeave() override {}
  void HandleInput(float) override {}
  void Update(float) override {}
  // The one answer that matters to the tests: while it is true, a tap must not change the
  // language.
  bool IsLoadingResources() const override { return true; }
};

class LanguageSelectionDialogTest : public MenuDialogFixture {
protected:
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    // Both globals are remembered before they are overwritten below; the other way round, TearDown
    // would restore the test's own values.
    m_bMouse = g_bMouseInput;
    m_language = Zarn::g_CurrentLanguage;
    g_bMouseInput = false;
    Zarn::g_CurrentLanguage = Zarn::LANG_FR;
    // These tags decide which entries of the languages file become rows. The Brazilian tag is
    // longer than the file's plain "pt", so the match between the two is exercised as well.
    for (const char* tag : {"en", "de", "fr", "pt-BR"})
      config.AddLanguage(tag);
    appConfig = &config;
    envController = &env;
  }
  void TearDown() override
  {
    // Gives back each request made in OpenList while the base fixture is still up. The list is
    // then emptied, because TearDown can run several times on one fixture and a second release
    // would unbalance the counts.
    for (Ulmara::CResourceBase* resource : m_held)
      ReleaseResource(resource);
    m_held.clear();
    MenuDialogFixture::TearDown();
    g_bMouseInput = m_bMouse;
    Zarn::g_CurrentLanguage = m_language;
  }
  CLanguageSelectionDialog& OpenList()
  {
    // Every language names itself, in every language.
    const Phrases names{{"LANG_EN", "English"}, {"LANG_DE", "Deutsch"}, {"LANG_FR", "Fran\xC3\xA7" "ais"},
                        {"LANG_PT", "Portugu\xC3\xAAs"}, {"LANG_JA", "Nihongo"}};
    // The same names go into each dictionary, so the row texts and their order do not depend on
    // the current language.
    LoadDictionaryIn("Configs.LanguageNames", {{"fr", names}, {"en", names}, {"de", names}, {"pt-BR", names}});
    // Mixes good entries with ones that must give no row: "xx" and "jp" are not among the
    // configured tags, Other is a different element, and one Language has no ID. What remains is
    // en, de, fr and pt.
    WriteXml(CLanguageSelectionDialog::kLanguagesFile, "Languages.xml",
             "<Languages><Language ID='en' NameID='LANG_EN'/><Language ID='de' NameID='LANG_DE'/>"
             "<Language ID='xx' NameID='LANG_XX'/><Language ID='jp' NameID='LANG_JA'/>"
             "<Language ID='fr' NameID='LANG_FR'/><Other ID='it'/><Language NameID='LANG_NONE'/>"
             "<Language ID='pt' NameID='LANG_PT'/></Languages>");
    Prepare("LanguageSelection", LanguageLayout());
    // In use, as the open dialog's layout keeps them in the game: a chosen
    // language unloads what nothing uses.
    for (const char* name : {"LanguageSelection", "Layout2D:MenuFace", "Effect:Spark", "HUD", "Layout2D:HUDButton",
                             "Dictionary:Configs.LanguageNames"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name)) {
        // Names the manager does not know are skipped; the rest are remembered so that TearDown
        // can release them.
        RequestResource(resource);
        m_held.push_back(resource);
      }
    return Open<CLanguageSelectionDialog>();
  }
  static std::vector<std::string> Codes(const CLanguageSelectionDialog& list)
  {
    std::vector<std::string> codes;
    for (const LanguageRow* row : list.GetScrollBar()->GetRows())
      codes.push_back(row->GetCode());
    return codes;
  }
  // Pressed, moved by dy, released at the row's centre.
  void Tap(CLanguageSelectionDialog& list, int row, float dy = 0.0f)
  {
    // A copy of the centre, so the gesture keeps its aim even if the row moves with the drag.
    const Vector2 at = list.GetScrollBar()->GetRows()[row]->m_centre;
    list.OnPointerDown(at);
    // With dy at zero no move is sent at all, which makes it a plain press and release.
    if (dy != 0.0f)
      list.OnPointerMove({at.x, at.y + dy});
    list.OnPointerUp({at.x, at.y + dy});
  }

  Ulmara::CAppConfig config;
  Ulmara::CEnvController env{&dispatcher};

private:
  bool m_bMouse = true;
  Zarn::ELanguage m_language = Zarn::LANG_UK;
  std::vector<Ulmara::CResourceBase*> m_held;
};

TEST_F(LanguageSelectionDialogTest, RowsForOfferedLanguagesTheCurrentFirstThenByName)
{
  CLanguageSelectionDialog& list = OpenList();
  // French leads because it is current, although "Français" sorts after "English"; the others
  // follow by name: Deutsch, English, Português.
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"fr", "de", "en", "pt"}));
  const auto& rows = list.GetScrollBar()->GetRows();
  EXPECT_EQ(rows[0]->GetState(), LanguageRow::Selected);
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_EQ(rows[i]->GetState(), LanguageRow::Idle) << i;
  EXPECT_EQ(rows[1]->m_sName, "Deutsch");
  // Stacked from the top of the field, 0.2 apart; four rows fill it, so
  // there is nothing to scroll and the marker stays at its start.
  const CLangSelectionScrollBar& bar = *list.GetScrollBar();
  EXPECT_FLOAT_EQ(rows[0]->m_centre.y - rows[1]->m_centre.y, 0.2f);
  // The row's centre plus half its height, 0.1, is its upper edge. The field is 0.8 high, so its
  // top lies 0.4 above the bar's position.
  EXPECT_FLOAT_EQ(rows[0]->m_centre.y + 0.1f, bar.GetPosition() + 0.4f);
  // Four rows of 0.2 make exactly the field's 0.8, which leaves a scroll range of zero.
  EXPECT_EQ(bar.GetMaximum(), bar.GetMinimum());
  EXPECT_FLOAT_EQ(bar.GetMarkerCentre().y, bar.m_fMarkerStartY);
}

TEST_F(LanguageSelectionDialogTest, AnotherRowBecomesTheGameLanguage)
{
  // Rows count from the order fr, de, en, pt: row 1 is German and row 3 Brazilian Portuguese,
  // whose row code "pt" must turn into the tag "pt-BR".
  const struct {
    int row;
    int language;
    const char* tag;
  } cases[] = {{1, Zarn::LANG_DE, "de"}, {3, Zarn::LANG_BR, "pt-BR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    CLanguageSelectionDialog& list = OpenList();
    // Drops what opening the dialog left behind, so the counts below belong to the tap alone.
    events.ids.clear();
    log.lines.clear();
    Tap(list, c.row);
    EXPECT_EQ(data->language, c.language);
    EXPECT_EQ(data->languageChosen, 1);
    EXPECT_TRUE(game->IsSaveDirty());
    EXPECT_EQ(env.m_sLanguageCode, c.tag);
    EXPECT_EQ(int(Zarn::g_CurrentLanguage), c.language);
    EXPECT_EQ(std::count(events.ids.begin(), events.ids.end(), int(EUserEventType::LanguageChanged)), 1);
    EXPECT_EQ(Lines("Server.SetLanguage"), std::vector<std::string>{"Server.SetLanguage " + std::to_string(c.language)});
    // The order counts too: the sound of the selected row comes before the one for the changed
    // language.
    EXPECT_EQ(menuSounds->played, (std::vector<int>{kLanguageSelectedSound, kLanguageChangedSound}));
    const auto& rows = list.GetScrollBar()->GetRows();
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i]->GetState(), int(i) == c.row ? LanguageRow::Selected : LanguageRow::Idle) << i;
    Finish(list);
    // Starts the next case from a fresh game. After the last case, the closing SetUp leaves a
    // complete fixture for the test framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(LanguageSelectionDialogTest, TheChosenRowADragAndALoadingScreenChooseNothing)
{
  // Declared outside the loop so that it outlives the pointer the game holds to it.
  LanguageLoadingScreen loading;
  // The limit between a tap and a drag lies between the two moves: 0.005 still chooses the row,
  // 0.02 does not.
  const struct {
    const char* what;
    int row;
    float dy;
    bool loadingScreen;
    bool chosen;
  } cases[] = {{"chosen row", 0, 0.0f, false, false},
               {"small move", 1, 0.005f, false, true},
               {"drag", 1, 0.02f, false, false},
               {"loading", 1, 0.0f, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CLanguageSelectionDialog& list = OpenList();
    if (c.loadingScreen) {
      // Set once the dialog is open, so the loading screen bears on the tap and not on the
      // opening.
      game->m_pLocationState = &loading;
      game->m_iCurrentAppStateKind = LocationScreen;
    }
    events.ids.clear();
    Tap(list, c.row, c.dy);
    // Row 1 is German and French was current, so German in the save data means that the tap was
    // accepted.
    EXPECT_EQ(data->language == Zarn::LANG_DE, c.chosen);
    EXPECT_EQ(!menuSounds->played.empty(), c.chosen);
    EXPECT_EQ(std::count(events.ids.begin(), events.ids.end(), int(EUserEventType::LanguageChanged)), c.chosen ? 1 : 0);
    // Taken away first, so that closing the dialog and the teardown do not meet the loading
    // screen.
    game->m_pLocationState = nullptr;
    Finish(list);
    TearDown();
    SetUp();
  }
}

TEST_F(LanguageSelectionDialogTest, ADragBeyondTheStartSpringsBackAndChoosesNothing)
{
  CLanguageSelectionDialog& list = OpenList();
  CLangSelectionScrollBar& bar = *list.GetScrollBar();
  const Vector2 at = bar.GetRows()[1]->m_centre;
  list.OnPointerDown(at);
  // There is nothing to scroll, so pulling down by half a unit takes the position below its
  // minimum.
  list.OnPointerMove({at.x, at.y - 0.5f});
  EXPECT_LT(bar.GetPosition(), bar.GetMinimum()) << "dragged beyond the start";
  list.OnPointerUp({at.x, at.y - 0.5f});
  // 600 steps of a sixtieth of a second are ten seconds of game time for the spring to settle.
  for (int frame = 0; frame < 600; ++frame)
    list.Update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bar.GetPosition(), bar.GetMinimum());
  EXPECT_TRUE(data->language != Zarn::LANG_DE) << "the drag chose nothing";
}

} // namespace
