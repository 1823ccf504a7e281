/*
 * Checks a customer's animations and requests, how its place pays and resets, and how its type
 * finds sounds and mood times. The fixture gives the customer a Spine object with known clips and
 * puts a log in place of the coin effects, so results are read from the clip on track 0, the
 * public fields and the logs. The type's mood lists start empty and each test fills in what it
 * needs. Where a clip is drawn at random, the test seeds the shared random source first.
 */
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Common/NullRestaurantParts.h"

namespace {

using namespace Ovenfly;

// Keeps the place and the amount of each effect in call order, so coins shown after the tip would
// fail the comparison.
class CoinLog : public NullCoinsEffects {
public:
  void ShowCoins(int place, int coins) override { calls.push_back("coins " + std::to_string(place) + " " + std::to_string(coins)); }
  void ShowTips(int place, int tip) override { calls.push_back("tip " + std::to_string(place) + " " + std::to_string(tip)); }
  std::vector<std::string> calls;
};

// A customer of type "Redhead" whose Spine object has one-second clips.
class Customers : public RestaurantTest {
protected:
  void SetUp() override
  {
    RestaurantTest::SetUp();
    game->Init();
    type = std::make_unique<SCustomerType>("Redhead", "");
    customer = std::make_unique<CCustomer>(0, type.get());
    customer->AttachSpine(SpineObject(SpineResource(
        "Redhead", {{"happy_a"}, {"happy_b"}, {"happy_c"}, {"down_happy"}, {"up_content"}, {"up_content_2"},
                    {"turning"}, {"walk", 2.0f, {{0.5f, "step"}, {1.0f, "stop"}, {1.5f, "step"}}}})), game->GetRestaurantUI());
    location->m_pCoinsEffects = &coins;
  }
  void TearDown() override
  {
    // The coin log is a member of this class and goes before the inherited parts do, so the
    // location must let go of it first.
    location->m_pCoinsEffects = nullptr;
    customer.reset();
    RestaurantTest::TearDown();
  }
  std::string Playing() const
  {
    // The name is null when nothing plays on track 0, and a std::string must not be built from
    // null; the empty string stands for that case.
    const char* name = customer->GetAnimation()->GetCurrentAnimationName(0);
    return name ? name : "";
  }

  CoinLog coins;
  std::unique_ptr<SCustomerType> type;
  std::unique_ptr<CCustomer> customer;
};

TEST_F(Customers, MoodTransitionsPickTheListByDirection)
{
  // A worsening mood uses the down list of the mood it leaves, an improving one the up list of the
  // mood it reaches. Happy to angry thus reads the happy list, and angry to content the content
  // list; an unchanged mood counts as going up.
  type->downTransitions[MOOD_HAPPY] = {"down_happy"};
  type->upTransitions[MOOD_CONTENT] = {"up_content", "up_content_2"};
  const struct {
    int from, to;
    std::vector<std::string> allowed;
  } cases[] = {
      {MOOD_HAPPY, MOOD_ANGRY, {"down_happy"}},
      {MOOD_ANGRY, MOOD_CONTENT, {"up_content", "up_content_2"}},
      {MOOD_CONTENT, MOOD_CONTENT, {"up_content", "up_content_2"}},
  };
  SeedRandom(5);
  for (const auto& c : cases) {
    // Without this a call that plays nothing could pass on the clip of the round before, as the
    // last two rows allow the same names.
    customer->GetAnimation()->ClearAnimation();
    customer->PlayMoodTransition(c.from, c.to);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), Playing()), c.allowed.end()) << c.from << " " << c.to;
  }
}

TEST_F(Customers, MoodListsDrawOnlyWhenTheyHoldSeveralNames)
{
  type->moodAnimations[MOOD_HAPPY] = {"happy_a", "happy_b", "happy_c"};
  type->moodAnimations[MOOD_CONTENT] = {"happy_b"};
  customer->m_iNoMoodAnimations = 1;
  customer->PlayMoodAnimation(0, MOOD_HAPPY);
  EXPECT_EQ(Playing(), "") << "moods are off while the flag is set";

  customer->m_iNoMoodAnimations = 0;
  SeedRandom(11);
  // Reads the first number of the seed, then seeds again so that the call draws the same one; the
  // expected clip is that number modulo the three names.
  const int first = Random();
  SeedRandom(11);
  customer->PlayMoodAnimation(0, MOOD_HAPPY);
  EXPECT_EQ(Playing(), type->moodAnimations[MOOD_HAPPY][size_t(first) % 3]);

  SeedRandom(11);
  customer->PlayMoodAnimation(0, MOOD_CONTENT);
  EXPECT_EQ(Playing(), "happy_b");
  // Had the one-name list drawn a number, this would be the second of the sequence and not the
  // first.
  EXPECT_EQ(Random(), first) << "a one-name list leaves the random source alone";

  // Empty lists (no names in the mood file) play nothing.
  customer->GetAnimation()->ClearAnimation();
  // Each of these calls reaches a list the test never filled: the raging moods, the down list of
  // angry and the up list of happy.
  customer->PlayMoodAnimation(0, MOOD_RAGING);
  customer->PlayMoodTransition(MOOD_ANGRY, MOOD_RAGING);
  customer->PlayMoodTransition(MOOD_RAGING, MOOD_HAPPY);
  EXPECT_EQ(Playing(), "");
}

TEST_F(Customers, EventTimesAreFractionsOfTheAnimation)
{
  // The clip lasts 2 s and has "step" at 0.5 and 1.5 s. The first gives 0.5 / 2 = 0.25; the second
  // would give 0.75. An unknown event or clip gives 0.
  EXPECT_FLOAT_EQ(customer->GetEventTime("walk", "step"), 0.25f) << "the first key of the name";
  EXPECT_FLOAT_EQ(customer->GetEventTime("walk", "stop"), 0.5f);
  EXPECT_FLOAT_EQ(customer->GetEventTime("walk", "jump"), 0.0f);
  EXPECT_FLOAT_EQ(customer->GetEventTime("run", "step"), 0.0f);

  // The start event skips ahead by the fraction, taken as seconds.
  customer->PlayAnimation("walk", true, "stop");
  EXPECT_EQ(Playing(), "walk");
  EXPECT_FLOAT_EQ(customer->GetAnimation()->GetAnimationTime(0), 0.5f);
  customer->PlayAnimation("missing", false, "");
  EXPECT_EQ(Playing(), "walk") << "an animation the skeleton lacks changes nothing";
}

TEST_F(Customers, ACupcakeDishIsOnlyEverTheSpecialRequest)
{
  CIngredient* cupcake = Ingredient("Cupcake", {1}, true);
  CIngredient* patty = Ingredient("Patty");
  CDish* burger = Dish("Burger", nullptr, {patty});
  CDish* cake = Dish("Cake", nullptr, {cupcake});
  customer->AddRequest(burger);
  customer->AddRequest(cake);
  customer->AddRequest(burger);
  // The same dish asked for twice makes two entries with one open each, not one entry with two.
  // The cake is missing here because its cupcake ingredient sends it to the special request.
  ASSERT_EQ(customer->m_requests.size(), 2u);
  for (const SCustomerRequest& request : customer->m_requests) {
    EXPECT_EQ(request.dish, burger);
    EXPECT_EQ(request.open, 1);
  }
  EXPECT_TRUE(customer->m_bHasSpecialRequest);
  EXPECT_EQ(customer->m_pSpecialRequest, cake);
}

TEST_F(Customers, PayingSetsTheStateAndOnlyCoinsShowEffectsAndSound)
{
  // The state depends only on the tip flag, 2 with and 1 without. With no coins the place counts
  // as unpaid and shows nothing, not even the tip of 7 that is set in every row.
  const struct {
    bool tip;
    int coins;
    int state;
    bool unpaid;
    std::vector<std::string> effects;
    std::vector<std::string> sounds;
  } cases[] = {
      {true, 0, 2, true, {}, {}},
      {false, 0, 1, true, {}, {}},
      {false, 40, 1, false, {"coins 3 40"}, {"SoundLoader.Play 30"}},
      {true, 40, 2, false, {"coins 3 40", "tip 3 7"}, {"SoundLoader.Play 30"}},
  };
  for (const auto& c : cases) {
    SCustomerState place(0.5f, 1.0f, 0, &location->m_moodTimes, 3);
    place.m_pGameData = game.get();
    place.m_pLocation = location;
    place.m_pCustomer = customer.get();
    place.m_iCoins = c.coins;
    place.m_iTip = 7;
    // Cleared for each row, as the customer is shared and paying has to be what raises it again.
    customer->m_iNoMoodAnimations = 0;
    coins.calls.clear();
    log.lines.clear();
    place.Pay(c.tip);
    EXPECT_EQ(place.m_iState, c.state);
    EXPECT_EQ(place.m_bUnpaid, c.unpaid);
    EXPECT_EQ(coins.calls, c.effects);
    EXPECT_EQ(log.lines, c.sounds);
    EXPECT_EQ(customer->m_iNoMoodAnimations, 1);
    EXPECT_EQ(Playing(), "turning");
    EXPECT_TRUE(customer->GetAnimation()->IsLooped(0));
  }
}

TEST_F(Customers, ResetEmptiesThePlaceAndTurnsItsColoursGreen)
{
  SCustomerState place(0.5f, 1.0f, 0, &location->m_moodTimes, 2);
  EXPECT_EQ(place.m_iState, SCustomerState::STATE_IDLE);
  EXPECT_EQ(place.m_colors[0].g, 150);
  // The same value in all four channels shows which ones Reset writes: red becomes 0 and green
  // 180, while blue and alpha keep their 9.
  place.m_colors[1] = {9, 9, 9, 9};
  place.m_iCoins = 5;
  place.m_iTip = 2;
  place.m_iState = 1;
  place.m_flags[0] = true;
  place.m_bNoRequestVisuals = true;
  place.m_pCustomer = customer.get();
  place.m_specialVisuals.push_back(std::make_unique<SRequestVisual>());
  place.Reset();
  EXPECT_EQ(place.m_iState, SCustomerState::STATE_IDLE);
  EXPECT_EQ(place.m_iStateWord, 0);
  EXPECT_EQ(place.m_iCoins + place.m_iTip, 0);
  EXPECT_FALSE(place.m_flags[0]);
  EXPECT_FALSE(place.m_bNoRequestVisuals);
  // The place only drops its pointer; the customer still belongs to the fixture.
  EXPECT_EQ(place.m_pCustomer, nullptr);
  EXPECT_TRUE(place.m_specialVisuals.empty());
  const Ulmara::RGBA expected{0, 180, 9, 9};
  EXPECT_EQ(place.m_colors[1].r, expected.r);
  EXPECT_EQ(place.m_colors[1].g, expected.g);
  EXPECT_EQ(place.m_colors[1].b, expected.b);
  EXPECT_EQ(place.m_colors[1].a, expected.a);
}

TEST_F(Customers, TheTypeFindsItsSoundsAndMoodTimesParseByName)
{
  Ulmara::Layout::CLayout2D layout(nullptr);
  // "Order" appears twice to test which one wins, and "Cough" names no sound of the type, so two
  // of the four slots checked below stay null.
  const std::pair<const char*, int> sounds[] = {{"Order", 0}, {"WalkAway", 1}, {"Order", 2}, {"Cough", 3}};
  std::vector<Ulmara::Layout::IObject*> made;
  for (const auto& [text, index] : sounds) {
    auto* sound = new Ulmara::Layout::CSoundObject(nullptr);
    AddText(*sound, "CharacterSounds", text);
    layout.AddObject(sound, index);
    made.push_back(sound);
  }
  SCustomerType chef("Chef", "Layout2D:Chef", &layout);
  EXPECT_EQ(chef.sounds[SCustomerType::SOUND_ORDER], made[2]) << "a later object replaces an earlier one";
  EXPECT_EQ(chef.sounds[SCustomerType::SOUND_WALK_AWAY], made[1]);
  EXPECT_EQ(chef.sounds[SCustomerType::SOUND_MOOD_ANGRY], nullptr);
  EXPECT_EQ(chef.sounds[SCustomerType::SOUND_FULLY_SERVED], nullptr);
  chef.RequestSoundResources();
  EXPECT_TRUE(chef.resourcesRequested) << "missing sounds are skipped";

  SMoodTime time{MOOD_ANGRY, 0, 0};
  // The times are taken over even when the name is unknown; only the mood keeps its old value.
  ParseMoodTime(time, 1.5f, 3.0f, "Unknown");
  EXPECT_EQ(time.mood, MOOD_ANGRY) << "an unknown name leaves the mood";
  EXPECT_FLOAT_EQ(time.MaxTime, 3.0f);
  ParseMoodTime(time, 1.0f, 2.0f, "Raging");
  EXPECT_EQ(time.mood, MOOD_RAGING);
}

} // namespace
