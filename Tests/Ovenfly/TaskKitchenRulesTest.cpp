// Task rules that look into the kitchen, run against a built grill and the
// real tasks manager of the central object.
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovTasksManager.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A two-place grill of raw meat (cooked at 5 s, burned 4 s later) in
// restaurant 1, whose tasks
// table is the test's.
class TaskKitchenRules : public KitchenNodeTest {
protected:
  void AdjustParts(SGameParts& parts) override
  {
    KitchenNodeTest::AdjustParts(parts);
    parts.tasks = nullptr; // the central object's own manager
  }
  void TearDown() override
  {
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  CTasksManager& Tasks(const std::vector<Tools::XmlAttributes>& rows)
  {
    WriteXml("Tasks_Loc01", "Tasks_Loc01.xml", Tools::WriteTasksXml(rows));
    auto* manager = dynamic_cast<CTasksManager*>(game->GetTasksManager());
    EXPECT_NE(manager, nullptr);
    manager->LoadTasks(1);
    return *manager;
  }
  CCooker& Grill()
  {
    CIngredient* meat = Ingredient("Meat");
    meat->m_bAvailable = true;
    location->m_ingredientIndices.Insert(0, "Meat");
    Tools::ApparatusXml xml{{{"Name", "Grill"}, {"BaseIngredient", "Meat"}}, {{"Ingredient", "Meat"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "5"}, {"BurnTime", "4"}});
    auto* grill = Add(Parse<CCooker>(xml, 3).release());
    grill->CreateItemNodes();
    grill->SetUpgradeLevel(0, true);
    grill->BindLayoutObject(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {2.0f, 0.5f}),
                            nullptr);
    for (int place = 1; place <= 2; ++place)
      grill->BindLayoutObject(Object<L::CSpriteObject>({{"ApparatusPart", "Output"}, {"IngredientCondition", "Raw"},
                                                        {"Ingredient_Loc01", "Meat"}},
                                                       {{"PlaceNR", place}}, {-0.5f + float(place - 1), 0.5f}),
                              nullptr);
    grill->RefreshVisuals();
    return *grill;
  }
  static void Run(CCooker& grill, float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      grill.Update({9.0f, 9.0f}, 0.5f);
  }
  void Placed() { dispatcher.Send(int(EUserEventType::Placed), nullptr); }

  static constexpr Vector2 kBody{0.0f, -0.5f};
  IItemNode* slot = nullptr;
};

// Raw (also while cooking) and cooked meat count, burned meat does not, and
// the count must be the task's size exactly.
TEST_F(TaskKitchenRules, FoodOnCookerCountsRawAndCookedItemsExactly)
{
  CTasksManager& tasks = Tasks({{{"Id", "FullTable"}, {"Name", "foodOnCooker"}, {"Size", "1"}},
                                {{"Id", "FullTable"}, {"Name", "foodOnCooker"}, {"Size", "2"}}});
  ASSERT_EQ(tasks.GetTasks().size(), 2u);
  const STask& one = *tasks.GetTasks()[0];
  const STask& two = *tasks.GetTasks()[1];
  CCooker& grill = Grill();
  auto stage = [&grill](int place) { return grill.FindPlaceNode(place)->GetItemData().m_iCookStage; };
  ASSERT_EQ(grill.OnTap(kBody, &slot), CApparatus::kTapUsed);
  Run(grill, 6.0f);
  ASSERT_EQ(stage(1), 2) << "cooked";
  ASSERT_EQ(grill.OnTap(kBody, &slot), CApparatus::kTapUsed);
  ASSERT_EQ(stage(2), 0) << "raw";
  Placed();
  EXPECT_FALSE(one.m_bCompleted) << "two items, not one";
  EXPECT_TRUE(two.m_bCompleted) << "one cooked and one raw";

  Run(grill, 4.0f);
  ASSERT_EQ(stage(1), 3) << "burned";
  ASSERT_EQ(stage(2), 0) << "still cooking";
  Placed();
  EXPECT_TRUE(one.m_bCompleted) << "the burned meat is not counted";
}

} // namespace
