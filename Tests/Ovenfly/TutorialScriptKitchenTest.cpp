// Scripts freezing and releasing the kitchen, the customers and the level
// timer, on appliances read from equipment files our writer makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/TutorialScriptSupport.h"

namespace {

using namespace Ovenfly;

// Two cookers of three places in play ("Grill", "Pan") and one not yet
// bought ("Oven"), each of its own meat; `tm` is the tutorials manager.
class TutorialScriptKitchen : public KitchenNodeTest {
protected:
  // The order matters: each meat exists before the equipment that names it, the appliances are
  // complete before the active list is built, and the manager comes after the kitchen it works on.
  // The log capture starts last, so the tests count only lines written after the setup.
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    int index = 0;
    for (const char* name : {"Grill", "Pan", "Oven"}) {
      const std::string meat = std::string(name) + "Meat";
      Ingredient(meat.c_str());
      location->m_ingredientIndices.Insert(index++, meat.c_str());
      Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", meat}}, {{"Ingredient", meat}}};
      xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "3"}, {"CookingTime", "5"}, {"BurnTime", "4"}});
      // release() gives the cooker up to the restaurant; the vector below only keeps plain
      // pointers to reach it by number.
      CCooker* cooker = Add(Parse<CCooker>(xml, 3).release());
      cooker->CreateItemNodes();
      cooker->SetUpgradeLevel(0, true);
      // Has to be set before the active list is rebuilt after the loop. That list leaves out
      // "Oven", which still belongs to the restaurant, and this is what separates "in play" from
      // "all" in the tests.
      cooker->m_bBought = std::string(name) != "Oven";
      cookers.push_back(cooker);
    }
    location->RebuildActiveApparatusList();
    manager = std::make_unique<CTutorialsManager>(game.get());
    lua = std::make_unique<TutorialScriptLua>(manager.get());
    logged = std::make_unique<TutorialScriptLog>();
  }
  // The manager goes before the script helper made for it, and the customers go before the base
  // fixture takes the restaurant down.
  void TearDown() override
  {
    logged.reset();
    manager.reset();
    lua.reset();
    location->m_customerStates.clear();
    KitchenNodeTest::TearDown();
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on and
  // the printed chunk tells which call failed.
  void Run(const std::string& chunk) { ASSERT_EQ(lua->Run(chunk), "") << chunk; }
  // Cookers count from 0 as in the vector, places from 1 as in the scripts. The result of the cast
  // is used unchecked, so the place must be 1 to 3.
  CApparatusNode& Place(int cooker, int place)
  {
    return *dynamic_cast<CApparatusNode*>(cookers[size_t(cooker)]->m_lItemNodes[size_t(place - 1)]);
  }
  // Which places of a cooker are enabled, as "1 1 0".
  std::string Enabled(int cooker)
  {
    std::string text;
    for (int place = 1; place <= 3; ++place)
      text += std::string(text.empty() ? "" : " ") + (Place(cooker, place).IsEnabled() ? "1" : "0");
    return text;
  }
  // Adds a customer at the end of the list, so the order of the calls decides who is first at a
  // place. Each state is allocated on its own, so the reference stays valid when the vector grows.
  SCustomerState& Customer(int place)
  {
    location->m_customerStates.push_back(std::make_unique<SCustomerState>(0.0f, 1.0f, 0, nullptr, place));
    return *location->m_customerStates.back();
  }

  std::vector<CCooker*> cookers; // owned by the restaurant
  std::unique_ptr<CTutorialsManager> manager;
  std::unique_ptr<TutorialScriptLua> lua;
  std::unique_ptr<TutorialScriptLog> logged;
};

TEST_F(TutorialScriptKitchen, AMisspeltNameSuspendsTheWholeKitchen)
{
  // No appliance is called 'Gril', and the call then takes in every appliance in play, both the
  // cooker's own flag and its places. Resuming by a correct name releases just that one.
  Run("tm:SuspendApparatus('Gril')");
  EXPECT_EQ(Enabled(0), "0 0 0");
  EXPECT_EQ(Enabled(1), "0 0 0");
  EXPECT_FALSE(cookers[0]->m_bEnabled);
  EXPECT_EQ(Enabled(2), "1 1 1") << "an appliance not in play is left alone";
  Run("tm:ResumeApparatus('Pan')");
  EXPECT_EQ(Enabled(0), "0 0 0");
  EXPECT_EQ(Enabled(1), "1 1 1");
}

TEST_F(TutorialScriptKitchen, AnActivePlaceFreesOnlyThatPlace)
{
  // Everything is suspended first, so the one freed place stands out, and the Pan shows that the
  // other appliance stays suspended.
  Run("tm:SuspendAllApparatus()");
  Run("tm:SetApparatusActivePlace(true, 'Grill', 2)");
  EXPECT_EQ(Enabled(0), "0 1 0");
  EXPECT_EQ(Enabled(1), "0 0 0");
  Run("tm:ResumeAllApparatus()");
  EXPECT_EQ(Enabled(0), "1 1 1");
  EXPECT_EQ(Enabled(1), "1 1 1");
}

TEST_F(TutorialScriptKitchen, PlaceZeroMeansAllForOutputsButOnlyPlaceZeroForCookingTime)
{
  struct Case {
    const char* chunk;
    const char* outputs;  // places of the grill handing on their output
    const char* cooked;   // seconds cooked on the grill's places
  };
  // For outputs, place 0 means all places, and a misspelt name changes nothing, unlike in
  // SuspendApparatus. The cooking time takes no name: place 2 sets one place and -1 sets all,
  // while 0 matches none because places start at 1.
  const Case cases[] = {
      {"tm:SuspendApparatusOutput('Grill', 2)", "1 0 1", "0 0 0"},
      {"tm:SuspendApparatusOutput('Grill', 0)", "0 0 0", "0 0 0"},
      {"tm:SuspendApparatusOutput('Grll', -1)", "1 1 1", "0 0 0"},
      {"tm:SetElapsedCookingTime(3, 0)", "1 1 1", "0 0 0"},
      {"tm:SetElapsedCookingTime(3, 2)", "1 1 1", "0 3 0"},
      {"tm:SetElapsedCookingTime(3, -1)", "1 1 1", "3 3 3"},
  };
  for (const Case& c : cases) {
    // The cases share one grill, so its places go back to their starting values before each chunk.
    for (int place = 1; place <= 3; ++place) {
      Place(0, place).m_bOutputEnabled = true;
      Place(0, place).m_fWorkTimer = 0.0f;
    }
    Run(c.chunk);
    std::string outputs, cooked;
    for (int place = 1; place <= 3; ++place) {
      outputs += std::string(place > 1 ? " " : "") + (Place(0, place).m_bOutputEnabled ? "1" : "0");
      cooked += std::string(place > 1 ? " " : "") + std::to_string(int(Place(0, place).m_fWorkTimer));
    }
    EXPECT_EQ(outputs, c.outputs) << c.chunk;
    EXPECT_EQ(cooked, c.cooked) << c.chunk;
  }
}

TEST_F(TutorialScriptKitchen, BurningIsPreventedEvenOnAppliancesNotInPlay)
{
  // The call for all also reaches the unbought "Oven". The call by name looks only among
  // appliances in play, so the Oven stays frozen when asked to thaw, while the Pan thaws.
  Run("tm:PreventAllApparatusBurning(true)");
  for (CCooker* cooker : cookers)
    EXPECT_TRUE(cooker->IsCookingFrozen()) << cooker->GetName();
  Run("tm:PreventApparatusBurning('Oven', false)");
  EXPECT_TRUE(cookers[2]->IsCookingFrozen()) << "by name only appliances in play";
  Run("tm:PreventApparatusBurning('Pan', false)");
  EXPECT_FALSE(cookers[1]->IsCookingFrozen());
  EXPECT_TRUE(cookers[0]->IsCookingFrozen());
}

TEST_F(TutorialScriptKitchen, ACustomCookingTimeIsKeptWhileSwitchedOff)
{
  Run("tm:SetCustomCookingTime(true, 1.5)");
  // Switching off clears only the flag; the 1.5 seconds stay stored but unused.
  Run("tm:SetCustomCookingTime(false, 1.5)");
  EXPECT_FALSE(cookers[0]->m_bDurationOverride);
  EXPECT_FLOAT_EQ(cookers[0]->m_fDurationOverride, 1.5f);
  EXPECT_FALSE(cookers[2]->m_bDurationOverride);
  EXPECT_FLOAT_EQ(cookers[2]->m_fDurationOverride, 0.0f) << "not in play";
}

TEST_F(TutorialScriptKitchen, OnlyThePlacesFirstCustomerIsPaused)
{
  // Two customers share place 2, and only the one added first is paused. Nobody is at place 4, and
  // that call passes without an error or an effect.
  SCustomerState& first = Customer(2);
  SCustomerState& second = Customer(2);
  SCustomerState& other = Customer(1);
  Run("tm:SetCustomerPaused(true, 2)");
  Run("tm:SetCustomerPaused(true, 4)");
  EXPECT_TRUE(first.m_bPaused);
  EXPECT_FALSE(second.m_bPaused);
  EXPECT_FALSE(other.m_bPaused);
  Run("tm:SetCustomerAcceptsDishes(false, 1)");
  EXPECT_FALSE(other.m_bAcceptsDishes);
  EXPECT_TRUE(first.m_bAcceptsDishes);
  // The calls for all reach the second customer of a place too, and they undo the refusal set just
  // before.
  Run("tm:SetAllCustomersPaused(true)");
  Run("tm:SetAllCustomersAcceptsDishes(true)");
  EXPECT_TRUE(second.m_bPaused && other.m_bPaused);
  EXPECT_TRUE(other.m_bAcceptsDishes);
}

TEST_F(TutorialScriptKitchen, TheEndOfALevelReleasesWhatATutorialFroze)
{
  SCustomerState& customer = Customer(1);
  Run("tm:SuspendAllApparatus() tm:PreventAllApparatusBurning(true) tm:SetAllCustomersPaused(true) "
      "tm:SetLevelTimeRunning(false)");
  EXPECT_FALSE(location->GetLevelState()->timeRunning);
  // Undoes all four calls of the chunk at once, including the burning stop on the unbought "Oven".
  manager->OnLevelFinished();
  EXPECT_EQ(Enabled(0), "1 1 1");
  EXPECT_FALSE(cookers[2]->IsCookingFrozen());
  EXPECT_FALSE(customer.m_bPaused);
  EXPECT_TRUE(location->GetLevelState()->timeRunning);
}

TEST_F(TutorialScriptKitchen, AnApplianceTheRestaurantLacksAnswersEmptyWithALogLine)
{
  EXPECT_EQ(lua->Value("tm:GetApparatusPos('Toaster', 'SelectionZone', 1).x"), "0.0");
  EXPECT_EQ(lua->Value("tm:GetApparatusInfo('Toaster', 'TapsRequired')"), "nil");
  Run("tm:HandleNewAnimationDuration('Toaster', 2)");
  // One line for each of the three calls above, and each names the appliance. The count must still
  // be 3 at the end, which shows that the calls for the existing Grill log nothing.
  ASSERT_EQ(LogLines().size(), 3u);
  for (const std::string& line : LogLines())
    EXPECT_NE(line.find("Toaster"), std::string::npos) << line;
  EXPECT_EQ(lua->Value("tm:GetApparatusInfo('Grill', 'TapsRequired')"), "nil") << "a cooker has no such info";
  Run("tm:HandleNewAnimationDuration('Grill', 2)");
  EXPECT_EQ(LogLines().size(), 3u) << "a plain cooker ignores it quietly";
}

TEST_F(TutorialScriptKitchen, TheQueriesReadTheAppliancesInPlay)
{
  EXPECT_EQ(lua->Value("tm:GetApparatusUpgradeLevel('Grill')"), "0");
  // An unknown name answers 0 just like an appliance at level 0, so a script cannot tell the two
  // apart by this query.
  EXPECT_EQ(lua->Value("tm:GetApparatusUpgradeLevel('Nothing')"), "0");
  EXPECT_EQ(lua->Value("tm:IsApparatusAutomaticSwitchedON('Grill')"), "false");
  EXPECT_EQ(lua->Value("tm:IsLimitedDishUnlocked()"), "false");
}

} // namespace
