// Every dialog of the demo as its layout draws it: each button says what it
// does by a caption or a mark shown with its face, nothing stands off the
// 16:9 screen, and each dialog has a button that leads out of it. The few
// layouts that still fail are listed with the reason; the list is to
// shrink, never to grow.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "Tools/Image/SvgRasterizer.h"
#include "Tools/ParticleDescription.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kLayoutsDemo = std::string(SR_SOURCE_DIR) + "/Content/Data/";

// The screen at the game's 16:9 design aspect, in layout units.
constexpr float kScreenHalfWidth = 16.0f / 9.0f, kScreenHalfHeight = 1.0f, kOnScreenSlack = 0.01f;

// Button roles that leave a dialog: the button Escape presses too.
const char* const kWayOutRoles[] = {"Close", "Back", "Continue", "Ok", "No", "Resume", "ThankYou"};

bool IsWayOutRole(const std::string& role)
{
  return std::any_of(std::begin(kWayOutRoles), std::end(kWayOutRoles), [&](const char* exit) {
    return role == std::string("Button") + exit || role == std::string("Button_") + exit;
  });
}

// Dialogs whose code takes their first container as their one button,
// whatever its name: the help pages, the notices and the wallet's verdicts.
const std::set<std::string> kFirstContainerIsTheButton = {
    "HelpInfoDialog",  "NoInternet",     "SupportSmallFrame", "CurrencyCheaterRollback", "CurrencyNoInternet",
    "CurrencyRollback", "CurrencyTimeout", "IntegrityError",    "ServerGifts",             "SessionInProgress"};

struct SLayoutsRect {
  float left, bottom, right, top;
  bool Holds(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

struct SLayoutsVec {
  float x = 0.0f, y = 0.0f;
};

SLayoutsVec ReadLayoutsVec(const tinyxml2::XMLElement* object, const char* property, SLayoutsVec fallback)
{
  const tinyxml2::XMLElement* properties = object->FirstChildElement("Properties");
  const tinyxml2::XMLElement* p = properties ? properties->FirstChildElement(property) : nullptr;
  if (!p || !p->GetText())
    return fallback;
  SLayoutsVec v;
  std::sscanf(p->GetText(), "%f;%f", &v.x, &v.y);
  return v;
}

std::string PropertyText(const tinyxml2::XMLElement* object, const char* property)
{
  const tinyxml2::XMLElement* properties = object->FirstChildElement("Properties");
  const tinyxml2::XMLElement* p = properties ? properties->FirstChildElement(property) : nullptr;
  return p && p->GetText() ? p->GetText() : "";
}

// The role of a button object: the value of its property that starts with
// "Button", empty for anything else.
std::string ButtonRole(const tinyxml2::XMLElement* object)
{
  const tinyxml2::XMLElement* properties = object->FirstChildElement("Properties");
  for (const tinyxml2::XMLElement* p = properties ? properties->FirstChildElement() : nullptr; p;
       p = p->NextSiblingElement())
    if (const char* text = p->GetText(); text && std::string(text).rfind("Button", 0) == 0)
      return text;
  return {};
}

// The demo's layouts and the files of their named resources.
class DemoLayouts : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const auto& entry : fs::directory_iterator(kLayoutsDemo + "Configs"))
      if (entry.path().extension() == ".res")
        Collect(entry.path().string());
    for (const auto& entry : fs::directory_iterator(kLayoutsDemo + "Layouts"))
      if (entry.path().extension() == ".2dl") {
        auto doc = std::make_unique<tinyxml2::XMLDocument>();
        ASSERT_EQ(doc->LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << entry.path();
        const tinyxml2::XMLElement* resources = doc->RootElement()->FirstChildElement("Resources");
        CollectFrom(resources);
        m_layouts[entry.path().stem().string()] = std::move(doc);
      }
    // The dialogs: the layouts the game registers at start, but for the
    // display and the sounds.
    tinyxml2::XMLDocument common;
    ASSERT_EQ(common.LoadFile((kLayoutsDemo + "Configs/Common.res").c_str()), tinyxml2::XML_SUCCESS);
    std::function<void(const tinyxml2::XMLElement*)> dialogs = [&](const tinyxml2::XMLElement* e) {
      for (; e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == "Layout2D" && e->Attribute("FileName")) {
          const std::string file = e->Attribute("FileName");
          if (file != "HUD" && file != "UISounds" && file != "Notification")
            m_dialogs.insert(file);
        }
        dialogs(e->FirstChildElement());
      }
    };
    dialogs(common.RootElement());
  }

  void Collect(const std::string& path)
  {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    CollectFrom(doc.RootElement());
  }
  void CollectFrom(const tinyxml2::XMLElement* element)
  {
    for (const tinyxml2::XMLElement* e = element; e; e = e->NextSiblingElement()) {
      if (e->Attribute("Name") && e->Attribute("FileName"))
        m_files.emplace(e->Attribute("Name"), e->Attribute("FileName"));
      CollectFrom(e->FirstChildElement());
    }
  }

  const tinyxml2::XMLElement* Objects(const std::string& layout) const
  {
    const auto found = m_layouts.find(layout);
    return found == m_layouts.end() ? nullptr : found->second->RootElement()->FirstChildElement("Objects");
  }
  // The layout a nested-layout object shows.
  std::string NestedLayout(const tinyxml2::XMLElement* object) const
  {
    const auto file = m_files.find(PropertyText(object, "Asset"));
    return file == m_files.end() ? std::string() : file->second;
  }
  // The picture an object's texture is drawn from, empty when unknown.
  std::string TextureSource(const tinyxml2::XMLElement* sprite) const
  {
    const tinyxml2::XMLElement* source = sprite->FirstChildElement("ImageSource");
    const tinyxml2::XMLElement* properties = source ? source->FirstChildElement("Properties") : nullptr;
    const tinyxml2::XMLElement* asset = properties ? properties->FirstChildElement("Asset") : nullptr;
    const auto file = asset && asset->GetText() ? m_files.find(asset->GetText()) : m_files.end();
    if (file == m_files.end())
      return std::string();
    const std::string base = kLayoutsDemo + "Layouts/Textures/" + file->second;
    return std::filesystem::exists(base + ".mpt.svg") ? base + ".mpt.svg" : base + ".bmp.svg";
  }

  // Whether a picture shows a mark: drawn with more than rounded boxes,
  // circles and ellipses, which make a plain face. A picture that is not
  // an SVG source counts as a mark.
  static bool IsMark(const std::string& svg)
  {
    std::ifstream in(svg);
    if (!in)
      return true;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    static const std::regex mark("<(path|polygon|polyline|line|text)[ >]");
    return std::regex_search(text, mark);
  }

  // The extent of a nested layout around its origin, and whether it holds a
  // caption (a text) or a mark.
  // A face whose pictures and texts mix some in a set ("UI_SetID") with
  // some in none shows only one of the two: a screen shows one set.
  struct SFace {
    SLayoutsRect extent{0.0f, 0.0f, 0.0f, 0.0f};
    bool caption = false, mark = false;
    bool inSet = false, inNoSet = false;
  };
  SFace Face(const std::string& layout, int depth = 0) const
  {
    SFace face;
    const tinyxml2::XMLElement* objects = Objects(layout);
    for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o && depth < 4;
         o = o->NextSiblingElement("Object")) {
      const std::string type = o->Attribute("Type");
      const SLayoutsVec at = ReadLayoutsVec(o, "Offset", {});
      if (type == "Text" || type == "Sprite2D")
        (PropertyText(o, "UI_SetID").empty() ? face.inNoSet : face.inSet) = true;
      if (type == "Text") {
        face.caption = true;
      } else if (type == "Sprite2D") {
        const SLayoutsVec size = ReadLayoutsVec(o, "Size", {});
        face.extent.left = std::min(face.extent.left, at.x - size.x / 2);
        face.extent.right = std::max(face.extent.right, at.x + size.x / 2);
        face.extent.bottom = std::min(face.extent.bottom, at.y - size.y / 2);
        face.extent.top = std::max(face.extent.top, at.y + size.y / 2);
        face.mark = face.mark || IsMark(TextureSource(o));
      } else if (type == "Layout2D") {
        const SFace inner = Face(NestedLayout(o), depth + 1);
        face.caption = face.caption || inner.caption;
        face.mark = face.mark || inner.mark;
      }
    }
    return face;
  }

  // What the checks find in one dialog layout, one line each.
  std::vector<std::string> Faults(const std::string& dialog) const
  {
    std::vector<std::string> faults;
    const tinyxml2::XMLElement* objects = Objects(dialog);
    if (!objects)
      return {"no such layout"};
    std::vector<SLayoutsVec> texts;
    for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object"))
      if (std::string(o->Attribute("Type")) == "Text")
        texts.push_back(ReadLayoutsVec(o, "Offset", {}));
    bool wayOut = false, firstContainer = kFirstContainerIsTheButton.count(dialog) > 0;
    for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object")) {
      const std::string type = o->Attribute("Type"), name = o->Attribute("Name") ? o->Attribute("Name") : "";
      const SLayoutsVec at = ReadLayoutsVec(o, "Offset", {});
      SLayoutsRect rect{at.x, at.y, at.x, at.y};
      std::string role = ButtonRole(o);
      if (type == "Layout2D" && firstContainer && role.empty()) {
        role = "its one button";
        firstContainer = false;
      }
      if (type == "Layout2D") {
        const SFace face = Face(NestedLayout(o));
        rect = {at.x + face.extent.left, at.y + face.extent.bottom, at.x + face.extent.right, at.y + face.extent.top};
        const bool captioned = std::any_of(texts.begin(), texts.end(), [&](SLayoutsVec t) { return rect.Holds(t.x, t.y); });
        if (!role.empty() && !face.caption && !face.mark && !captioned)
          faults.push_back(name + " (" + role + ") has neither caption nor mark");
        if (!role.empty() && face.inSet && face.inNoSet)
          faults.push_back(name + " (" + role + ") mixes parts in a set with parts in none");
      } else if (type == "Sprite2D" || type == "Text") {
        const SLayoutsVec size = ReadLayoutsVec(o, "Size", {});
        rect = {at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
      }
      wayOut = wayOut || IsWayOutRole(role);
      // A backdrop may reach past the edges of a screen it covers.
      const bool backdrop = rect.left <= -kScreenHalfWidth && rect.right >= kScreenHalfWidth &&
                            rect.bottom <= -kScreenHalfHeight && rect.top >= kScreenHalfHeight;
      if (type != "Dummy" && !backdrop && PropertyText(o, "ScrollableObject") != "True" &&
          (rect.left < -kScreenHalfWidth - kOnScreenSlack || rect.right > kScreenHalfWidth + kOnScreenSlack ||
           rect.bottom < -kScreenHalfHeight - kOnScreenSlack || rect.top > kScreenHalfHeight + kOnScreenSlack)) {
        char where[96];
        std::snprintf(where, sizeof where, " stands off the screen (%.2f;%.2f to %.2f;%.2f)", rect.left, rect.bottom,
                      rect.right, rect.top);
        faults.push_back(name + where);
      }
    }
    if (!wayOut)
      faults.push_back("no button leads out");
    return faults;
  }

  std::map<std::string, std::string> m_files;
  std::map<std::string, std::unique_ptr<tinyxml2::XMLDocument>> m_layouts;
  std::set<std::string> m_dialogs;
};

// Faults the checks find that stay, each with its reason: mostly dialogs
// whose way out is a button the checks do not see by its role, or a screen
// that is not a dialog.
const std::map<std::string, const char*> kKnownLayoutFaults = {
    {"CurrencyCheaterRollback: no button leads out",
     "a wallet verdict: its container is its one button, which closes it; Escape taps it"},
    {"CurrencyNoInternet: no button leads out",
     "a wallet verdict whose container is its one button: offline an OK that closes it, online a retry that closes it once the server answers; Escape closes it"},
    {"CurrencyRollback: no button leads out",
     "a wallet verdict: its container is its one button, which closes it; Escape taps it"},
    {"CurrencyTimeout: no button leads out",
     "a wallet verdict whose container is its one button: a retry that closes it once the server answers; Escape closes it"},
    {"EnvUpgrade: EnvUpgrade/Strip stands off the screen (-1.80;-1.09 to 1.80;-0.89)",
     "the interior screen slides its strip up into view and owns its buttons; not taken up here"},
    {"EnvUpgrade: EnvUpgrade/Kitchen stands off the screen (0.87;-1.07 to 1.23;-0.92)",
     "the interior screen slides its strip up into view and owns its buttons; not taken up here"},
    {"EnvUpgrade: EnvUpgrade/Play stands off the screen (1.32;-1.07 to 1.68;-0.92)",
     "the interior screen slides its strip up into view and owns its buttons; not taken up here"},
    {"EnvUpgrade: no button leads out",
     "the interior screen slides its strip up into view and owns its buttons; not taken up here"},
    {"HelpInfoDialog: no button leads out",
     "its first container is its OK button, whatever its name"},
    {"HolidayDailyBonus: no button leads out",
     "the present is its one button: a tap plays the gems' effect and the dialog closes when it ends"},
    {"IntegrityError: no button leads out",
     "a wallet verdict whose container is its one button: a retry that closes it once the wallet is sound again; Escape closes it"},
    {"LevelStart: no button leads out",
     "the level start closes by itself as the level begins"},
    {"LootBoxIntro: no button leads out",
     "its \"Close_Button\" part closes it"},
    {"NoInternet: no button leads out",
     "its first container is its OK button, whatever its name"},
    {"ServerGifts: no button leads out",
     "a wallet verdict: its container is its one button, which credits the gift and closes it"},
    {"SessionInProgress: no button leads out",
     "a wallet verdict whose container is its one button: a retry that closes it once the other session has ended; Escape closes it"},
    {"ShopMysteryBox: no button leads out",
     "a tile of the shop, which has the close button"},
    {"ShopPromoTile: no button leads out",
     "a tile of the shop, which has the close button"},
    {"Support: no button leads out",
     "its \"Support_Cancel\" part is the button that closes it"},
    {"SupportSmallFrame: no button leads out",
     "its first container is its OK button, whatever its name"},
    {"Updates: no button leads out",
     "the optional notice closes by its \"later\" button; the needed one is left only by updating"},
    {"UpgradeDialog: no button leads out",
     "the restaurant's upgrade screen, not a dialog: its play and interior buttons lead on"},
};

TEST_F(DemoLayouts, EveryDialogsButtonsSayWhatTheyDoAndStandOnScreenAndOneLeadsOut)
{
  ASSERT_GT(m_dialogs.size(), 40u);
  std::set<std::string> seen;
  for (const std::string& dialog : m_dialogs)
    for (const std::string& fault : Faults(dialog)) {
      const std::string line = dialog + ": " + fault;
      seen.insert(line);
      EXPECT_TRUE(kKnownLayoutFaults.count(line)) << line;
    }
  for (const auto& [line, reason] : kKnownLayoutFaults)
    EXPECT_TRUE(seen.count(line)) << "mended, take it off the list: " << line;
}

// The heads-up display is no dialog, and its buttons are found by name
// ("Button_Menu"), but they say what they do as a dialog's do: by their
// face, or by the title the display gives them ("Text_Menu").
TEST_F(DemoLayouts, TheHeadsUpDisplaysButtonsSayWhatTheyDo)
{
  const tinyxml2::XMLElement* objects = Objects("HUD");
  ASSERT_NE(objects, nullptr);
  std::set<std::string> titles;
  for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object"))
    if (std::string(o->Attribute("Type")) == "Text")
      titles.insert(PropertyText(o, "UI_HUDPart"));
  std::vector<std::string> buttons, unsaid;
  for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object")) {
    const std::string name = o->Attribute("Name") ? o->Attribute("Name") : "";
    const std::string role = name.substr(name.find('/') + 1);
    if (std::string(o->Attribute("Type")) != "Layout2D" || role.rfind("Button_", 0) != 0)
      continue;
    buttons.push_back(role);
    const SFace face = Face(NestedLayout(o));
    if (!face.caption && !face.mark && !titles.count("Text_" + role.substr(7)))
      unsaid.push_back(role);
  }
  EXPECT_GE(buttons.size(), 4u);
  EXPECT_EQ(unsaid, std::vector<std::string>{});
}

// What a result screen draws that must stand clear of the rest: its texts'
// boxes, its pictures and the part of an effect that rests at its place (a
// won star, after its sparks are gone), in layout units.
struct SResultDrawn {
  std::string name;
  SLayoutsRect rect;
  bool text = false;
};

// The half size of the part of an effect's emitter that stays where it is
// (speed 0), from the effects file: 0 when every part of it flies off.
float RestingHalfSize(const std::string& particles, const std::string& emitter)
{
  std::ifstream in(particles);
  std::string line, current;
  bool resting = false;
  float half = 0.0f;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "emitter") {
      words >> current;
    } else if (current == emitter && word == "type") {
      resting = false;
    } else if (current == emitter && word == "speed") {
      float speed = 1.0f;
      words >> speed;
      resting = speed == 0.0f;
    } else if (current == emitter && word == "size" && resting) {
      float pixels = 0.0f;
      words >> pixels;
      // The effects are made for a 720-pixel-high screen, two layout units.
      half = std::max(half, pixels / 360.0f / 2.0f);
    }
  }
  return half;
}

TEST_F(DemoLayouts, TheResultScreensStarsTextsAndSafeStandApartInsideTheirPanel)
{
  const std::string particles = kLayoutsDemo + "Effects/Result.ptc.particles";
  ASSERT_GT(RestingHalfSize(particles, "Star"), 0.05f);
  for (const char* layout : {"WinScreen", "WinScreenNoBonus", "LoseScreen"})
    // A level whose bonus is reached shows its coins and the safe; any other
    // the next bonus level in their place.
    for (const bool reached : {true, false}) {
      SCOPED_TRACE(std::string(layout) + (reached ? " with the bonus reached" : " without the bonus"));
      const tinyxml2::XMLElement* objects = Objects(layout);
      ASSERT_TRUE(objects);
      std::vector<SResultDrawn> drawn;
      SLayoutsRect panel{0, 0, 0, 0};
      for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o;
           o = o->NextSiblingElement("Object")) {
        const std::string type = o->Attribute("Type"), name = o->Attribute("Name");
        const std::string part = PropertyText(o, "UI_WinLoseScreenPart"), state = PropertyText(o, "UI_WinLoseScreenState");
        const bool reachedOnly = state == "Bonus_Reached" || part == "Text_Bonus_Coins" || part == "Spine_SafeOpening";
        const bool otherOnly = state == "Bonus_Completed" || part == "Text_Bonus_Level";
        if ((reached && otherOnly) || (!reached && reachedOnly))
          continue;
        const SLayoutsVec at = ReadLayoutsVec(o, "Offset", {});
        SLayoutsVec half = ReadLayoutsVec(o, "Size", {});
        half = {half.x / 2, half.y / 2};
        if (type == "Effect") {
          const float rest = RestingHalfSize(particles, PropertyText(o, "EmitterName"));
          half = {rest, rest};
        } else if (type != "Text" && type != "Sprite2D" && type != "SpineAnim") {
          continue;
        }
        if (half.x <= 0.0f)
          continue;
        const SLayoutsRect rect{at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y};
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "/Back") == 0)
          panel = rect;
        else
          drawn.push_back({name, rect, type == "Text"});
      }
      ASSERT_GT(panel.right, panel.left) << "no panel";
      ASSERT_GT(drawn.size(), 10u);
      for (size_t i = 0; i < drawn.size(); ++i) {
        const SLayoutsRect& a = drawn[i].rect;
        EXPECT_TRUE(a.left >= panel.left && a.right <= panel.right && a.bottom >= panel.bottom && a.top <= panel.top)
            << drawn[i].name << " reaches out of the panel";
        for (size_t j = i + 1; j < drawn.size(); ++j) {
          const SLayoutsRect& b = drawn[j].rect;
          // A star rests over its dim place: two pictures on one centre.
          const bool stacked = !drawn[i].text && !drawn[j].text && a.left + a.right == b.left + b.right &&
                               a.bottom + a.top == b.bottom + b.top;
          const bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
          EXPECT_FALSE(overlap && !stacked) << drawn[i].name << " overlaps " << drawn[j].name;
        }
      }
    }
}

// The heads-up display's buttons that open the shop for more coins or gems
// show a mark beside the amounts they add to.
TEST_F(DemoLayouts, HudsAddCurrencyButtonsShowAMark)
{
  const tinyxml2::XMLElement* objects = Objects("HUD");
  ASSERT_NE(objects, nullptr);
  for (const char* button : {"HUD/Button_AddCoins", "HUD/Button_AddGems"}) {
    const tinyxml2::XMLElement* found = nullptr;
    for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o && !found; o = o->NextSiblingElement("Object"))
      if (o->Attribute("Name", button))
        found = o;
    ASSERT_NE(found, nullptr) << button;
    EXPECT_TRUE(Face(NestedLayout(found)).mark) << button;
  }
}

// A face tagged with a state shows only in that state: a button whose faces
// are tagged has one in each of its sets for every state a player puts it
// in (taking taps, held by a finger, under the mouse), or its face vanishes.
TEST_F(DemoLayouts, AButtonsTaggedFacesCoverEveryStateAPlayerPutsItIn)
{
  int tagged = 0;
  for (const auto& [name, doc] : m_layouts) {
    if (!name.ends_with("Button"))
      continue;
    std::map<int, std::set<std::string>> states; // set id -> its faces' states
    const tinyxml2::XMLElement* objects = doc->RootElement()->FirstChildElement("Objects");
    for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
         o = o->NextSiblingElement("Object")) {
      const tinyxml2::XMLElement* p = o->FirstChildElement("Properties");
      const tinyxml2::XMLElement* state = p ? p->FirstChildElement("UI_State") : nullptr;
      const tinyxml2::XMLElement* set = p ? p->FirstChildElement("UI_SetID") : nullptr;
      if (o->Attribute("Type", "Sprite2D") && state && state->GetText())
        states[set ? set->IntText() : 0].insert(state->GetText());
    }
    tagged += states.empty() ? 0 : 1;
    for (const auto& [set, shown] : states)
      for (const char* needed : {"Available", "Pressed", "MouseOver"})
        EXPECT_EQ(shown.count(needed), 1u) << name << ": set " << set << " has no face " << needed;
  }
  EXPECT_GE(tagged, 4);
}

// The wallet's notices that never choose between their button's captions
// (the rollbacks close, the session notice retries) carry one caption: the
// other would be drawn over it.
TEST_F(DemoLayouts, WalletNoticesThatDoNotChooseACaptionCarryOne)
{
  const struct {
    const char* layout;
    const char* caption;
  } notices[] = {{"CurrencyRollback", "Text_Ok"}, {"CurrencyCheaterRollback", "Text_Ok"},
                 {"SessionInProgress", "Text_TryAgain"}};
  for (const auto& notice : notices) {
    const tinyxml2::XMLElement* objects = Objects(notice.layout);
    ASSERT_NE(objects, nullptr) << notice.layout;
    std::vector<std::string> captions;
    for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object"))
      if (const std::string role = PropertyText(o, "UI_Currency"); role == "Text_Ok" || role == "Text_TryAgain")
        captions.push_back(role);
    EXPECT_EQ(captions, std::vector<std::string>{notice.caption}) << notice.layout;
  }
}

} // namespace

namespace {

SLayoutsRect LayoutsBoxOf(const tinyxml2::XMLElement* object)
{
  const SLayoutsVec at = ReadLayoutsVec(object, "Offset", {}), size = ReadLayoutsVec(object, "Size", {});
  return {at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
}

bool LayoutsOverlap(const SLayoutsRect& a, const SLayoutsRect& b)
{
  constexpr float kTouch = 0.001f;
  return a.left < b.right - kTouch && a.right > b.left + kTouch && a.bottom < b.top - kTouch &&
         a.top > b.bottom + kTouch;
}

bool LayoutsInside(const SLayoutsRect& inner, const SLayoutsRect& outer)
{
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

std::string LayoutsTexture(const tinyxml2::XMLElement* sprite)
{
  const tinyxml2::XMLElement* source = sprite->FirstChildElement("ImageSource");
  const tinyxml2::XMLElement* properties = source ? source->FirstChildElement("Properties") : nullptr;
  const tinyxml2::XMLElement* asset = properties ? properties->FirstChildElement("Asset") : nullptr;
  return asset && asset->GetText() ? asset->GetText() : "";
}

// WCAG's relative luminance of an sRGB colour.
double LayoutsLuminance(double r, double g, double b)
{
  const auto linear = [](double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

} // namespace

// Each amount of a welcome cell stands beside the picture of its currency,
// and no two texts of one cell's look are laid over each other: the last
// day of the week gives coins and gems at once.
TEST_F(DemoLayouts, TheWelcomeCellsAmountsStandBesideTheirCurrencyAndApart)
{
  const tinyxml2::XMLElement* objects = Objects("WelcomeScreen");
  ASSERT_NE(objects, nullptr);
  const auto cellOf = [](const tinyxml2::XMLElement* o) { return PropertyText(o, "UI_ID"); };
  const auto stateOf = [](const tinyxml2::XMLElement* o) { return PropertyText(o, "UI_WelcomeScreenState"); };
  int amounts = 0;
  for (const tinyxml2::XMLElement* text = objects->FirstChildElement("Object"); text;
       text = text->NextSiblingElement("Object")) {
    const std::string part = PropertyText(text, "UI_WelcomeScreenPart");
    if (part != "Day_Value" && part != "Day_Gems_Value")
      continue;
    ++amounts;
    const std::string name = text->Attribute("Name");
    const SLayoutsRect box = LayoutsBoxOf(text);
    // A coin amount alone in its cell reads as coins; beside gems it needs its picture.
    bool gemsInCell = false;
    for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object"))
      gemsInCell = gemsInCell || (cellOf(o) == cellOf(text) && PropertyText(o, "UI_WelcomeScreenPart") == "Day_Gems_Value");
    const std::string currency = part == "Day_Value" ? "Texture:Welcome.Coin" : "Texture:Welcome.Gem";
    bool beside = false;
    for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object")) {
      const bool sameLook = cellOf(o) == cellOf(text) && (stateOf(o).empty() || stateOf(o) == stateOf(text));
      if (!sameLook || o == text)
        continue;
      const std::string type = o->Attribute("Type");
      const SLayoutsRect other = LayoutsBoxOf(o);
      if (type == "Text") {
        EXPECT_FALSE(LayoutsOverlap(box, other)) << name << " lies over " << o->Attribute("Name");
        // The coins and the gems of one day read as two amounts: a gap of
        // at least 7 pixels between their boxes, side by side or one above
        // the other.
        const std::string otherPart = PropertyText(o, "UI_WelcomeScreenPart");
        if (part == "Day_Value" && otherPart == "Day_Gems_Value") {
          EXPECT_GE(std::max({other.left - box.right, box.left - other.right, other.bottom - box.top,
                              box.bottom - other.top}),
                    0.02f)
              << name << " runs on into " << o->Attribute("Name");
        }
      }
      if (type != "Sprite2D" || LayoutsTexture(o) != currency)
        continue;
      // In the same row, or right above the amount.
      const bool row = other.bottom < box.top && other.top > box.bottom;
      const bool above = other.left < box.right && other.right > box.left && other.bottom >= box.top - 0.001f &&
                         other.bottom - box.top < 0.03f;
      beside = beside || row || above;
    }
    if (gemsInCell) {
      EXPECT_TRUE(beside) << name << " has no " << currency << " beside it";
    }
  }
  EXPECT_GT(amounts, 20);
}

// The sparkle a welcome cell shows when its day's coins are collected stays
// clear of every text of the calendar: its particles' farthest reach over
// their life, half a particle's side added, in layout units (an effect with
// no side file is drawn at a reference height of 960).
TEST_F(DemoLayouts, TheWelcomeCollectSparkleStandsClearOfTheCalendarsTexts)
{
  std::ifstream in(kLayoutsDemo + "Effects/Result.ptc.particles");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  Platform::Particles::FileData effects;
  std::string error;
  ASSERT_TRUE(Tools::ParseParticleDescription(text, effects, error)) << error;
  const tinyxml2::XMLElement* objects = Objects("WelcomeScreen");
  ASSERT_NE(objects, nullptr);
  constexpr float kLayoutPerUnit = 2.0f / 960.0f;
  int sparkles = 0;
  for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object")) {
    if (std::string(o->Attribute("Type")) != "Effect" || PropertyText(o, "UI_WelcomeScreenPart") != "Effect")
      continue;
    const std::string emitter = PropertyText(o, "EmitterName");
    const auto found = std::find_if(effects.root.emitters.begin(), effects.root.emitters.end(),
                                    [&](const auto& e) { return e.name == emitter; });
    ASSERT_NE(found, effects.root.emitters.end()) << o->Attribute("Name") << ": no emitter " << emitter;
    const SLayoutsVec at = ReadLayoutsVec(o, "Offset", {});
    SLayoutsRect reach{at.x, at.y, at.x, at.y};
    for (const auto& type : found->types) {
      const float distance = (type.speed + type.speedSpread / 2) * type.life / 1000.0f;
      const float half = std::max(type.sizeStart, type.sizeEnd) / 2;
      // Particle y grows downwards: an angle of -90 rises.
      for (float a = type.angle - type.angleSpread / 2; a <= type.angle + type.angleSpread / 2 + 0.01f; a += 1.0f) {
        const float x = at.x + distance * std::cos(a * 3.14159265f / 180) * kLayoutPerUnit;
        const float y = at.y - distance * std::sin(a * 3.14159265f / 180) * kLayoutPerUnit;
        reach.left = std::min(reach.left, x - half * kLayoutPerUnit);
        reach.right = std::max(reach.right, x + half * kLayoutPerUnit);
        reach.bottom = std::min(reach.bottom, y - half * kLayoutPerUnit);
        reach.top = std::max(reach.top, y + half * kLayoutPerUnit);
      }
    }
    ++sparkles;
    // The days after the week show in a view of their own (id 8), never
    // with the week's cells.
    const auto laterView = [](const tinyxml2::XMLElement* object) { return PropertyText(object, "UI_ID") == "8"; };
    for (const tinyxml2::XMLElement* t = objects->FirstChildElement("Object"); t; t = t->NextSiblingElement("Object"))
      if (std::string(t->Attribute("Type")) == "Text" && laterView(t) == laterView(o)) {
        EXPECT_FALSE(LayoutsOverlap(reach, LayoutsBoxOf(t))) << o->Attribute("Name") << " reaches over "
                                                              << t->Attribute("Name");
      }
  }
  EXPECT_EQ(sparkles, 7);
}

// The shop's tiles keep each text clear of the pictures and buttons around
// it: the mystery box's title of its help button and of its box.
// A dialog's text never runs under the button that leads out of it (a long
// title under the close button), which every look of the dialog shows; a
// text whose centre lies on the button is its caption.
TEST_F(DemoLayouts, NoDialogTextRunsUnderTheButtonThatLeadsOut)
{
  std::vector<std::string> faults;
  for (const std::string& dialog : m_dialogs) {
    const tinyxml2::XMLElement* objects = Objects(dialog);
    if (!objects)
      continue;
    for (const tinyxml2::XMLElement* text = objects->FirstChildElement("Object"); text;
         text = text->NextSiblingElement("Object")) {
      if (std::string(text->Attribute("Type")) != "Text")
        continue;
      const SLayoutsRect box = LayoutsBoxOf(text);
      for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o;
           o = o->NextSiblingElement("Object")) {
        if (std::string(o->Attribute("Type")) != "Layout2D" || !IsWayOutRole(ButtonRole(o)))
          continue;
        const SLayoutsVec at = ReadLayoutsVec(o, "Offset", {});
        const SFace face = Face(NestedLayout(o));
        const SLayoutsRect button{at.x + face.extent.left, at.y + face.extent.bottom, at.x + face.extent.right,
                                  at.y + face.extent.top};
        const SLayoutsVec centre = ReadLayoutsVec(text, "Offset", {});
        if (button.Holds(centre.x, centre.y) || !LayoutsOverlap(box, button))
          continue;
        faults.push_back(dialog + ": " + text->Attribute("Name") + " runs under " + o->Attribute("Name"));
      }
    }
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(DemoLayouts, TheShopTilesTextsStandClearOfTheirPicturesAndButtons)
{
  int texts = 0;
  for (const char* tile : {"ShopMysteryBox", "ShopCoinTile", "ShopGemTile"}) {
    const tinyxml2::XMLElement* objects = Objects(tile);
    ASSERT_NE(objects, nullptr) << tile;
    for (const tinyxml2::XMLElement* text = objects->FirstChildElement("Object"); text;
         text = text->NextSiblingElement("Object")) {
      if (std::string(text->Attribute("Type")) != "Text")
        continue;
      ++texts;
      const SLayoutsRect box = LayoutsBoxOf(text);
      for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o;
           o = o->NextSiblingElement("Object")) {
        const std::string type = o->Attribute("Type");
        SLayoutsRect other;
        if (type == "Sprite2D") {
          other = LayoutsBoxOf(o);
        } else if (type == "Layout2D") {
          const SLayoutsVec at = ReadLayoutsVec(o, "Offset", {});
          const SFace face = Face(NestedLayout(o));
          other = {at.x + face.extent.left, at.y + face.extent.bottom, at.x + face.extent.right, at.y + face.extent.top};
        } else {
          continue;
        }
        // What the text stands on, its tile or button, is its ground.
        if (LayoutsInside(box, other))
          continue;
        EXPECT_FALSE(LayoutsOverlap(box, other)) << tile << ": " << text->Attribute("Name") << " runs into "
                                          << o->Attribute("Name");
      }
    }
  }
  EXPECT_GT(texts, 5);
}

namespace {

// What a dialog draws, its nested layouts laid out in their place, in the
// order it is drawn; each part with its looks: the states and sets it is
// shown in ("UI_SetID", "UI_WelcomeScreenState", ...), a nested layout's
// own sets told apart by the path to it.
struct SLayoutsDrawn {
  const tinyxml2::XMLElement* object = nullptr;
  std::string type, name, picture;
  SLayoutsRect box{0, 0, 0, 0};
  std::map<std::string, std::string> looks;
};

bool IsLayoutsLook(const std::string& property)
{
  return property == "UI_SetID" || (property.size() > 5 && property.compare(property.size() - 5, 5, "State") == 0);
}

// Whether two parts can be shown at once: no look of one contradicts the other.
bool LayoutsSeenTogether(const SLayoutsDrawn& a, const SLayoutsDrawn& b)
{
  for (const auto& [look, value] : a.looks)
    if (const auto other = b.looks.find(look); other != b.looks.end() && other->second != value)
      return false;
  return true;
}

// Whether a part is shown whenever two others are: each of its looks is one of theirs.
bool LayoutsShownWith(const SLayoutsDrawn& part, const SLayoutsDrawn& a, const SLayoutsDrawn& b)
{
  for (const auto& [look, value] : part.looks) {
    const auto inA = a.looks.find(look), inB = b.looks.find(look);
    if (!(inA != a.looks.end() && inA->second == value) && !(inB != b.looks.end() && inB->second == value))
      return false;
  }
  return true;
}

// A part's picture, tinted by its colour; null when it has none on disk.
const Tools::SImage* LayoutsPictureOf(const SLayoutsDrawn& part, std::map<std::string, Tools::SImage>& pictures)
{
  if (part.picture.empty() || !fs::exists(part.picture))
    return nullptr;
  const std::string colour = PropertyText(part.object, "Color");
  Tools::SImage& picture = pictures[part.picture + "*" + colour];
  if (picture.width == 0) {
    std::string error;
    if (!Tools::RasterizeSvg(part.picture, picture, error)) {
      ADD_FAILURE() << part.picture << ": " << error;
      return nullptr;
    }
    int tint[4] = {255, 255, 255, 255};
    if (!colour.empty())
      std::sscanf(colour.c_str(), "%d;%d;%d;%d", &tint[0], &tint[1], &tint[2], &tint[3]);
    for (size_t i = 0; i < picture.rgba.size(); ++i)
      picture.rgba[i] = uint8_t(picture.rgba[i] * tint[i % 4] / 255);
  }
  return &picture;
}

// The average colour of a picture's opaque pixels under a text's box;
// false when less than half of the box's part over the picture is opaque.
bool LayoutsColourUnder(const SLayoutsDrawn& ground, const SLayoutsRect& box, double rgb[3],
                        std::map<std::string, Tools::SImage>& pictures)
{
  const Tools::SImage* picture = LayoutsPictureOf(ground, pictures);
  if (!picture)
    return false;
  const SLayoutsRect& back = ground.box;
  const auto column = [&](float x) {
    return std::clamp(int((x - back.left) / (back.right - back.left) * float(picture->width)), 0, picture->width);
  };
  const auto row = [&](float y) {
    return std::clamp(int((back.top - y) / (back.top - back.bottom) * float(picture->height)), 0, picture->height);
  };
  double sum[3] = {0, 0, 0};
  int opaque = 0, all = 0;
  for (int y = row(box.top); y < row(box.bottom); ++y)
    for (int x = column(box.left); x < column(box.right); ++x, ++all) {
      const uint8_t* p = picture->At(x, y);
      if (p[3] < 128)
        continue;
      sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
      ++opaque;
    }
  if (opaque == 0 || opaque * 2 < all)
    return false;
  for (int i = 0; i < 3; ++i)
    rgb[i] = sum[i] / opaque;
  return true;
}

// Texts short of 3:1 on a picture the layout puts under them, each with its
// reason: a look the dialog never shows the text in, a picture the test does
// not draw, or a fault that stays. The list is to shrink, never to grow.
const std::map<std::string, const char*> kKnownFaintTexts = {
    {"LevelSelection: LevelSelect/Number1 on LevelSelectFrame/Disabled",
     "a locked level's frame shows its lock, never its number"},
    {"LevelSelection: LevelSelect/Number2 on LevelSelectFrame/Disabled",
     "a locked level's frame shows its lock, never its number"},
    {"LevelSelection: LevelSelect/Number3 on LevelSelectFrame/Disabled",
     "a locked level's frame shows its lock, never its number"},
    {"LevelSelection: LevelSelect/Number4 on LevelSelectFrame/Disabled",
     "a locked level's frame shows its lock, never its number"},
    {"LevelSelection: LevelSelect/Number5 on LevelSelectFrame/Disabled",
     "a locked level's frame shows its lock, never its number"},
    {"LootBoxIntro: LootBoxIntro/GemsAmount on LootBoxIntro/ParticipationBack",
     "drawn on the wheel's animation, which is not drawn here: measured on the participation's backdrop that fades in over the wheel"},
    {"TaskList: TaskList/Reward on TaskList/Panel",
     "the task rows' beige is drawn by the dialog over the panel, not by the layout (the task list run checks the dark text on it)"},
    {"TaskList: TaskList/Text on TaskList/Panel",
     "the task rows' beige is drawn by the dialog over the panel, not by the layout (the task list run checks the dark text on it)"},
    {"TaskList: TaskList/Xp on TaskList/Panel",
     "the task rows' beige is drawn by the dialog over the panel, not by the layout (the task list run checks the dark text on it)"},
};

} // namespace

// Every text of a dialog stands out from the picture it is drawn on: the
// topmost picture under the middle of its box in each look the text is
// shown in (a day's cell, a bar, the face of the button it captions, the
// panel, the backdrop over the whole screen). The contrast of the text's
// colour against that picture under its box is at least 3:1, the least for
// large text.
TEST_F(DemoLayouts, TextsOnADialogsPanelStandOutFromItsPicture)
{
  std::map<std::string, Tools::SImage> pictures;
  // Lays a layout out at a place and scale, in the looks of what holds it.
  std::function<void(const std::string&, SLayoutsVec, SLayoutsVec, const std::string&,
                     const std::map<std::string, std::string>&, int, std::vector<SLayoutsDrawn>&)>
      lay = [&](const std::string& layout, SLayoutsVec at, SLayoutsVec scale, const std::string& path,
                const std::map<std::string, std::string>& looks, int depth, std::vector<SLayoutsDrawn>& drawn) {
        const tinyxml2::XMLElement* objects = Objects(layout);
        for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr;
             o && depth < 4; o = o->NextSiblingElement("Object")) {
          SLayoutsDrawn part;
          part.object = o;
          part.type = o->Attribute("Type");
          part.name = o->Attribute("Name") ? o->Attribute("Name") : "";
          part.looks = looks;
          const tinyxml2::XMLElement* properties = o->FirstChildElement("Properties");
          for (const tinyxml2::XMLElement* p = properties ? properties->FirstChildElement() : nullptr; p;
               p = p->NextSiblingElement())
            if (IsLayoutsLook(p->Name()) && p->GetText())
              part.looks[std::string(p->Name()) + "@" + path] = p->GetText();
          const SLayoutsVec offset = ReadLayoutsVec(o, "Offset", {}), size = ReadLayoutsVec(o, "Size", {});
          const SLayoutsVec centre{at.x + offset.x * scale.x, at.y + offset.y * scale.y};
          const SLayoutsVec half{size.x * scale.x / 2, size.y * scale.y / 2};
          part.box = {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
          if (part.type == "Layout2D") {
            const SLayoutsVec own = ReadLayoutsVec(o, "Scale", {1.0f, 1.0f});
            lay(NestedLayout(o), centre, {scale.x * own.x, scale.y * own.y}, path + "/" + part.name, part.looks,
                depth + 1, drawn);
            continue;
          }
          if (part.type == "Sprite2D")
            part.picture = TextureSource(o);
          drawn.push_back(std::move(part));
        }
      };
  int measured = 0;
  std::set<std::string> onTheirOwnPicture, seen;
  for (const std::string& dialog : m_dialogs) {
    std::vector<SLayoutsDrawn> drawn;
    lay(dialog, {0, 0}, {1, 1}, "", {}, 0, drawn);
    // A look with one value only, a button's one set, is always shown.
    std::map<std::string, std::set<std::string>> values;
    for (const SLayoutsDrawn& part : drawn)
      for (const auto& [look, value] : part.looks)
        values[look].insert(value);
    for (SLayoutsDrawn& part : drawn)
      std::erase_if(part.looks, [&](const auto& look) { return values[look.first].size() < 2; });
    for (size_t t = 0; t < drawn.size(); ++t) {
      const SLayoutsDrawn& text = drawn[t];
      if (text.type != "Text")
        continue;
      const SLayoutsRect& box = text.box;
      const float cx = (box.left + box.right) / 2, cy = (box.bottom + box.top) / 2;
      // The pictures under the text that it can be shown with, and the
      // colour of each under its box.
      std::vector<std::pair<size_t, std::array<double, 3>>> under;
      for (size_t g = 0; g < t; ++g) {
        std::array<double, 3> rgb{};
        if (drawn[g].type == "Sprite2D" && drawn[g].box.Holds(cx, cy) && LayoutsSeenTogether(drawn[g], text) &&
            LayoutsColourUnder(drawn[g], box, rgb.data(), pictures))
          under.emplace_back(g, rgb);
      }
      int tr = 255, tg = 255, tb = 255, ta = 255;
      const std::string colour = PropertyText(text.object, "Color");
      if (!colour.empty())
        std::sscanf(colour.c_str(), "%d;%d;%d;%d", &tr, &tg, &tb, &ta);
      const double ink = LayoutsLuminance(tr, tg, tb);
      for (size_t i = 0; i < under.size(); ++i) {
        const SLayoutsDrawn& ground = drawn[under[i].first];
        // Covered by a picture drawn later that is shown whenever this one
        // and the text are.
        bool covered = std::any_of(under.begin() + long(i) + 1, under.end(), [&](const auto& later) {
          return LayoutsSeenTogether(drawn[later.first], ground) && LayoutsShownWith(drawn[later.first], ground, text);
        });
        // Or by pictures of every value of one look, a button's face in each
        // of its states.
        for (const auto& [look, all] : values) {
          std::set<std::string> shown;
          for (auto later = under.begin() + long(i) + 1; later != under.end(); ++later) {
            SLayoutsDrawn face = drawn[later->first];
            const auto value = face.looks.find(look);
            if (value == face.looks.end() || ground.looks.count(look) || text.looks.count(look))
              continue;
            const std::string one = value->second;
            face.looks.erase(value);
            if (LayoutsSeenTogether(face, ground) && LayoutsShownWith(face, ground, text))
              shown.insert(one);
          }
          covered = covered || shown == all;
        }
        if (covered)
          continue;
        const auto& [r, g, b] = under[i].second;
        const double light = LayoutsLuminance(r, g, b);
        const double contrast = (std::max(light, ink) + 0.05) / (std::min(light, ink) + 0.05);
        ++measured;
        if (ground.box.right - ground.box.left < 2 * kScreenHalfWidth && i > 0)
          onTheirOwnPicture.insert(text.name);
        const std::string line = dialog + ": " + text.name + " on " + ground.name;
        if (contrast < 3.0)
          seen.insert(line);
        EXPECT_TRUE(contrast >= 3.0 || kKnownFaintTexts.count(line))
            << line << ": " << (colour.empty() ? "white" : colour) << " on " << int(r) << ";" << int(g) << ";"
            << int(b) << ", " << contrast << ":1";
      }
    }
  }
  for (const auto& [line, reason] : kKnownFaintTexts)
    EXPECT_TRUE(seen.count(line)) << "mended, take it off the list: " << line;
  EXPECT_GT(measured, 200);
  // The texts on a cell, a bar or a button's face of their own are measured too.
  EXPECT_GT(onTheirOwnPicture.size(), 60u);
}
