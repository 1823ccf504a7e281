// The base of the game's screens: switching, the pending command and the
// pending platform calls every screen runs first in its update.
#include "Tests/Common/AppTestSupport.h"

#include "Src/AppStates/ovAppState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPendingCalls.h"

namespace {

using namespace Ovenfly;

// A screen that carries out its pending command as the game's screens do:
// command 1 switches to the target.
class CommandScreen : public CAppState {
public:
  CommandScreen(Ulmara::CApplication* application, std::vector<std::string>& log)
    : CAppState(application, application->GetConfig(), LocationScreen), m_log(log)
  {
  }
  void DeclareResources(const char*) override {}
  void OnEnter() override { MarkCurrent(); }
  void OnLeave() override {}
  void Update(float) override
  {
    RunDeferredCalls();
    const int command = TakePendingCommand();
    m_log.push_back("command " + std::to_string(command));
    if (command == 1)
      SwitchTo(target);
  }
  int target = -1;
  std::vector<std::string>& m_log;
};

class AppState : public AppTest {};

TEST_F(AppState, APendingCommandRunsOnceAtTheNextUpdateAndTheSwitchEndsThatFrame)
{
  auto* screen = new CommandScreen(app, log);
  const int id = app->RegisterState("Location", screen);
  screen->target = AddState("Next")->GetIndex();
  app->Init();
  Queue(id);
  RunUntilCurrent(id);
  EXPECT_EQ(screen->GetKind(), LocationScreen);
  EXPECT_EQ(screen->GetPendingCommand(), kNoCommand);

  log.clear();
  screen->SetPendingCommand(1);
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(screen->GetPendingCommand(), kNoCommand);
  // The switch is carried out after the update, at the end of the frame.
  EXPECT_EQ(app->GetCurrent().index, screen->target);
  EXPECT_EQ(log, (std::vector<std::string>{"command 1", "Next:Declare:", "Next:Enter"}));
  // Queued with no time limit: it stays.
  for (int pass = 0; pass < 20; ++pass)
    ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(app->GetCurrent().index, screen->target);
}

} // namespace
