#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

// Layouts each showing the next through a scene object moved a little to the
// right; the last one holds a 0.5 x 0.25 user object "End".
class LayoutChains : public LayoutFileTest {
protected:
  static constexpr float kStep = 0.001f;

  CResourceLayout2D* LoadChain(int length)
  {
    std::vector<CResourceLayout2D*> chain;
    for (int k = 0; k < length; ++k) {
      Tools::SLayoutFile file;
      if (k + 1 < length) {
        file.xmlObjects = {KindObject("Layout2D", OBJECT_LAYOUT2D, "S", Tools::AssetRecord("Layout2D:Link" + std::to_string(k + 1)),
                                      {{"Offset", "Vector2", std::to_string(kStep) + ";0"}})};
      } else {
        Tools::SLayoutObject end = Object("End", {{"Size", "Vector2", "0.5;0.25"}});
        end.type = "UserObject";
        file.xmlObjects = {end};
      }
      chain.push_back(Register("Link" + std::to_string(k), file));
    }
    for (int k = length - 1; k >= 0; --k) {
      chain[k]->BeginLoad();
      chain[k]->EndLoad();
    }
    return chain.front();
  }
};

// Each level's copy is placed by the outermost build, which updates the tree
// once: the deepest object still lands where every level's offset puts it, and
// the bounds reach the top.
TEST_F(LayoutChains, TheDeepestObjectOfALongChainFollowsEveryLevel)
{
  constexpr int kLength = 200;
  CLayout2D* top = LoadChain(kLength)->GetLayout();
  IObject* object = top->FindObject("root/S");
  int depth = 0;
  while (auto* scene = dynamic_cast<CSceneObject*>(object)) {
    ASSERT_NE(scene->GetLayout(), nullptr) << "level " << depth;
    object = scene->GetLayout()->GetObject(0);
    ++depth;
  }
  ASSERT_EQ(depth, kLength - 1);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetName(), std::string("End"));
  EXPECT_NEAR(object->GetPosition().x, (kLength - 1) * kStep, 1e-4f);

  IObject* first = top->FindObject("root/S");
  EXPECT_NEAR(first->GetBounds().width, 0.5f, 1e-5f);
  EXPECT_NEAR(first->GetBounds().height, 0.25f, 1e-5f);
  // The root's box is the end object's, moved by the levels' offsets.
  top->GetRoot()->Update();
  EXPECT_NEAR(top->GetRoot()->GetBounds().width, 0.5f, 1e-5f);
  EXPECT_NEAR(top->GetRoot()->GetBounds().centerX, (kLength - 1) * kStep, 1e-4f);
}

} // namespace
