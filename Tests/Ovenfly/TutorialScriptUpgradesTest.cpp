// Scripts selecting rows of the kitchen-upgrade dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Game/ovDialogIDs.h"
#include "Tests/Ovenfly/TutorialScriptSupport.h"
#include "Tests/Ovenfly/UpgradeDialogSupport.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// Dialogs of which only the kitchen-upgrade dialog exists; `top` is on top.
class TutorialUpgradesDialogs : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  IGamePart* FindDialog(int kind) override { return kind == EDialogID::KitchenUpgrades ? dialog : nullptr; }
  bool IsTopDialog(int kind) const override { return kind == top; }
  int GetTopDialogKind() const override { return top; }
  IGamePart* dialog = nullptr;
  int top = 0;
};

class TutorialScriptUpgrades : public UpgradeDialogTest {
protected:
  // dialogs is filled only when this factory runs, which has to happen inside the base SetUp:
  // SetUp below uses the pointer right after it.
  void AdjustParts(SGameParts& parts) override
  {
    UpgradeDialogTest::AdjustParts(parts);
    parts.dialogs = [this](CGameData&) -> IDialogManager* {
      return dialogs = new TutorialUpgradesDialogs(log, "Dialogs");
    };
  }
  void SetUp() override
  {
    UpgradeDialogTest::SetUp();
    Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
    Appliance("Fryer", {{0, 0, 0}, {100, 0, 5}});
    Rows({{"Grill", SKitchenUpgradeRow::KIND_APPARATUS}, {"Fryer", SKitchenUpgradeRow::KIND_APPARATUS}});
    dialogs->dialog = dialog.get();
    manager = std::make_unique<CTutorialsManager>(game.get());
    lua = std::make_unique<TutorialScriptLua>(manager.get());
    // The sink comes last, so lines logged while the dialog and the manager are built stay out of
    // LogLines, which a test expects to hold exactly one line.
    logged = std::make_unique<TutorialScriptLog>();
  }
  void TearDown() override
  {
    // The manager goes while the Lua state that holds it as `tm` still exists; after that no chunk
    // may use `tm`. Dropping lua then puts the former script module back.
    logged.reset();
    manager.reset();
    lua.reset();
    UpgradeDialogTest::TearDown();
  }

  std::string Selected() const { return dialog->GetSelectedRow() ? dialog->GetSelectedRow()->GetName() : ""; }

  TutorialUpgradesDialogs* dialogs = nullptr;
  std::unique_ptr<CTutorialsManager> manager;
  std::unique_ptr<TutorialScriptLua> lua;
  std::unique_ptr<TutorialScriptLog> logged;
};

TEST_F(TutorialScriptUpgrades, ARowTheDialogLacksIsIgnoredWithALogLine)
{
  dialogs->top = EDialogID::KitchenUpgrades;
  // An empty answer means the chunk raised no Lua error: the unknown row is reported in the log
  // alone and the script goes on.
  EXPECT_EQ(lua->Run("tm:SelectKitchenUpgradesRow('Toaster')"), "");
  EXPECT_EQ(Selected(), "");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("Toaster"), std::string::npos);
  EXPECT_EQ(lua->Run("tm:SelectKitchenUpgradesRow('Fryer')"), "");
  EXPECT_EQ(Selected(), "Fryer");
  EXPECT_EQ(lua->Run("tm:DeselectKitchenUpgradeRow()"), "");
  EXPECT_EQ(Selected(), "");
}

TEST_F(TutorialScriptUpgrades, ADialogOverTheUpgradesKeepsTheSelection)
{
  // Fryer is a valid row and FindDialog still finds the dialog; only the kind on top differs from
  // the test above. The request is dropped without a log line.
  dialogs->top = EDialogID::InfoFrame;
  EXPECT_EQ(lua->Run("tm:SelectKitchenUpgradesRow('Fryer')"), "");
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(LogLines().empty());
}

} // namespace
