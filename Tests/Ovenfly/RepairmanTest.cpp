/*
 * Runs a repairman through a whole visit on a simulated clock: he walks in from off screen,
 * repairs, finishes, walks out and is hidden again. The fixture prepares the screen size, the
 * animations and a scene for Bind, which must come before Start; the Update calls then move him
 * and change his state. Sounds and counted repairs end up in the shared log, where the tests check
 * which calls arrived and in what order.
 */
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Game/ovRepairman.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "ZarN/ZRenderDevice.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

class RepairCounter : public FakePart<NullTasksManager> {
public:
  using FakePart::FakePart;
  void CountRepair(IApparatus* apparatus) override { Note(std::string("CountRepair ") + apparatus->GetName()); }
};

// A 1600 × 800 screen (aspect 2) and an appliance layout whose "Repairman"
// scene of size 1 stands at x 0.7, so that he enters 3.2 units away.
class Repairmen : public RestaurantTest {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new RepairCounter(log, "Tasks"); };
    return parts;
  }
  void SetUp() override
  {
    Zarn::g_Device.backBufferWidth = 1600;
    Zarn::g_Device.backBufferHeight = 800;
    RestaurantTest::SetUp();
    game->Init();
    SpineResource("Worker", {{"Walk_Right"}, {"Turn_Left", 0.5f}, {"Repair"}, {"Done_Left", 0.5f}, {"Walk_Left"}});
    Layout("RepairmanParts",
           {Object("SpineAnim", 9, "Body", {{"Offset", "Vector2", "0.1;0.2"}},
                   Tools::SpineAnimRecord("SpineAnim:Worker", "", ""))});
    Ulmara::CResourceLayout2D* top =
        Layout("Kitchen", {Scene("Repairman", "RepairmanParts", {{"Offset", "Vector2", "0.7;-0.5"}})});
    scene = top->GetLayout()->GetRoot()->GetChild(0);
    grill = Apparatus("Grill");
  }
  // The back buffer size is global, so it is put back to 0 to keep later tests from running with
  // this screen.
  void TearDown() override
  {
    RestaurantTest::TearDown();
    Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
  }
  std::string Playing(const CRepairman& man) const
  {
    const char* name = man.GetAnimation()->GetCurrentAnimationName(0);
    return name ? name : "";
  }

  Ulmara::Layout::IObject* scene = nullptr;
  FakeApparatus* grill = nullptr;
};

TEST_F(Repairmen, HeWalksInRepairsAndWalksOut)
{
  CRepairman man(game.get());
  man.Bind(scene);
  ASSERT_NE(man.m_pSpine, nullptr);
  EXPECT_FLOAT_EQ(man.m_target.x, 0.7f);
  // Aspect 2 puts the left edge at -2, and half of his size of 1 takes him to -2.5.
  EXPECT_FLOAT_EQ(man.m_fStartX, -2.5f) << "off the left edge by half his width";
  EXPECT_FALSE(man.m_pSpine->IsVisible());
  man.m_fRepairTime = 1.0f;
  man.m_pApparatus = grill;
  man.Start();
  EXPECT_TRUE(man.m_pSpine->IsVisible());
  EXPECT_EQ(man.m_iState, CRepairman::WALKING_IN);
  EXPECT_FLOAT_EQ(man.m_current.x, -2.5f);
  EXPECT_EQ(Playing(man), "Walk_Right");

  log.lines.clear();
  int updates = 0;
  // The cap of 100 ends the loop if he never arrives. Covering 3.2 units in 10 or 11 steps of 0.1
  // means about one second of walking; the spare step leaves room for float rounding.
  while (man.m_iState == CRepairman::WALKING_IN && updates < 100) {
    EXPECT_LE(man.m_current.x, man.m_target.x);
    man.Update(0.1f);
    ++updates;
  }
  EXPECT_GE(updates, 10);
  EXPECT_LE(updates, 11);
  EXPECT_EQ(man.m_iState, CRepairman::REPAIRING);
  EXPECT_EQ(man.m_current.x, man.m_target.x) << "exactly on the target, not past it";
  EXPECT_FLOAT_EQ(man.m_pSpine->GetOffset().x, 0.8f) << "the body's offset plus the target";
  EXPECT_EQ(log.lines, (std::vector<std::string>{"SoundLoader.Play 37", "Tasks.CountRepair Grill"}));
  EXPECT_EQ(Playing(man), "Turn_Left");

  man.Update(0.6f);
  EXPECT_EQ(Playing(man), "Repair") << "the turn's end starts the repair loop";
  EXPECT_EQ(man.m_iState, CRepairman::REPAIRING);
  // The repair time runs from arrival, turn included: 0.6 + 0.5 = 1.1 passes the limit of 1,
  // though the loop animation started only in the update before.
  man.Update(0.5f);
  EXPECT_EQ(man.m_iState, CRepairman::FINISHING);
  EXPECT_EQ(Playing(man), "Done_Left");
  man.Update(0.6f);
  EXPECT_EQ(man.m_iState, CRepairman::WALKING_OUT);
  EXPECT_EQ(Playing(man), "Walk_Left");
  for (int i = 0; i < 20 && man.m_iState == CRepairman::WALKING_OUT; ++i)
    man.Update(0.1f);
  EXPECT_EQ(man.m_iState, CRepairman::IDLE);
  EXPECT_FALSE(man.m_pSpine->IsVisible());
  EXPECT_EQ(man.m_current.x, man.m_target.x) << "back at the target, hidden";
}

TEST_F(Repairmen, ARepairTimeOfZeroEndsAtTheFirstUpdateAfterArrival)
{
  CRepairman man(game.get());
  man.Bind(scene);
  // m_fRepairTime and m_pApparatus are left at their defaults. The update that arrives does not
  // also end the repair; even with no time to wait, that takes one more call.
  man.Start();
  while (man.m_iState == CRepairman::WALKING_IN)
    man.Update(0.25f);
  EXPECT_EQ(man.m_iState, CRepairman::REPAIRING);
  man.Update(0.01f);
  EXPECT_EQ(man.m_iState, CRepairman::FINISHING);
  EXPECT_FALSE(std::count(log.lines.begin(), log.lines.end(), "Tasks.CountRepair Grill"))
      << "no repair counted without a calling appliance";
}

TEST_F(Repairmen, AnUnboundRepairmanIgnoresStartAndReset)
{
  CRepairman man(game.get());
  man.m_current = {1.0f, 1.0f};
  man.Start();
  EXPECT_EQ(man.m_iState, CRepairman::IDLE);
  // Forces a state other than IDLE, so that a Reset that did anything without a scene would be
  // noticed here.
  man.m_iState = CRepairman::REPAIRING;
  man.Reset();
  EXPECT_EQ(man.m_iState, CRepairman::REPAIRING);
  EXPECT_FLOAT_EQ(man.m_current.x, 1.0f);
  man.Update(1.0f);
  man.Render();
}

} // namespace
