#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusFactory.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovMultiBlender.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr int kCooked = int(EUserEventType::Cooked);

std::vector<std::string>& LogLines()
{
  static std::vector<std::string> lines;
  return lines;
}

// Notes each place's timer when its effects are told to stop.
class NotingMixer : public CMultiBlender {
public:
  using CMultiBlender::CMultiBlender;
  void StopActiveEmitters(int place) override
  {
    if (place >= 1 && place <= kMaxPlaces)
      stops.push_back(m_aPlaceStates[place - 1].timer);
    CMultiBlender::StopActiveEmitters(place);
  }
  std::vector<float> stops;
};

// A dough mixer with up to three bowls in a row: bowl n's start zone at
// ((n - 2) * 0.4, 0.5), its product at ((n - 2) * 0.4, 0). Level 0 shows
// two bowls, level 1 three. A batch takes three seconds and goes to the
// oven (one place).
class MultiBlenders : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    dough = Ingredient("Dough");
    location->m_ingredientIndices.Insert(0, "Dough");
    dough->AddUpgrade(SIngredientUpgrade{});
    dough->SetUpgradeLevel(0, true);
    Tools::ApparatusXml ovenXml{{{"Name", "Oven"}, {"BaseIngredient", "Dough"}}};
    ovenXml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "5"}});
    oven = Add(Parse<CCooker>(ovenXml, int(EApparatusKind::Cooker)).release());
    oven->SetUpgradeLevel(0, true);
    oven->CreateItemNodes();
    Tools::ApparatusXml shelfXml{{{"Name", "Shelf"}}};
    Add(Parse<CGenericApparatus>(shelfXml, int(EApparatusKind::Combiner)).release());
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    Platform::System::SetLogSink(nullptr);
    KitchenNodeTest::TearDown();
  }

  void Build(const char* target = "Oven", bool automatic = false, const char* firstPlaceCount = "2")
  {
    // The base reads a target only with the click action.
    Tools::ApparatusXml xml{
        {{"Name", "Mixer"}, {"BaseIngredient", "Dough"}, {"Action", "Click"}, {"TargetApparatus", target}}};
    xml.outputs.push_back({"Ingredient", "Dough"});
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", firstPlaceCount}, {"CookingTime", "3"}});
    xml.upgrades.push_back({{"Level", "1"}, {"PlaceCount", "3"}, {"CookingTime", "3"}});
    mixer = Add(Parse<NotingMixer>(xml, int(EApparatusKind::MultiBlender)).release());
    mixer->CreateItemNodes();
    if (automatic)
      mixer->CreateAutomaticPart("AutoMixer", "")->flags |= SAutomaticPart::kAutomaticMode;
    mixer->SetUpgradeLevel(0, true);
    mixer->Unlock();
    location->RebuildActiveApparatusList();
    for (int place = 1; place <= 3; ++place) {
      const float x = 0.4f * float(place - 2);
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, {x, 0.5f}, {0.3f, 0.3f}));
      L::CSpriteObject* zone = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, {x, 0.0f}, {0.3f, 0.3f});
      AddBool(*zone, "SelectionZone", true);
      Bind(zone);
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, {x, 0.0f}));
      // Bowl 2 has a picture of the second dough level only.
      const int stockLevel = place == 2 ? 1 : 0;
      Bind(Sprite({{"ApparatusPart", "TableIngredient"}}, {{"PlaceNR", place}, {"IngredientUpgrade", stockLevel}}));
    }
    lead = Sprite({}, {});
    AddFloat(*lead, "Delay", 0.5f);
    mixer->m_lActiveEffects.push_back(lead);
    mixer->RefreshVisuals();
    mixer->ResetAll();
    events.sent.clear();
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(mixer->BindLayoutObject(object, nullptr)); }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      mixer->Update({0.0f, 0.0f}, kFrame);
  }
  static Vector2 Start(int place) { return {0.4f * float(place - 2), 0.5f}; }
  static Vector2 Product(int place) { return {0.4f * float(place - 2), 0.0f}; }
  std::string Shown() const
  {
    std::string shown;
    for (const CApparatusNode* place : mixer->m_lPlaces)
      shown += place->m_bShown ? "1" : "0";
    return shown;
  }

  static constexpr float kFrame = 0.125f;
  CIngredient* dough = nullptr;
  CCooker* oven = nullptr;
  NotingMixer* mixer = nullptr;
  L::CSpriteObject* lead = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(MultiBlenders, APlacesEffectsStopTheirDelayBeforeItsEnd)
{
  Build();
  EXPECT_FLOAT_EQ(mixer->m_fEffectLeadTime, 0.5f);
  EXPECT_EQ(mixer->OnTap(Start(1), &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 0);
  Run(2.375f);
  EXPECT_TRUE(mixer->stops.empty());
  Run(kFrame);
  ASSERT_FALSE(mixer->stops.empty());
  EXPECT_FLOAT_EQ(mixer->stops.front(), 2.5f);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 0);
  Run(0.5f);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 1);
  EXPECT_EQ(events.sent.back(), (SentEvent{kCooked, "Mixer", "Dough", 1}));
  EXPECT_TRUE(mixer->FindPlace(1)->m_bActive) << "the bowl holds the product";
}

TEST_F(MultiBlenders, APlaceWithoutAStockPictureOfTheIngredientLevelNeverStarts)
{
  Build();
  EXPECT_TRUE(mixer->m_aPlaceStates[0].stocked);
  EXPECT_FALSE(mixer->m_aPlaceStates[1].stocked);
  mixer->OnTap(Start(2), &slot);
  Run(3.0f);
  EXPECT_EQ(mixer->m_aPlaceStates[1].idle, 1);
  EXPECT_FALSE(mixer->FindPlace(2)->m_bActive);
  mixer->OnTap(Start(1), &slot);
  EXPECT_EQ(mixer->m_aPlaceStates[0].idle, 0);
}

TEST_F(MultiBlenders, AFinishedPlaceStaysFullUnlessACookerWithAFreePlaceTakesItsProduct)
{
  const struct {
    const char* target;
    bool ovenFull;
    bool emptied;
  } cases[] = {{"Nowhere", false, false}, {"Shelf", false, false}, {"Oven", true, false}, {"Oven", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + (c.ovenFull ? " full" : ""));
    objects.clear();
    oven->ResetAll();
    if (c.ovenFull)
      ASSERT_EQ(oven->LoadItem(dough), CApparatus::kTapUsed);
    Build(c.target);
    mixer->OnTap(Start(1), &slot);
    Run(3.0f);
    ASSERT_TRUE(mixer->FindPlace(1)->m_bActive);
    EXPECT_EQ(mixer->OnTap(Product(1), &slot), CApparatus::kTapNotHandled);
    EXPECT_EQ(mixer->FindPlace(1)->m_bActive, !c.emptied);
    EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive == (c.ovenFull || c.emptied));
  }
}

TEST_F(MultiBlenders, InAutomaticModeEveryPlaceIsShown)
{
  const struct {
    bool automatic;
    const char* shown;
  } cases[] = {{false, "100"}, {true, "111"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.automatic);
    objects.clear();
    Build("Oven", c.automatic, "1");
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(MultiBlenders, MoreThanFourPlacesAndZonesOfNoPlaceAreLeftOutWithALogLine)
{
  Build("Oven", false, "6");
  EXPECT_EQ(mixer->m_iMaxPlaceCount, 4);
  EXPECT_EQ(mixer->m_lPlaces.size(), 4u);
  LogLines().clear();
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}));
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 5}}));
  EXPECT_EQ(LogLines().size(), 2u);
}

} // namespace
