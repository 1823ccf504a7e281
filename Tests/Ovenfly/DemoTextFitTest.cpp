// Every text the demo's layouts show, in each of its languages, laid out with
// the font the content build bakes into the box that shows it: every
// character has its glyph, lines end only where a line may break, and the
// text stays inside its box. The dictionaries' other texts have their glyphs
// in the labels' font too.
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Tools/Font/FntWriter.h"
#include "Tools/Font/FontBaker.h"
#include "Tools/ByteOut.h"
#include "Tools/Font/VefoWriter.h"
#include "ZarN/Font.h"
#include "ZarN/TextView/TextContainer.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/TextView/TextView.h"
#include "ZarN/TextView/Unicode.h"
#include "ZarN/TextView/ZarnVectorFont.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderDevice.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace L = Ulmara::Layout;
namespace fs = std::filesystem;

const std::string kDemo = std::string(SR_SOURCE_DIR) + "/Content/Data/";

// The demo's languages with the codes their layouts' conditions use.
const struct {
  const char* tag;
  const char* condition;
} kDemoLanguages[] = {{"en", "uk"}, {"de", "de"}, {"fr", "fr"}, {"ru", "ru"},      {"it", "it"},
                      {"es", "es"}, {"id", "id"}, {"ms", "ms"}, {"pt-BR", "br"},   {"lt", "lt"},
                      {"pl", "pl"}, {"ja", "jp"}, {"ko", "ko"}, {"zh-Hans", "zh-Hans"}, {"zh-Hant", "zh-Hant"}};

struct SNamedResource {
  std::string file;
  std::string format;
  std::string regular; // a text-view font's file
};

// Every named resource of the content's resource lists and of a layout's own
// list, by name.
void CollectResources(const tinyxml2::XMLElement* element, std::map<std::string, SNamedResource>& out)
{
  for (const tinyxml2::XMLElement* e = element; e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("Name");
    const char* file = e->Attribute("FileName");
    if (name && file)
      out[name] = {file, e->Attribute("Format") ? e->Attribute("Format") : "",
                   e->Attribute("Regular") ? e->Attribute("Regular") : ""};
    CollectResources(e->FirstChildElement(), out);
  }
}

// A dictionary's texts in one language: phrase id -> text.
using SPhrases = std::map<std::string, std::string>;

SPhrases ReadPhrases(const std::string& path)
{
  SPhrases phrases;
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
    return phrases;
  for (const tinyxml2::XMLElement* group = doc.RootElement()->FirstChildElement("Group"); group;
       group = group->NextSiblingElement("Group"))
    for (const tinyxml2::XMLElement* p = group->FirstChildElement("Phrase"); p; p = p->NextSiblingElement("Phrase"))
      phrases[p->Attribute("ID")] = p->GetText() ? p->GetText() : "";
  return phrases;
}

// The file of each language of a dictionary's table.
std::map<std::string, std::string> LanguageFiles(const std::string& table)
{
  std::map<std::string, std::string> files;
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile((kDemo + "Dictionaries/" + table + ".dix").c_str()) != tinyxml2::XML_SUCCESS)
    return files;
  if (const tinyxml2::XMLElement* list = doc.RootElement()->FirstChildElement("FileTable"))
    for (const tinyxml2::XMLElement* f = list->FirstChildElement("File"); f; f = f->NextSiblingElement("File"))
      files[f->Attribute("Language")] = f->GetText();
  return files;
}

// The words of a layout's own text that a player would read as English: a
// layout text shows the same in every language, so any word in it belongs in
// the dictionaries. Conversions, numbers, marks such as "X" or "?" and the
// experience unit "XP", which the game writes in every language, are not words.
std::string LiteralWords(const std::string& text)
{
  static const std::regex conversion("%[0-9]*[ds]");
  static const std::regex word("[A-Za-z]{2,}");
  const std::string bare = std::regex_replace(text, conversion, " ");
  std::string words;
  for (auto w = std::sregex_iterator(bare.begin(), bare.end(), word); w != std::sregex_iterator(); ++w)
    if (w->str() != "XP")
      words += (words.empty() ? "" : " ") + w->str();
  return words;
}

// The longest values the game writes into each phrase's conversions, in
// order. "<restaurant>" stands for each restaurant's name in the phrase's
// language, "<unlocked>" for each name the level-up gives what it unlocks.
// An entry naming objects holds for the objects whose names begin so.
const struct {
  const char* id;
  std::vector<std::string> values;
  const char* objects = nullptr;
} kLongestValues[] = {
    {"BUTTONS_LEVEL_LOST", {"99"}}, // level files are numbered with two digits
    {"ENV_INFO_LEVEL", {"99"}},
    {"LEVEL_UP_TITLE", {"99"}}, // experience levels
    {"UNLOCK_REACH_LEVEL", {"99"}},
    {"MAP_REACH_LEVEL", {"99"}},
    {"LEVEL_UP_UNLOCKED", {"<unlocked>"}},
    // The first week's seven cells name their own day; the later cell counts on.
    {"WELCOME_DAY", {"7"}, "Welcome/Name"},
    {"WELCOME_DAY", {"999"}},
    {"REDEEM_GIFT_WAITS", {"<restaurant>"}},
    {"REDEEM_COINS", {"99999"}},
    {"REDEEM_GEMS", {"9999"}},
    {"REDEEM_BOTH", {"9999", "99999"}},
    {"NOTICE_SUPPORT_CODE", {"2147483647"}}, // an account number
    {"SUPPORT_VERSION", {"1.12.65535.65535"}},
    {"CHALLENGE_LEVELS", {"99"}},
    {"CHALLENGE_ENDS_IN", {"167", "59", "59"}}, // a week at most
    {"SHOP_DAYS_LEFT", {"99"}},
    {"SHOP_BUTTON_DAYS_LEFT", {"99", "23"}}, // the map's shop button: days and hours
    {"UPGRADE_REFILL_COUNT", {"99"}}, // a full stand with gifted cupcakes on top
};

// What the game writes into a text object of its own, not from a phrase:
// balances, prices, amounts and counters at their longest. Coin balances
// reach millions (the shop sells a million coins at once).
const char* const kBalanceCoins = "9999999";
const char* const kBalanceGems = "99999";
const struct {
  const char* layout;
  const char* object;
  std::vector<std::string> values;
} kWrittenByTheGame[] = {
    {"HUD", "HUD/Coins", {kBalanceCoins}},
    {"HUD", "HUD/Gems", {kBalanceGems}},
    {"HUD", "HUD/XP", {"99999/99999"}},
    {"HUD", "HUD/LevelCoins", {"99999"}},
    {"HUD", "HUD/Customers", {"99"}},
    {"WinScreen", "Win/Balance", {kBalanceCoins}},
    {"WinScreen", "Win/EarnedToday", {"999999"}},
    {"WinScreen", "Win/Earnings", {"99999"}},
    {"WinScreen", "Win/Tips", {"99999"}},
    {"WinScreen", "Win/BonusCoins", {"99999"}},
    {"WinScreenNoBonus", "Win/Balance", {kBalanceCoins}},
    {"WinScreenNoBonus", "Win/EarnedToday", {"999999"}},
    {"WinScreenNoBonus", "Win/Earnings", {"99999"}},
    {"WinScreenNoBonus", "Win/Tips", {"99999"}},
    {"LoseScreen", "Lose/Balance", {kBalanceCoins}},
    {"LoseScreen", "Lose/EarnedToday", {"999999"}},
    {"LoseScreen", "Lose/Earnings", {"99999"}},
    {"LoseScreen", "Lose/Tips", {"99999"}},
    {"LevelStart", "LevelStart/Target", {"99999"}},
    {"LevelUpXP", "LevelUp/Coins", {"99999"}},
    {"LevelUpXP", "LevelUp/Gems", {"999"}},
    {"ShopCoinTile", "ShopCoinTile/Amount", {"1,000,000"}},
    {"ShopGemTile", "ShopGemTile/Amount", {"99,999"}},
    // Store prices in the currency of the player's market.
    {"ShopCoinTile", "ShopCoinTile/Price", {"$99.99", "99,99 \xE2\x82\xAC", "R$ 549,90", "Rp 1.699.000"}},
    {"ShopGemTile", "ShopGemTile/Price", {"$99.99", "99,99 \xE2\x82\xAC", "R$ 549,90", "Rp 1.699.000"}},
    {"ShopMysteryBox", "ShopMysteryBox/Price", {"$99.99", "99,99 \xE2\x82\xAC", "R$ 549,90", "Rp 1.699.000"}},
    {"RestaurantUnlock", "RestaurantUnlock/Coins", {"9999999"}},
    {"RestaurantUnlock", "RestaurantUnlock/Gems", {"9999"}},
    {"RestaurantUnlock", "RestaurantUnlock/BothCoins", {"9999999"}},
    {"RestaurantUnlock", "RestaurantUnlock/BothGems", {"9999"}},
    {"RestaurantUnlock", "RestaurantUnlock/OldCoins", {"9999999"}},
    {"RestaurantUnlock", "RestaurantUnlock/Timer", {"167:59:59"}},
    {"ChallengeParticipation", "ChallengeStart/Price", {"99999"}},
    {"ChallengeParticipation", "ChallengeStart/Reward", {"99999"}},
    {"ChallengeParticipation", "ChallengeStart/RewardGems", {"999"}},
    {"ChallengeReward", "ChallengeReward/Coins", {"99999"}},
    {"ChallengeReward", "ChallengeReward/Gems", {"999"}},
    {"ServerGifts", "ServerGifts/CoinText", {"99999"}},
    {"ServerGifts", "ServerGifts/GemText", {"9999"}},
    {"SpecialOfferMachine", "SpecialOfferMachine/GemsCost", {"9999"}},
    {"SpecialOfferMachine", "SpecialOfferMachine/XP", {"+99999 XP"}},
    {"SpecialOfferMachine", "SpecialOfferMachine/TimeLeft", {"167:59:59"}},
    {"UpgradeDialog", "Upgrades/PriceCoins", {"999999"}},
    {"UpgradeDialog", "Upgrades/PriceGems", {"9999"}},
    {"UpgradeDialog", "Upgrades/PriceCoinsGems", {"999999"}},
    {"UpgradeDialog", "Upgrades/XP", {"+99999 XP"}},
    // A custom statistic's name, the wood pile's at its longest.
    {"UpgradeDialog", "Upgrades/CustomBarTitle", {"Kayu bakar", "Brennholz"}},
    {"HolidayReward", "HolidayReward/UsedIn", {"<restaurant>"}},
};

// A box about its middle, in a layout's units.
struct SBox {
  float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
  bool Holds(Ulmara::Vector2 p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
  bool Contains(const SBox& b, float slack) const
  {
    return b.left >= left - slack && b.right <= right + slack && b.bottom >= bottom - slack && b.top <= top + slack;
  }
};
SBox BoxAbout(Ulmara::Vector2 at, Ulmara::Vector2 size)
{
  return {at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
}

std::map<std::string, std::string> PropertiesIn(const tinyxml2::XMLElement* object, const char* condition);
Ulmara::Vector2 ReadVector(const std::string& text);
void Configure(L::CTextObject& object, const std::map<std::string, std::string>& p);

class DemoTextFit : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_width = Zarn::g_Device.backBufferWidth;
    m_height = Zarn::g_Device.backBufferHeight;
    m_aspect = Zarn::g_Engine.screenAspect;
    Zarn::g_Device.backBufferWidth = 1280;
    Zarn::g_Device.backBufferHeight = 720;
    Zarn::g_Engine.screenAspect = 1280.0f / 720.0f;
    for (const auto& entry : fs::directory_iterator(kDemo + "Configs"))
      if (entry.path().extension() == ".res") {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << entry.path();
        CollectResources(doc.RootElement(), m_resources);
      }
    // A nested layout finds its font among the resources of the layout
    // that holds it.
    for (const auto& entry : fs::directory_iterator(kDemo + "Layouts"))
      if (entry.path().extension() == ".2dl") {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << entry.path();
        CollectResources(doc.RootElement()->FirstChildElement("Resources"), m_resources);
      }
  }
  void TearDown() override
  {
    if (m_services)
      Zarn::Text::ReleaseTextServices();
    m_vectorFonts.clear();
    m_device.reset();
    Zarn::g_Device.backBufferWidth = m_width;
    Zarn::g_Device.backBufferHeight = m_height;
    Zarn::g_Engine.screenAspect = m_aspect;
  }

  // The bitmap font the content build bakes from "Fonts/<file>.fnt.font".
  CFont* Font(const std::string& file)
  {
    auto& font = m_fonts[file];
    if (font)
      return font.get();
    const std::string description = kDemo + "Fonts/" + file + ".fnt.font";
    std::ifstream in(description);
    EXPECT_TRUE(in.good()) << description;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    Tools::SFontBake bake;
    Tools::SFntFile baked;
    std::string error;
    EXPECT_TRUE(Tools::ParseFontBake(text, kDemo + "Fonts", bake, error)) << error;
    EXPECT_TRUE(Tools::BakeFont(bake, baked, error)) << file << ": " << error;
    const std::string path = MakeTestDir("demo_text_fit") + "/" + file + ".fnt";
    EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeFnt(baked), error)) << error;
    font = std::make_unique<CFont>();
    font->Load(path.c_str(), false);
    return font.get();
  }

  const SPhrases& Phrases(const std::string& table, const std::string& language)
  {
    auto& cached = m_phrases[table + "_" + language];
    if (cached.empty()) {
      const auto files = LanguageFiles(table);
      const auto file = files.find(language);
      EXPECT_NE(file, files.end()) << table << " has no " << language;
      if (file != files.end())
        cached = ReadPhrases(kDemo + "Dictionaries/" + file->second);
    }
    return cached;
  }

  // Spaces and the marks that draw nothing need no glyph.
  static bool Invisible(uint32_t code)
  {
    return code <= 32 || code == 0xA0 || code == 0x200B || code == 0x202F || code == 0x2060;
  }

  // The characters of the text that the font has no glyph for.
  static std::string MissingGlyphs(CFont& font, const std::string& text)
  {
    std::string missing;
    uint32_t entries[CFont::kMaxEntries];
    for (size_t i = 0; i < text.size();) {
      uint32_t code = 0;
      const int length = Zarn::Text::Utf8Read(text.c_str() + i, &code);
      const std::string character = text.substr(i, size_t(length));
      i += size_t(std::max(length, 1));
      if (Invisible(code))
        continue;
      if (font.DecodeText(character.c_str(), 0, entries) != 1 || entries[0] >= font.m_nGlyphs)
        missing += character;
    }
    return missing;
  }

  // Layout units are 360 pixels on a 1280 x 720 screen; a line shrunk below
  // 16 pixels is too small to read.
  static constexpr float kPixelsPerUnit = 360.0f;
  static constexpr float kReadableLineHeight = 16.0f;

  // Lays the text out as the object shows it and checks the lines, the box
  // and that a text shrunk to fit stays readable; answers the failure,
  // empty when the text fits.
  static std::string LayOut(CFont& font, L::CTextObject& object, const std::string& text,
                            Ulmara::Vector2 scale = {1.0f, 1.0f})
  {
    object.SetTextSource(new L::CPlainText(text.c_str()));
    object.Update();
    object.ApplyToFont(&font, {0.0f, 0.0f}, scale, 0.0f, false);
    const float x = font.m_fPosX;
    uint32_t entries[CFont::kMaxEntries];
    const int count = font.DecodeText(text.c_str(), 0, entries);
    // Where a line may end: before entry i, by the Unicode rules.
    std::vector<bool> mayBreak(size_t(count) + 1, false);
    int state = 0;
    for (int i = 0; i < count; ++i) {
      const uint32_t e = entries[i];
      const uint32_t code = e < font.m_nGlyphs ? font.m_pGlyphs[e].code
                            : e == CFont::kSpace ? 32
                            : e == CFont::kNoBreakSpace ? 0xA0
                            : e == CFont::kLineFeed ? 10
                                                    : 0xFFFD;
      mayBreak[size_t(i)] = Zarn::Text::LineBreakStep(state, nullptr, code, 1) != Zarn::Text::kLineBreakNone;
    }
    const float authored = std::fabs(font.m_fSize * font.m_fLineHeight) * kPixelsPerUnit;
    font.BreakLinesToFit(entries);
    font.ComputeBounds();
    const float fitted = std::fabs(font.m_fSize * font.m_fLineHeight) * kPixelsPerUnit;
    if (fitted < kReadableLineHeight && fitted < authored)
      return "shrunk to fit, its lines are " + std::to_string(fitted) + " px high (drawn " +
             std::to_string(authored) + " px)";
    for (int i = 0; i + 1 < CFont::s_nLines; ++i) {
      const CFont::SLine& line = CFont::s_lines[i];
      if (line.hardEnd)
        continue;
      const size_t next = size_t(CFont::s_lines[i + 1].first - entries);
      bool earlier = false;
      for (size_t k = size_t(line.first - entries) + 1; k < next; ++k)
        earlier = earlier || mayBreak[k];
      if (!mayBreak[next] && earlier)
        return "line " + std::to_string(i + 1) + " ends inside a word";
    }
    // A wrapped text never leaves one character alone on its last line.
    if (CFont::s_nLines > 1 && !CFont::s_lines[CFont::s_nLines - 2].hardEnd) {
      const CFont::SLine& last = CFont::s_lines[CFont::s_nLines - 1];
      int glyphs = 0;
      for (uint32_t k = 0; k < last.count; ++k)
        glyphs += last.first[k] < font.m_nGlyphs ? 1 : 0;
      if (glyphs == 1)
        return "the last line holds one character alone";
    }
    const Ulmara::Vector2 size{object.GetSize().x * std::fabs(scale.x), object.GetSize().y * std::fabs(scale.y)};
    const uint8_t h = uint8_t(object.m_pHAlign->GetValue());
    const float left = h == 0 ? x : h == 1 ? x - size.x / 2 : x - size.x;
    constexpr float kSlack = 0.002f; // under a pixel
    if (font.m_fLeft < left - kSlack || font.m_fRight > left + size.x + kSlack)
      return "the text is " + std::to_string(font.m_fRight - font.m_fLeft) + " wide in a box " +
             std::to_string(size.x) + " wide";
    const float height = std::fabs(font.m_fBottom - font.m_fTop);
    if (CFont::s_nLines > 1 && height > size.y + kSlack)
      return std::to_string(CFont::s_nLines) + " lines are " + std::to_string(height) + " high in a box " +
             std::to_string(size.y) + " high";
    return {};
  }

  // Where the laid-out text's glyphs reach across, from the box's middle.
  static std::pair<float, float> DrawnSpan(CFont& font, L::CTextObject& object, const std::string& text)
  {
    object.SetTextSource(new L::CPlainText(text.c_str()));
    object.Update();
    object.ApplyToFont(&font, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, false);
    uint32_t entries[CFont::kMaxEntries];
    font.DecodeText(text.c_str(), 0, entries);
    font.BreakLinesToFit(entries);
    font.ComputeBounds();
    const float middle = font.m_fPosX + (uint8_t(object.m_pHAlign->GetValue()) == 0   ? object.GetSize().x / 2
                                         : uint8_t(object.m_pHAlign->GetValue()) == 1 ? 0.0f
                                                                                       : -object.GetSize().x / 2);
    return {font.m_fLeft - middle, font.m_fRight - middle};
  }

  // Where the laid-out text's lines reach, from the box's middle: left,
  // bottom, right and top.
  static std::array<float, 4> DrawnArea(CFont& font, L::CTextObject& object, const std::string& text)
  {
    const auto [left, right] = DrawnSpan(font, object, text);
    const uint8_t v = uint8_t(object.m_pVAlign->GetValue());
    const float middle = font.m_fPosY + (v == 0 ? -object.GetSize().y / 2 : v == 2 ? object.GetSize().y / 2 : 0.0f);
    return {left, std::min(font.m_fTop, font.m_fBottom) - middle, right,
            std::max(font.m_fTop, font.m_fBottom) - middle};
  }

  // The vector font the content build bakes from "Fonts/<file>.font", in
  // the text services' registry.
  std::pair<Zarn::Font::ZarnVectorFont*, int32_t> VectorFont(const std::string& file)
  {
    if (!m_services) {
      // The glyph cache keeps its sheet in a texture.
      m_device.emplace(1280.0f, 720.0f);
      Zarn::g_Device.backBufferWidth = 1280;
      Zarn::g_Device.backBufferHeight = 720;
      m_services = Zarn::Text::CreateTextServices();
    }
    auto& font = m_vectorFonts[file];
    if (!font.first) {
      const std::string description = kDemo + "Fonts/" + file + ".font";
      std::ifstream in(description);
      EXPECT_TRUE(in.good()) << description;
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      Tools::SFontBake bake;
      Tools::SVefoFont baked;
      std::string error;
      EXPECT_TRUE(Tools::ParseFontBake(text, kDemo + "Fonts", bake, error)) << error;
      EXPECT_TRUE(Tools::BakeVectorFont(bake, baked, error)) << file << ": " << error;
      const std::string path = MakeTestDir("demo_text_fit") + "/" + file;
      EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeVefo(baked), error)) << error;
      font.first = std::make_unique<Zarn::Font::ZarnVectorFont>(path.c_str());
      font.second = m_services->GetFonts()->Add((file + "-Regular").c_str(), font.first.get());
    }
    return {font.first.get(), font.second};
  }

  // Lays the text out as the object's text view does, in the object's box
  // on a 1280 x 720 screen under the parent's scale, and checks the glyphs,
  // the lines and the box; answers the failure, empty when the text fits.
  std::string LayOutInView(const std::string& file, L::CTextObject& object, const std::string& text,
                           Ulmara::Vector2 scale)
  {
    const auto [font, id] = VectorFont(file);
    std::vector<uint32_t> codes;
    std::string missing;
    for (size_t i = 0; i < text.size();) {
      uint32_t code = 0;
      const int length = Zarn::Text::Utf8Read(text.c_str() + i, &code);
      if (!Invisible(code) && font->GetGlyphIndex(code) < 0)
        missing += text.substr(i, size_t(std::max(length, 1)));
      codes.push_back(code);
      i += size_t(std::max(length, 1));
    }
    if (!missing.empty())
      return "\"" + missing + "\" have no glyph";

    object.Update();
    constexpr float H = 720.0f;
    const float pixelsPerFontUnit = std::fabs(scale.y) * H / 512.0f;
    Zarn::Text::LayoutSettings settings;
    settings.font = id;
    settings.size = uint32_t(int32_t(pixelsPerFontUnit * object.m_pFontSize->GetValue()));
    settings.lineSpacingMode = Zarn::Text::kModePixels;
    settings.lineSpacing = pixelsPerFontUnit * object.m_pLineSpacingExtra->GetValue();
    settings.horizontalAlignment =
        object.m_pJustify->GetValue() ? Zarn::Text::kAlignJustify : int32_t(uint8_t(object.m_pHAlign->GetValue()));
    // Laid out from the top: the lines must fit the box's height, however
    // the view then centres them on their capitals.
    settings.verticalAlignment = Zarn::Text::kAlignTop;
    Zarn::Text::TextView view;
    view.settings = settings;
    view.SetFrame(0.0f, 0.0f, object.GetSize().x * H / 2.0f * std::fabs(scale.x),
                  object.GetSize().y * H / 2.0f * std::fabs(scale.y));
    const Zarn::Text::RectContainer& box = view.ownContainer;
    view.sourceText = Zarn::Text::AttributedText(text.c_str(), {});
    ++view.textVersion;
    const int32_t code = view.UpdateLayout();
    const Zarn::Text::LayoutResult& result = view.layout;
    if (code != 0)
      return "the layout answered " + std::to_string(code);
    // A text the box cannot hold loses its last lines.
    if (result.clusters.size() < codes.size())
      return "only " + std::to_string(result.clusters.size()) + " of " + std::to_string(codes.size()) +
             " characters fit a box " + std::to_string(box.width) + " x " + std::to_string(box.height) + " px";
    std::vector<bool> mayBreak(codes.size() + 1, false);
    int state = 0;
    for (size_t i = 0; i < codes.size(); ++i)
      mayBreak[i] = Zarn::Text::LineBreakStep(state, nullptr, codes[i], 1) != Zarn::Text::kLineBreakNone;
    for (size_t i = 0; i < result.lines.size(); ++i) {
      const Zarn::Text::LayoutLine& line = result.lines[i];
      if (line.left < 0 || line.contentRight > box.width)
        return "line " + std::to_string(i + 1) + " runs from " + std::to_string(line.left) + " to " +
               std::to_string(line.contentRight) + " in a box " + std::to_string(box.width) + " px wide";
      if (i + 1 == result.lines.size())
        continue;
      const size_t next = size_t(result.lines[i + 1].firstCluster);
      const bool hardEnd = next > 0 && codes[next - 1] == 10;
      bool earlier = false;
      for (size_t k = size_t(line.firstCluster) + 1; k < next; ++k)
        earlier = earlier || mayBreak[k];
      if (!hardEnd && !mayBreak[next] && earlier)
        return "line " + std::to_string(i + 1) + " ends inside a word";
    }
    // A wrapped text never leaves one character alone on its last line.
    if (result.LoneLastClusterWidth() > 0)
      return "the last line holds one character alone";
    for (const Zarn::Text::LayoutBlock& block : result.blocks)
      if (block.top < 0 || block.bottom > box.height)
        return "the lines run from " + std::to_string(block.top) + " to " + std::to_string(block.bottom) +
               " px in a box " + std::to_string(box.height) + " px high";
    return {};
  }

  // A text as laid out in its layout: where its box and its lines are.
  struct SDrawnText {
    std::string name, text;
    Ulmara::Vector2 at;
    std::array<float, 4> area; // left, bottom, right, top from the box's middle
    SBox box;
    bool caption = false; // a button's, laid out by a layout holding it
    SBox Drawn() const { return {at.x + area[0], at.y + area[1], at.x + area[2], at.y + area[3]}; }
    // A line's box holds the font's leading above and below its glyphs:
    // lines overlapping something by less than four pixels keep clear of it.
    // Beside it, glyphs keep a gap of the given pixels.
    bool Meets(const SBox& other, float gap = 0.0f) const
    {
      constexpr float kLeading = 4.0f / kPixelsPerUnit;
      const SBox d = Drawn();
      return d.left < other.right + gap / kPixelsPerUnit && d.right > other.left - gap / kPixelsPerUnit &&
             d.bottom < other.top - kLeading && d.top > other.bottom + kLeading;
    }
  };

  // The phrase a text object shows in the language, in a bitmap font.
  struct SShownPhrase {
    std::string id, text, font;
  };
  std::optional<SShownPhrase> ShownPhrase(const tinyxml2::XMLElement* o, const std::map<std::string, std::string>& p,
                                          const std::map<std::string, SNamedResource>& resources, const char* tag)
  {
    const tinyxml2::XMLElement* source = o->FirstChildElement("TextSource");
    const tinyxml2::XMLElement* properties = source ? source->FirstChildElement("Properties") : nullptr;
    const tinyxml2::XMLElement* id = properties ? properties->FirstChildElement("PhraseID") : nullptr;
    const tinyxml2::XMLElement* table = properties ? properties->FirstChildElement("Asset") : nullptr;
    const auto font = p.count("Asset") ? resources.find(p.at("Asset")) : resources.end();
    const auto dictionary = table && table->GetText() ? resources.find(table->GetText()) : resources.end();
    if (!id || !id->GetText() || font == resources.end() || dictionary == resources.end() ||
        (!font->second.format.empty() && font->second.format != "LegacyFnt"))
      return std::nullopt;
    const SPhrases& phrases = Phrases(dictionary->second.file, tag);
    const auto phrase = phrases.find(id->GetText());
    if (phrase == phrases.end())
      return std::nullopt;
    return SShownPhrase{phrase->first, phrase->second, font->second.file};
  }

  // Calls the check with each layout's objects and resources in each
  // language.
  template <class Check> void ForEachLayoutInEveryLanguage(Check check)
  {
    for (const auto& entry : fs::directory_iterator(kDemo + "Layouts")) {
      if (entry.path().extension() != ".2dl")
        continue;
      tinyxml2::XMLDocument doc;
      ASSERT_EQ(doc.LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << entry.path();
      std::map<std::string, SNamedResource> resources = m_resources;
      CollectResources(doc.RootElement()->FirstChildElement("Resources"), resources);
      for (const auto& language : kDemoLanguages)
        check(entry.path().stem().string(), doc.RootElement()->FirstChildElement("Objects"), resources, language);
    }
  }

  // The phrase texts the objects show in the language, in bitmap fonts, at
  // their longest; with the captions of the buttons among them placed where
  // the buttons are.
  template <class Language>
  std::vector<SDrawnText> DrawnTexts(const tinyxml2::XMLElement* objects,
                                     const std::map<std::string, SNamedResource>& resources,
                                     const Language& language, bool captions, Ulmara::Vector2 at = {},
                                     Ulmara::Vector2 scale = {1.0f, 1.0f})
  {
    std::vector<SDrawnText> drawn;
    for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
         o = o->NextSiblingElement("Object")) {
      const auto p = PropertiesIn(o, language.condition);
      const Ulmara::Vector2 offset = p.count("Offset") ? ReadVector(p.at("Offset")) : Ulmara::Vector2{};
      const Ulmara::Vector2 place{at.x + offset.x * scale.x, at.y + offset.y * scale.y};
      const std::string type = o->Attribute("Type");
      if (captions && type == "Layout2D" && p.count("Asset")) {
        const auto held = resources.find(p.at("Asset"));
        tinyxml2::XMLDocument nested;
        if (held == resources.end() || held->second.file.find("Button") == std::string::npos ||
            nested.LoadFile((kDemo + "Layouts/" + held->second.file + ".2dl").c_str()) != tinyxml2::XML_SUCCESS)
          continue;
        std::map<std::string, SNamedResource> inside = resources;
        CollectResources(nested.RootElement()->FirstChildElement("Resources"), inside);
        const Ulmara::Vector2 own = p.count("Scale") ? ReadVector(p.at("Scale")) : Ulmara::Vector2{1.0f, 1.0f};
        for (SDrawnText& caption : DrawnTexts(nested.RootElement()->FirstChildElement("Objects"), inside, language,
                                              false, place, {scale.x * own.x, scale.y * own.y})) {
          caption.caption = true;
          drawn.push_back(std::move(caption));
        }
        continue;
      }
      if (type != "Text" || !p.count("Size"))
        continue;
      const std::optional<SShownPhrase> phrase = ShownPhrase(o, p, resources, language.tag);
      if (!phrase)
        continue;
      const Ulmara::Vector2 size = ReadVector(p.at("Size"));
      const SBox box = BoxAbout(place, {size.x * scale.x, size.y * scale.y});
      for (const std::string& text : Filled(phrase->id, phrase->text, language.tag, o->Attribute("Name"))) {
        L::CTextObject object(nullptr);
        Configure(object, p);
        std::array<float, 4> area = DrawnArea(*Font(phrase->font), object, text);
        for (size_t k = 0; k < area.size(); ++k)
          area[k] *= k % 2 == 0 ? scale.x : scale.y;
        drawn.push_back({o->Attribute("Name"), text, place, area, box});
      }
    }
    return drawn;
  }

  std::map<std::string, SNamedResource> m_resources;
  // The value's texts in the language: itself, or every name it stands for.
  std::vector<std::string> Expanded(const std::string& value, const std::string& language)
  {
    std::vector<std::string> out;
    if (value == "<restaurant>") {
      for (const auto& [id, name] : Phrases("RestaurantNames", language))
        out.push_back(name);
    } else if (value == "<unlocked>") {
      for (const auto& [id, name] : Phrases("Restaurant01", language))
        if ((id.starts_with("RESTAURANT_") && id.ends_with("_UNLOCKED")) || id == "CASINO_UNLOCKED")
          out.push_back(name);
    } else {
      out.push_back(value);
    }
    EXPECT_FALSE(out.empty()) << value << " in " << language;
    return out;
  }

  // The phrase as the game shows it, with the longest values in its
  // conversions: one text for each name a conversion may take.
  std::vector<std::string> Filled(const std::string& id, const std::string& text, const std::string& language,
                                  const std::string& object = {})
  {
    static const std::regex conversion("%[0-9]*[ds]");
    const auto begin = std::sregex_iterator(text.begin(), text.end(), conversion);
    const size_t count = size_t(std::distance(begin, std::sregex_iterator()));
    if (count == 0)
      return {text};
    const auto longest = std::find_if(std::begin(kLongestValues), std::end(kLongestValues),
                                      [&](const auto& entry) {
                                        return id == entry.id && (!entry.objects || object.starts_with(entry.objects));
                                      });
    if (longest == std::end(kLongestValues) || longest->values.size() != count) {
      ADD_FAILURE() << "\"" << text << "\" (" << id << ") has " << count
                    << " conversions and no longest values for them";
      return {};
    }
    std::vector<std::string> out{""};
    size_t from = 0, i = 0;
    for (auto c = begin; c != std::sregex_iterator(); ++c, ++i) {
      const std::string before = text.substr(from, size_t(c->position()) - from);
      from = size_t(c->position() + c->length());
      std::vector<std::string> longer;
      for (const std::string& head : out)
        for (const std::string& value : Expanded(longest->values[i], language))
          longer.push_back(head + before + value);
      out = std::move(longer);
    }
    for (std::string& t : out)
      t += text.substr(from);
    return out;
  }

  std::map<std::string, std::unique_ptr<CFont>> m_fonts;
  std::optional<HeadlessDevice> m_device;
  Zarn::Text::TextServices* m_services = nullptr;
  std::map<std::string, std::pair<std::unique_ptr<Zarn::Font::ZarnVectorFont>, int32_t>> m_vectorFonts;
  std::map<std::string, SPhrases> m_phrases;
  ScopedDiskVolume m_disk;
  int m_width = 0, m_height = 0;
  float m_aspect = 1.0f;
};

// The object's properties as the layout gives them in the language.
std::map<std::string, std::string> PropertiesIn(const tinyxml2::XMLElement* object, const char* condition)
{
  std::map<std::string, std::string> properties;
  auto read = [&](const tinyxml2::XMLElement* list) {
    for (const tinyxml2::XMLElement* p = list ? list->FirstChildElement() : nullptr; p; p = p->NextSiblingElement())
      properties[p->Name()] = p->GetText() ? p->GetText() : "";
  };
  read(object->FirstChildElement("Properties"));
  for (const tinyxml2::XMLElement* r = object->FirstChildElement("PropertyReplacement"); r;
       r = r->NextSiblingElement("PropertyReplacement")) {
    const tinyxml2::XMLElement* when = r->FirstChildElement("Condition");
    if (when && when->Attribute("Language") && std::string(when->Attribute("Language")) == condition)
      read(r->FirstChildElement("Properties"));
  }
  return properties;
}

Ulmara::Vector2 ReadVector(const std::string& text)
{
  Ulmara::Vector2 v{};
  std::sscanf(text.c_str(), "%f;%f", &v.x, &v.y);
  return v;
}

L::EFontAlignment ReadAlignment(const std::string& text)
{
  return text == "Start" ? L::FONT_ALIGN_START : text == "End" ? L::FONT_ALIGN_END : L::FONT_ALIGN_CENTER;
}

void Configure(L::CTextObject& object, const std::map<std::string, std::string>& p)
{
  auto has = [&](const char* name) { return p.count(name) != 0; };
  if (has("Size"))
    dynamic_cast<L::CGenericProperty<Ulmara::Vector2>*>(object.FindProperty("Size"))->SetValue(ReadVector(p.at("Size")));
  if (has("Offset"))
    object.m_pOffset->SetValue(ReadVector(p.at("Offset")));
  if (has("FontSize"))
    object.m_pFontSize->SetValue(std::stof(p.at("FontSize")));
  if (has("LineSpacingExtra"))
    object.m_pLineSpacingExtra->SetValue(std::stof(p.at("LineSpacingExtra")));
  if (has("Aspect"))
    object.m_pAspect->SetValue(std::stof(p.at("Aspect")));
  object.m_pWrapWords->SetValue(has("WrapWords") && p.at("WrapWords") == "True");
  object.m_pJustify->SetValue(has("Justify") && p.at("Justify") == "True");
  if (has("HAlign"))
    object.m_pHAlign->SetValue(ReadAlignment(p.at("HAlign")));
  if (has("VAlign"))
    object.m_pVAlign->SetValue(ReadAlignment(p.at("VAlign")));
}

// The scales each layout is shown at: 1 on its own, and inside every layout
// that holds it the holding object's scale times those the holder is shown
// at.
std::map<std::string, std::set<std::pair<float, float>>>
ShownScales(const std::map<std::string, SNamedResource>& common)
{
  std::map<std::string, std::vector<std::pair<std::string, Ulmara::Vector2>>> holders;
  std::set<std::string> layouts;
  for (const auto& entry : fs::directory_iterator(kDemo + "Layouts")) {
    if (entry.path().extension() != ".2dl")
      continue;
    const std::string layout = entry.path().stem().string();
    layouts.insert(layout);
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(entry.path().c_str()) != tinyxml2::XML_SUCCESS)
      continue;
    std::map<std::string, SNamedResource> resources = common;
    CollectResources(doc.RootElement()->FirstChildElement("Resources"), resources);
    const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("Objects");
    for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
         o = o->NextSiblingElement("Object")) {
      if (std::string(o->Attribute("Type")) != "Layout2D")
        continue;
      const auto properties = PropertiesIn(o, "uk");
      const auto held = properties.count("Asset") ? resources.find(properties.at("Asset")) : resources.end();
      if (held == resources.end())
        continue;
      const Ulmara::Vector2 scale =
          properties.count("Scale") ? ReadVector(properties.at("Scale")) : Ulmara::Vector2{1.0f, 1.0f};
      holders[held->second.file].push_back({layout, scale});
    }
  }
  std::map<std::string, std::set<std::pair<float, float>>> scales;
  std::function<void(const std::string&, int)> visit = [&](const std::string& layout, int depth) {
    auto& own = scales[layout];
    if (!own.empty())
      return;
    own.insert({1.0f, 1.0f});
    if (depth > 8)
      return;
    for (const auto& [holder, scale] : holders[layout]) {
      visit(holder, depth + 1);
      for (const auto& [x, y] : scales[holder])
        own.insert({x * scale.x, y * scale.y});
    }
  };
  for (const std::string& layout : layouts)
    visit(layout, 0);
  return scales;
}

// The phrase ids of the names the kitchen upgrades' rows show, each with
// the file that names it: each restaurant's upgrade list names appliances
// and ingredients whose equipment and ingredient files give their ids, and
// its special offers and its equipment's automatic parts name machines.
const std::map<std::string, std::string>& KitchenNameIds()
{
  static const std::map<std::string, std::string> ids = [] {
    std::map<std::string, std::string> out;
    // Name -> NameID of a file's elements; the automatic parts' ids are
    // shown whatever their name.
    auto read = [&out](const std::string& file, const char* element) {
      std::map<std::string, std::string> byName;
      tinyxml2::XMLDocument doc;
      if (doc.LoadFile((kDemo + "Configs/" + file).c_str()) != tinyxml2::XML_SUCCESS)
        return byName;
      for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(element); e;
           e = e->NextSiblingElement(element)) {
        const char* id = e->Attribute("NameID");
        byName[e->Attribute("Name") ? e->Attribute("Name") : ""] = id ? id : "";
        if (e->BoolAttribute("Special"))
          out[id ? id : "(" + file + ": an automatic part without NameID)"] = file;
      }
      return byName;
    };
    static const std::regex restaurant("Loc([0-9]{2})\\.xml");
    for (const auto& entry : fs::directory_iterator(kDemo + "Configs")) {
      const std::string file = entry.path().filename().string();
      std::smatch number;
      if (!std::regex_match(file, number, restaurant))
        continue;
      tinyxml2::XMLDocument doc;
      if (doc.LoadFile(entry.path().c_str()) != tinyxml2::XML_SUCCESS)
        continue;
      const auto apparatus = read("Equipment_Loc" + number[1].str() + ".xml", "Apparatus");
      const auto ingredients = read("Ingredients_Loc" + number[1].str() + ".xml", "Ingredient");
      if (const tinyxml2::XMLElement* list = doc.RootElement()->FirstChildElement("KitchenUpgradeList"))
        for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
          const std::string name = e->Attribute("Name") ? e->Attribute("Name") : "";
          const auto& names = std::string(e->Name()) == "Apparatus" ? apparatus : ingredients;
          const auto found = names.find(name);
          out[found != names.end() && !found->second.empty() ? found->second : "(" + name + " without NameID)"] =
              file;
        }
      if (const tinyxml2::XMLElement* offers = doc.RootElement()->FirstChildElement("SpecialOffers"))
        for (const tinyxml2::XMLElement* e = offers->FirstChildElement("ApparatusOffer"); e;
             e = e->NextSiblingElement("ApparatusOffer"))
          out[e->Attribute("NameID") ? e->Attribute("NameID") : "(an offer without NameID)"] = file;
    }
    return out;
  }();
  return ids;
}
bool IsKitchenName(const std::string& id) { return KitchenNameIds().count(id) != 0; }

// The phrase ids of every appliance, ingredient and machine a restaurant's
// equipment, ingredient and offer files name, each with its file: the loot
// box's cards name any of them from the item catalog, in any restaurant
// (an appliance's upgrade, an ingredient's cupcake upgrade or refill, a
// machine offer); the holiday reward names each restaurant's limited
// ingredient.
struct SItemNameIds {
  std::map<std::string, std::string> all, limited;
};
const SItemNameIds& ItemNameIds()
{
  static const SItemNameIds ids = [] {
    SItemNameIds out;
    auto read = [&out](const std::string& file, const char* parent, const char* element) {
      tinyxml2::XMLDocument doc;
      if (doc.LoadFile((kDemo + "Configs/" + file).c_str()) != tinyxml2::XML_SUCCESS)
        return;
      const tinyxml2::XMLElement* list = parent ? doc.RootElement()->FirstChildElement(parent) : doc.RootElement();
      for (const tinyxml2::XMLElement* e = list ? list->FirstChildElement(element) : nullptr; e;
           e = e->NextSiblingElement(element)) {
        const char* name = e->Attribute("Name") ? e->Attribute("Name") : e->Attribute("Type");
        const std::string id = e->Attribute("NameID")
                                   ? e->Attribute("NameID")
                                   : "(" + file + ": " + (name ? name : element) + " without NameID)";
        out.all[id] = file;
        if (e->BoolAttribute("Limited"))
          out.limited[id] = file;
      }
    };
    static const std::regex restaurant("(Equipment_|Ingredients_)?Loc([0-9]{2})\\.xml");
    for (const auto& entry : fs::directory_iterator(kDemo + "Configs")) {
      const std::string file = entry.path().filename().string();
      std::smatch kind;
      if (!std::regex_match(file, kind, restaurant))
        continue;
      if (kind[1] == "Equipment_")
        read(file, nullptr, "Apparatus");
      else if (kind[1] == "Ingredients_")
        read(file, nullptr, "Ingredient");
      else
        read(file, "SpecialOffers", "ApparatusOffer");
    }
    return out;
  }();
  return ids;
}
bool IsItemName(const std::string& id) { return ItemNameIds().all.count(id) != 0; }
bool IsLimitedIngredientName(const std::string& id) { return ItemNameIds().limited.count(id) != 0; }

// Texts the game writes into a layout's object from a dictionary: the
// object, the table and which of its phrases it shows (all without a rule).
bool IsTaskText(const std::string& id) { return id.starts_with("TASK_") && !id.ends_with("_HELP"); }
bool IsTaskHelp(const std::string& id) { return id.starts_with("TASK_") && id.ends_with("_HELP"); }
// The map's level, or the phrase without one when no map is named.
bool IsMapRequirement(const std::string& id) { return id == "MAP_REACH_LEVEL" || id == "MAP_REACH_HIGHER_LEVEL"; }
// A claim when there is something to claim, else a plain OK.
bool IsRewardCaption(const std::string& id) { return id == "CLAIM" || id == "OK"; }
const struct {
  const char* layout;
  const char* object;
  const char* table;
  bool (*shows)(const std::string& id);
} kFilledByTheGame[] = {{"LoadingScreen", "LoadingScreen/Hint", "LoadingScreen", nullptr},
                        {"TaskList", "TaskList/Text", "Restaurant01", IsTaskText},
                        {"TaskListHelp", "TaskListHelp/Text", "Restaurant01", IsTaskHelp},
                        {"RestaurantSelectionUnlock", "RestaurantSelectionUnlock/XPRequired", "Restaurant01",
                         IsMapRequirement},
                        {"ChallengeReward", "ChallengeReward/OkCaption", "Restaurant01", IsRewardCaption},
                        {"UpgradeRow", "UpgradeRow/Name", "Restaurant01", IsKitchenName},
                        {"UpgradeRow", "UpgradeRow/NameSelected", "Restaurant01", IsKitchenName},
                        {"UpgradeRow", "UpgradeRow/NameHover", "Restaurant01", IsKitchenName},
                        {"UpgradeRow", "UpgradeRow/NameLocked", "Restaurant01", IsKitchenName},
                        {"UpgradeDialog", "Upgrades/Name", "Restaurant01", IsKitchenName},
                        // A card's name shows in the long name's smaller box
                        // whenever one line of the name box cannot hold it.
                        {"LootCard", "LootCard/LongName", "Restaurant01", IsItemName},
                        {"HolidayReward", "HolidayReward/ItemNameLong", "Restaurant01", IsLimitedIngredientName}};

// Phrases a dialog asks for by their id: each needs a text in every language.
const struct {
  const char* table;
  const char* id;
} kChosenByTheDialogs[] = {{"Restaurant01", "CLAIM"},
                           {"Restaurant01", "OK"},
                           {"Restaurant01", "MAP_REACH_HIGHER_LEVEL"},
                           // The titles of the game's messages.
                           {"Restaurant01", "INFO"},
                           {"Restaurant01", "CONGRATULATION"}};

// The kitchen upgrades, the reward cards and the holiday reward ask for an
// item's name by the id its restaurant's files give: a name without its
// phrase is the content's fault, never shown in English.
TEST_F(DemoTextFit, EveryPhraseADialogAsksForByItsIdHasATextInEveryLanguage)
{
  for (const auto& chosen : kChosenByTheDialogs)
    for (const auto& language : kDemoLanguages)
      EXPECT_EQ(Phrases(chosen.table, language.tag).count(chosen.id), 1u)
          << chosen.table << " " << chosen.id << " in " << language.tag;
  for (const auto& [id, file] : KitchenNameIds())
    for (const auto& language : kDemoLanguages)
      EXPECT_EQ(Phrases("Restaurant01", language.tag).count(id), 1u) << file << ": " << id << " in " << language.tag;
  EXPECT_GT(KitchenNameIds().size(), 20u);
  for (const auto& [id, file] : ItemNameIds().all)
    for (const auto& language : kDemoLanguages)
      EXPECT_EQ(Phrases("Restaurant01", language.tag).count(id), 1u) << file << ": " << id << " in " << language.tag;
  EXPECT_GT(ItemNameIds().all.size(), 150u);
  EXPECT_FALSE(ItemNameIds().limited.empty());
}

// Literals of the game's code written like phrase ids that name something
// else: locale variables, a layout property, a dictionary's name and the
// occasions' content packs.
const std::set<std::string> kLiteralsThatAreNoPhrases = {
    "LC_ALL", "LC_MESSAGES", "UI_ID", "SHOP_DICTIONARY", "DIALOG_BIRTHDAY", "DIALOG_CHRISTMAS",
    "DIALOG_LUNARNEWYEAR", "DIALOG_VALENTINE_DAY", "DIALOG_ITALY_HOLIDAY", "DIALOG_HALLOWEEN"};

// Every literal of the game's code that reads as a phrase id (capitals and
// digits joined by underscores) has a text in every language in one of the
// demo's dictionaries: a message or notice looked up by it would otherwise
// show nothing.
TEST_F(DemoTextFit, EveryPhraseIdTheGamesCodeNamesHasATextInEveryLanguage)
{
  static const std::regex literal("\"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)\"");
  std::map<std::string, std::string> named; // id -> a file naming it
  for (const auto& entry : fs::recursive_directory_iterator(std::string(SR_SOURCE_DIR) + "/Src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h")
      continue;
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    for (auto m = std::sregex_iterator(text.begin(), text.end(), literal); m != std::sregex_iterator(); ++m)
      if (!kLiteralsThatAreNoPhrases.count((*m)[1].str()))
        named.emplace((*m)[1].str(), entry.path().filename().string());
  }
  ASSERT_GT(named.size(), 50u);
  std::map<std::string, std::map<std::string, std::string>> tables; // table -> its languages' files
  for (const auto& entry : fs::directory_iterator(kDemo + "Dictionaries"))
    if (const std::string stem = entry.path().stem().string();
        entry.path().extension() == ".dix" && stem.find('_') == std::string::npos)
      tables[stem] = LanguageFiles(stem);
  for (const auto& language : kDemoLanguages)
    for (const auto& [id, file] : named) {
      const bool found = std::any_of(tables.begin(), tables.end(), [&](const auto& table) {
        return table.second.count(language.tag) && Phrases(table.first, language.tag).count(id) != 0;
      });
      EXPECT_TRUE(found) << id << " (" << file << ") has no text in " << language.tag;
    }
}

TEST_F(DemoTextFit, EveryLayoutTextFitsItsBoxWithItsFontInEveryLanguage)
{
  const auto shownScales = ShownScales(m_resources);
  int laidOut = 0, laidOutInViews = 0;
  std::map<const void*, int> writtenFound, filledFound;
  for (const auto& entry : fs::directory_iterator(kDemo + "Layouts")) {
    if (entry.path().extension() != ".2dl")
      continue;
    const std::string layout = entry.path().stem().string();
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << layout;
    std::map<std::string, SNamedResource> resources = m_resources;
    CollectResources(doc.RootElement()->FirstChildElement("Resources"), resources);
    const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("Objects");
    for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
         o = o->NextSiblingElement("Object")) {
      if (std::string(o->Attribute("Type")) != "Text")
        continue;
      const std::string name = o->Attribute("Name");
      const tinyxml2::XMLElement* source = o->FirstChildElement("TextSource");
      const tinyxml2::XMLElement* sourceProperties = source ? source->FirstChildElement("Properties") : nullptr;
      if (!sourceProperties)
        continue;
      for (const auto& language : kDemoLanguages) {
        SCOPED_TRACE(layout + ": " + name + " in " + language.tag);
        const auto properties = PropertiesIn(o, language.condition);
        const auto font = properties.count("Asset") ? resources.find(properties.at("Asset")) : resources.end();
        if (font == resources.end()) {
          ADD_FAILURE() << "no font";
          continue;
        }
        std::vector<std::pair<std::string, std::string>> texts; // phrase id, text
        if (std::string(source->Attribute("Type")) == "Phrase") {
          const tinyxml2::XMLElement* asset = sourceProperties->FirstChildElement("Asset");
          const tinyxml2::XMLElement* id = sourceProperties->FirstChildElement("PhraseID");
          ASSERT_TRUE(asset && id && asset->GetText() && id->GetText());
          const auto dictionary = resources.find(asset->GetText());
          ASSERT_NE(dictionary, resources.end()) << asset->GetText();
          const SPhrases& phrases = Phrases(dictionary->second.file, language.tag);
          const auto phrase = phrases.find(id->GetText());
          if (phrase == phrases.end()) {
            ADD_FAILURE() << id->GetText() << " has no text: its id would show";
            continue;
          }
          texts.push_back(*phrase);
        } else if (const tinyxml2::XMLElement* plain = sourceProperties->FirstChildElement("Text")) {
          const std::string text = plain->GetText() ? plain->GetText() : "";
          EXPECT_EQ(LiteralWords(text), "") << "\"" << text << "\" is written into the layout, not a phrase";
          texts.push_back({"", text});
        }
        for (const auto& filled : kFilledByTheGame)
          if (layout == filled.layout && name == filled.object) {
            ++filledFound[&filled];
            texts.clear();
            for (const auto& [id, text] : Phrases(filled.table, language.tag))
              if (!filled.shows || filled.shows(id))
                texts.push_back({id, text});
          }
        for (const auto& written : kWrittenByTheGame)
          if (layout == written.layout && name == written.object) {
            ++writtenFound[&written];
            texts.clear();
            for (const std::string& value : written.values)
              for (const std::string& text : Expanded(value, language.tag))
                texts.push_back({"", text});
          }
        const bool view = !font->second.format.empty() && font->second.format != "LegacyFnt";
        std::vector<std::string> filledTexts;
        for (const auto& [id, text] : texts)
          for (const std::string& filled : Filled(id, text, language.tag, name))
            filledTexts.push_back(filled);
        for (const std::string& text : filledTexts) {
          if (text.empty())
            continue;
          CFont* baked = view ? nullptr : Font(font->second.file);
          if (baked) {
            EXPECT_EQ(MissingGlyphs(*baked, text), "") << "\"" << text << "\" has characters without glyph";
          }
          for (const auto& [x, y] : shownScales.at(layout)) {
            SCOPED_TRACE("at a scale of " + std::to_string(x) + " x " + std::to_string(y));
            L::CTextObject object(nullptr);
            Configure(object, properties);
            if (view) {
              EXPECT_EQ(LayOutInView(font->second.regular, object, text, {x, y}), "") << "\"" << text << "\"";
              ++laidOutInViews;
            } else {
              EXPECT_EQ(LayOut(*baked, object, text, {x, y}), "") << "\"" << text << "\"";
              ++laidOut;
            }
          }
        }
      }
    }
  }
  for (const auto& written : kWrittenByTheGame)
    EXPECT_EQ(writtenFound[&written], int(std::size(kDemoLanguages))) << written.layout << ": no " << written.object;
  for (const auto& filled : kFilledByTheGame)
    EXPECT_EQ(filledFound[&filled], int(std::size(kDemoLanguages))) << filled.layout << ": no " << filled.object;
  EXPECT_GT(laidOut, 1000);
  EXPECT_GT(laidOutInViews, 30);
}

TEST_F(DemoTextFit, EveryDictionaryTextHasItsGlyphsInTheLabelsFont)
{
  CFont* labels = Font("DejaVuSans");
  int tables = 0;
  for (const auto& entry : fs::directory_iterator(kDemo + "Dictionaries")) {
    const std::string table = entry.path().stem().string();
    if (entry.path().extension() != ".dix" || LanguageFiles(table).empty())
      continue;
    ++tables;
    for (const auto& language : kDemoLanguages)
      for (const auto& [id, text] : Phrases(table, language.tag))
        EXPECT_EQ(MissingGlyphs(*labels, text), "") << table << " " << language.tag << " " << id;
  }
  EXPECT_GT(tables, 5);
}

// Where a nested layout's pictures are drawn about its own middle: a
// button's face.
std::optional<SBox> FaceOf(const std::string& file, const char* condition)
{
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile((kDemo + "Layouts/" + file + ".2dl").c_str()) != tinyxml2::XML_SUCCESS)
    return std::nullopt;
  std::optional<SBox> face;
  const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("Objects");
  for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
       o = o->NextSiblingElement("Object")) {
    const auto p = PropertiesIn(o, condition);
    if (std::string(o->Attribute("Type")) != "Sprite2D" || !p.count("Size"))
      continue;
    const SBox box = BoxAbout(p.count("Offset") ? ReadVector(p.at("Offset")) : Ulmara::Vector2{}, ReadVector(p.at("Size")));
    if (!face)
      face = box;
    face->left = std::min(face->left, box.left);
    face->bottom = std::min(face->bottom, box.bottom);
    face->right = std::max(face->right, box.right);
    face->top = std::max(face->top, box.top);
  }
  return face;
}

// A text laid over a button keeps its box on the button's face, and a
// dialog's text keeps its box on the dialog's backdrop, in every language:
// the fit test then holds each text inside what it is drawn on.
TEST_F(DemoTextFit, EveryCaptionStaysOnItsButtonAndEveryTextOnItsPanel)
{
  int captions = 0, panelTexts = 0;
  for (const auto& entry : fs::directory_iterator(kDemo + "Layouts")) {
    if (entry.path().extension() != ".2dl")
      continue;
    // The display's parts show by screen, each checked by its own test.
    const std::string layout = entry.path().stem().string();
    if (layout == "HUD")
      continue;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << layout;
    std::map<std::string, SNamedResource> resources = m_resources;
    CollectResources(doc.RootElement()->FirstChildElement("Resources"), resources);
    const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("Objects");
    for (const auto& language : kDemoLanguages) {
      std::vector<std::pair<std::string, SBox>> faces, backs;
      std::vector<SBox> pictures;
      for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
           o = o->NextSiblingElement("Object")) {
        const std::string type = o->Attribute("Type"), name = o->Attribute("Name") ? o->Attribute("Name") : "";
        const auto p = PropertiesIn(o, language.condition);
        const Ulmara::Vector2 at = p.count("Offset") ? ReadVector(p.at("Offset")) : Ulmara::Vector2{};
        if (type == "Sprite2D" && p.count("Size")) {
          if (name.ends_with("/Back"))
            backs.emplace_back(name, BoxAbout(at, ReadVector(p.at("Size"))));
          else
            pictures.push_back(BoxAbout(at, ReadVector(p.at("Size"))));
        }
        const auto held = type == "Layout2D" && p.count("Asset") ? resources.find(p.at("Asset")) : resources.end();
        if (held == resources.end() || held->second.file.find("Button") == std::string::npos)
          continue;
        const std::optional<SBox> face = FaceOf(held->second.file, language.condition);
        const Ulmara::Vector2 scale = p.count("Scale") ? ReadVector(p.at("Scale")) : Ulmara::Vector2{1.0f, 1.0f};
        if (face)
          faces.emplace_back(name, SBox{at.x + face->left * scale.x, at.y + face->bottom * scale.y,
                                        at.x + face->right * scale.x, at.y + face->top * scale.y});
      }
      for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
           o = o->NextSiblingElement("Object")) {
        const auto p = PropertiesIn(o, language.condition);
        if (std::string(o->Attribute("Type")) != "Text" || !p.count("Offset") || !p.count("Size"))
          continue;
        const Ulmara::Vector2 at = ReadVector(p.at("Offset"));
        const SBox box = BoxAbout(at, ReadVector(p.at("Size")));
        const std::string where = layout + ": " + o->Attribute("Name") + " in " + language.tag;
        constexpr float kSlack = 0.005f;
        const auto face = std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return f.second.Holds(at); });
        if (face != faces.end()) {
          ++captions;
          EXPECT_TRUE(face->second.Contains(box, kSlack))
              << where << ": its box, " << box.left << " to " << box.right << ", runs off the face of " << face->first
              << ", " << face->second.left << " to " << face->second.right;
          continue;
        }
        const auto back = std::find_if(backs.begin(), backs.end(), [&](const auto& b) { return b.second.Holds(at); });
        // A text on a sticker or a strip of its own stands on that.
        if (back == backs.end() ||
            std::any_of(pictures.begin(), pictures.end(), [&](const SBox& p) { return p.Contains(box, kSlack); }))
          continue;
        ++panelTexts;
        EXPECT_TRUE(back->second.Contains(box, kSlack))
            << where << ": its box, " << box.left << ";" << box.bottom << " to " << box.right << ";" << box.top
            << ", runs off " << back->first << ", " << back->second.left << ";" << back->second.bottom << " to "
            << back->second.right << ";" << back->second.top;
        // Its lines, as laid out, keep clear of the panel's border.
        const std::optional<SShownPhrase> phrase = ShownPhrase(o, p, resources, language.tag);
        if (!phrase || phrase->text.find('%') != std::string::npos)
          continue;
        L::CTextObject object(nullptr);
        Configure(object, p);
        const auto [left, right] = DrawnSpan(*Font(phrase->font), object, phrase->text);
        constexpr float kBorder = 0.02f;
        EXPECT_TRUE(at.x + left >= back->second.left + kBorder && at.x + right <= back->second.right - kBorder)
            << where << ": \"" << phrase->text << "\" is drawn from " << at.x + left << " to " << at.x + right
            << ", on the border of " << back->first << ", " << back->second.left << " to " << back->second.right;
      }
    }
  }
  EXPECT_GT(captions, 100);
  EXPECT_GT(panelTexts, 300);
}

// Texts of a layout that its dialog shows in turn, never together: an
// entry holds for the objects whose names begin so.
const struct {
  const char* layout;
  const char* one;
  const char* other;
} kShownOneAtATime[] = {
    {"WelcomeScreen", "Welcome/Name", "Welcome/LaterName"}, // the week's seven cells, or the later day's one
    {"LocationCompleted", "LocationCompleted/Excellent", "LocationCompleted/Poor"},
    {"Options", "Options/SameLanguage", "Options/GameLanguage"}, // one language, or the game's and the system's
    {"Options", "Options/SameLanguage", "Options/SystemLanguage"},
    {"LootBoxParticipation", "LootBoxParticipation/YouWin", "LootBoxParticipation/Mystery"}, // the reveal's title
    {"RestaurantUnlock", "RestaurantUnlock/OfferText", "RestaurantUnlock/GiftText"},         // an offer, or a gift
};

// The texts a dialog draws side by side keep clear of each other in every
// language: a restaurant's long name does not run into the label under it.
// Texts at one place are alternatives, shown one at a time.
TEST_F(DemoTextFit, TextsSideBySideKeepClearOfEachOtherInEveryLanguage)
{
  int pairs = 0;
  ForEachLayoutInEveryLanguage([&](const std::string& layout, const tinyxml2::XMLElement* objects,
                                   const std::map<std::string, SNamedResource>& resources, const auto& language) {
    const std::vector<SDrawnText> drawn = DrawnTexts(objects, resources, language, false);
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = i + 1; j < drawn.size(); ++j) {
        const SDrawnText &a = drawn[i], &b = drawn[j];
        if (a.name == b.name || (std::fabs(a.at.x - b.at.x) < 0.001f && std::fabs(a.at.y - b.at.y) < 0.001f) ||
            std::any_of(std::begin(kShownOneAtATime), std::end(kShownOneAtATime), [&](const auto& pair) {
              return layout == pair.layout && ((a.name.starts_with(pair.one) && b.name.starts_with(pair.other)) ||
                                               (b.name.starts_with(pair.one) && a.name.starts_with(pair.other)));
            }))
          continue;
        ++pairs;
        EXPECT_FALSE(a.Meets(b.Drawn())) << layout << " in " << language.tag << ": \"" << a.text << "\" (" << a.name
                                         << ") runs into \"" << b.text << "\" (" << b.name << ")";
      }
  });
  EXPECT_GT(pairs, 1000);
}

// The wallet's notices print a support code under their message once a
// retry has failed; the message does not move for it. In every language
// the message's lines, the code's line and the button's face keep a gap of
// panel between them, leading and all.
TEST_F(DemoTextFit, TheNoticesSupportCodeStandsApartFromTheMessageAndTheButton)
{
  constexpr float kGap = 6.0f / kPixelsPerUnit;
  int checked = 0;
  for (const std::string layout : {"CurrencyNoInternet", "CurrencyTimeout"}) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((kDemo + "Layouts/" + layout + ".2dl").c_str()), tinyxml2::XML_SUCCESS) << layout;
    std::map<std::string, SNamedResource> resources = m_resources;
    CollectResources(doc.RootElement()->FirstChildElement("Resources"), resources);
    const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("Objects");
    for (const auto& language : kDemoLanguages) {
      std::optional<SBox> face;
      for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object")) {
        const auto p = PropertiesIn(o, language.condition);
        const auto held = p.count("Asset") ? resources.find(p.at("Asset")) : resources.end();
        if (std::string(o->Attribute("Type")) != "Layout2D" || held == resources.end())
          continue;
        const Ulmara::Vector2 at = ReadVector(p.at("Offset"));
        if (const std::optional<SBox> own = FaceOf(held->second.file, language.condition))
          face = SBox{at.x + own->left, at.y + own->bottom, at.x + own->right, at.y + own->top};
      }
      ASSERT_TRUE(face.has_value()) << layout;
      const std::vector<SDrawnText> drawn = DrawnTexts(objects, resources, language, false);
      const auto named = [&](const char* part) {
        return std::find_if(drawn.begin(), drawn.end(), [&](const SDrawnText& t) { return t.name == layout + part; });
      };
      const auto message = named("/Message"), code = named("/SupportCode");
      ASSERT_TRUE(message != drawn.end() && code != drawn.end()) << layout << " in " << language.tag;
      ++checked;
      EXPECT_GE(message->Drawn().bottom - code->Drawn().top, kGap)
          << layout << " in " << language.tag << ": \"" << message->text << "\" meets \"" << code->text << "\"";
      EXPECT_GE(code->Drawn().bottom - face->top, kGap)
          << layout << " in " << language.tag << ": \"" << code->text << "\" meets the button";
    }
  }
  EXPECT_EQ(checked, 2 * int(std::size(kDemoLanguages)));
}

// A button's caption keeps clear of the pictures its dialog lays beside it
// in every language (a price's gem beside "Unlock now", the border of the
// panel the button stands on); a picture that holds the whole of the
// caption's box is its ground.
TEST_F(DemoTextFit, ButtonCaptionsKeepClearOfThePicturesTheirDialogLaysBesideThem)
{
  // Pixels between a caption's glyphs and a picture beside them.
  constexpr float kGap = 4.0f;
  int checked = 0;
  ForEachLayoutInEveryLanguage([&](const std::string& layout, const tinyxml2::XMLElement* objects,
                                   const std::map<std::string, SNamedResource>& resources, const auto& language) {
    const std::vector<SDrawnText> drawn = DrawnTexts(objects, resources, language, true);
    for (const tinyxml2::XMLElement* o = objects ? objects->FirstChildElement("Object") : nullptr; o;
         o = o->NextSiblingElement("Object")) {
      const auto p = PropertiesIn(o, language.condition);
      if (std::string(o->Attribute("Type")) != "Sprite2D" || !p.count("Size"))
        continue;
      const SBox picture = BoxAbout(p.count("Offset") ? ReadVector(p.at("Offset")) : Ulmara::Vector2{},
                                    ReadVector(p.at("Size")));
      for (const SDrawnText& text : drawn) {
        if (!text.caption || picture.Contains(text.box, 0.0f))
          continue;
        ++checked;
        EXPECT_FALSE(text.Meets(picture, kGap)) << layout << " in " << language.tag << ": \"" << text.text << "\" ("
                                          << text.name << ") runs into " << o->Attribute("Name");
      }
    }
  });
  EXPECT_GT(checked, 1000);
}

// A clock in a phrase writes its minutes and seconds in two digits: "79:7:4"
// reads as broken.
TEST_F(DemoTextFit, EveryClockInADictionaryWritesItsMinutesAndSecondsInTwoDigits)
{
  static const std::regex unpadded("%d:%d|%02d:%d");
  int clocks = 0;
  for (const auto& entry : fs::directory_iterator(kDemo + "Dictionaries")) {
    const std::string table = entry.path().stem().string();
    if (entry.path().extension() != ".dix" || LanguageFiles(table).empty())
      continue;
    for (const auto& language : kDemoLanguages)
      for (const auto& [id, text] : Phrases(table, language.tag)) {
        clocks += text.find(":%02d") != std::string::npos;
        EXPECT_FALSE(std::regex_search(text, unpadded)) << table << " " << language.tag << " " << id << ": " << text;
      }
  }
  EXPECT_GE(clocks, int(std::size(kDemoLanguages)));
}

// A text the game fills in is drawn clear of the pictures beside it (a coin,
// a gem) with its longest value in every language; pictures it stands on,
// which hold its whole box, are its ground.
TEST_F(DemoTextFit, TextsTheGameFillsInStayClearOfThePicturesBesideThem)
{
  int checked = 0;
  for (const auto& filled : kFilledByTheGame) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((kDemo + "Layouts/" + filled.layout + ".2dl").c_str()), tinyxml2::XML_SUCCESS);
    std::map<std::string, SNamedResource> resources = m_resources;
    CollectResources(doc.RootElement()->FirstChildElement("Resources"), resources);
    const tinyxml2::XMLElement* objects = doc.RootElement()->FirstChildElement("Objects");
    const tinyxml2::XMLElement* text = nullptr;
    for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object"))
      if (std::string(o->Attribute("Name")) == filled.object)
        text = o;
    ASSERT_NE(text, nullptr) << filled.object;
    for (const auto& language : kDemoLanguages) {
      const auto properties = PropertiesIn(text, language.condition);
      const auto font = resources.find(properties.at("Asset"));
      ASSERT_NE(font, resources.end());
      if (!font->second.format.empty() && font->second.format != "LegacyFnt")
        continue; // a text view's lines are checked by the fit test
      CFont* baked = Font(font->second.file);
      ASSERT_NE(baked, nullptr);
      const Ulmara::Vector2 at = ReadVector(properties.at("Offset")), size = ReadVector(properties.at("Size"));
      for (const auto& [id, phrase] : Phrases(filled.table, language.tag)) {
        if (filled.shows && !filled.shows(id))
          continue;
        L::CTextObject object(nullptr);
        Configure(object, properties);
        const std::vector<std::string> texts = Filled(id, phrase, language.tag, filled.object);
        ASSERT_FALSE(texts.empty()) << id;
        const auto [left, right] = DrawnSpan(*baked, object, texts.front());
        ++checked;
        for (const tinyxml2::XMLElement* o = objects->FirstChildElement("Object"); o;
             o = o->NextSiblingElement("Object")) {
          if (std::string(o->Attribute("Type")) != "Sprite2D")
            continue;
          const auto picture = PropertiesIn(o, language.condition);
          if (!picture.count("Offset") || !picture.count("Size"))
            continue;
          const Ulmara::Vector2 p = ReadVector(picture.at("Offset")), q = ReadVector(picture.at("Size"));
          const bool ground = p.x - q.x / 2 <= at.x - size.x / 2 && p.x + q.x / 2 >= at.x + size.x / 2 &&
                              p.y - q.y / 2 <= at.y - size.y / 2 && p.y + q.y / 2 >= at.y + size.y / 2;
          const bool across = at.x + left < p.x + q.x / 2 && at.x + right > p.x - q.x / 2;
          const bool level = at.y - size.y / 2 < p.y + q.y / 2 && at.y + size.y / 2 > p.y - q.y / 2;
          EXPECT_FALSE(!ground && across && level)
              << filled.object << " in " << language.tag << ": \"" << phrase << "\" (" << id << ") runs into "
              << o->Attribute("Name");
        }
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// The task list shows each restaurant's tasks with the phrases its task file
// names: every one is in every language, or its id would show.
TEST_F(DemoTextFit, EveryTaskOfEveryRestaurantHasItsPhrasesInEveryLanguage)
{
  int tasks = 0;
  for (const auto& entry : fs::directory_iterator(kDemo + "Configs")) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with("Tasks_Loc") || entry.path().extension() != ".xml")
      continue;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(entry.path().c_str()), tinyxml2::XML_SUCCESS) << file;
    for (const tinyxml2::XMLElement* task = doc.RootElement()->FirstChildElement("Task"); task;
         task = task->NextSiblingElement("Task")) {
      ++tasks;
      for (const char* attribute : {"PhraseId", "HelpPhraseId"}) {
        const char* id = task->Attribute(attribute);
        ASSERT_NE(id, nullptr) << file << " " << attribute;
        for (const auto& language : kDemoLanguages)
          EXPECT_EQ(Phrases("Restaurant01", language.tag).count(id), 1u) << file << ": " << id << " in " << language.tag;
      }
    }
  }
  EXPECT_GT(tasks, 50);
}

// Laying out finds what it looks for: a word broken inside although a space
// came before, a text wider than its box, a character without glyph, a word
// written into a layout; in a text view too.
TEST_F(DemoTextFit, TheChecksCatchBrokenWordsWideTextsAndMissingGlyphs)
{
  CFont* labels = Font("DejaVuSans");
  L::CTextObject object(nullptr);
  Configure(object, {{"Size", "0.4;0.1"}, {"FontSize", "20"}});
  EXPECT_NE(LayOut(*labels, object, "The game cannot reach its server."), "");
  Configure(object, {{"Size", "0.4;0.1"}, {"FontSize", "20"}, {"WrapWords", "True"}});
  EXPECT_EQ(LayOut(*labels, object, "The game cannot reach its server."), "");
  Configure(object, {{"Size", "0.4;0.3"}, {"FontSize", "20"}, {"WrapWords", "True"}});
  EXPECT_EQ(LayOut(*labels, object, "The game cannot reach its server."), "");
  EXPECT_EQ(LayOut(*labels, object, "Unbreakablewords"), "");
  EXPECT_NE(LayOut(*labels, object, "Unbreakablelongwordthatdoesnotfit"), "");        // too small to read
  Configure(object, {{"Size", "0.2;0.06"}, {"FontSize", "18"}, {"WrapWords", "True"}});
  EXPECT_EQ(LayOut(*labels, object, "Day 999"), "") << "one line a little smaller, not two tiny ones";
  EXPECT_EQ(MissingGlyphs(*labels, "\xF0\x9F\x8D\xB3"), "\xF0\x9F\x8D\xB3");
  // A text view's glyphs keep the parent's height scale, so a box squeezed
  // sideways wraps a line that fits it unscaled, and a view shrinks nothing.
  Configure(object, {{"Size", "1.1;0.1"}, {"FontSize", "20"}});
  EXPECT_EQ(LayOutInView("DejaVuSans.vefo", object, "Welcome to Saucepan Rush", {1.0f, 1.0f}), "");
  EXPECT_NE(LayOutInView("DejaVuSans.vefo", object, "Welcome to Saucepan Rush", {0.5f, 1.0f}), "");
  EXPECT_NE(LayOutInView("DejaVuSans.vefo", object, "Unbreakablelongwordthatdoesnotfitatall", {1.0f, 1.0f}), "");
  EXPECT_NE(LayOutInView("DejaVuSans.vefo", object, "\xF0\x9F\x8D\xB3", {1.0f, 1.0f}), "");
  Configure(object, {{"Size", "0.5;0.3"}, {"FontSize", "20"}});
  EXPECT_NE(LayOutInView("DejaVuSans.vefo", object, "Welcome to Saucepan Rush, where pans are hot", {1.0f, 1.0f}),
            "");
  EXPECT_EQ(LiteralWords("Support code %d"), "Support code");
  EXPECT_EQ(LiteralWords("%d:%02d:%s"), "");
  for (const char* mark : {"X", "?", "0%", "+0 XP", "00:00:00", "-"})
    EXPECT_EQ(LiteralWords(mark), "") << mark;
}

} // namespace
