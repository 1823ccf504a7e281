#include "Framework/Layout/ulShaderHelper.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovLoc27CombinerNode.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A 64 x 64 headless screen and a combiner with a white plate picture at
// its middle, a quarter of the screen wide.
class Loc27Plates : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    screen.Start(TestDir(), *Ulmara::CResourceManager::GetInstance(), 64, 64);
    Tools::ApparatusXml xml{{{"Name", "Plates"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}});
    owner = Parse<NotingApparatus>(xml, 2);
    picture = Object<L::CSpriteObject>({}, {}, {0.0f, 0.0f}, {0.5f, 0.5f});
    picture->SetImageSource(new WhitePicture(screen.sprites.white.get()));
    picture->SetShaderHelperFactory(&helpers);
    picture->SetShader(Ulmara::CResourceManager::GetInstance()->FindResource(Ulmara::kSimpleShaderName));
    picture->Update();
  }
  void TearDown() override
  {
    owner.reset();
    screen.EndFrame();
    KitchenNodeTest::TearDown();
    HeadlessGameScreen::Reset();
  }
  // Whether the middle and the right of the screen are drawn white.
  std::pair<bool, bool> Drawn(CLoc27CombinerNode& node)
  {
    Zarn::Render::ClearRenderTarget();
    node.GetRenderFunction()->Render();
    auto white = [](int x) { return (HeadlessGameScreen::Pixel(x, 32) & 0xFFFFFF) == 0xFFFFFF; };
    return {white(32), white(52)};
  }

  HeadlessGameScreen screen;
  L::ShaderHelperFactory helpers;
  std::unique_ptr<NotingApparatus> owner;
  L::CSpriteObject* picture = nullptr;
};

TEST_F(Loc27Plates, APlateKeepsItsLaidOutPictureUntilItsMarkIsClearedTheDragNodeFollows)
{
  for (bool dragNode : {false, true}) {
    picture->SetPosition({0.0f, 0.0f});
    picture->Update();
    CLoc27CombinerNode node("Plate_1", owner.get(), dragNode);
    node.m_bShown = node.m_bActive = true;
    node.GetItemData().ShowObject(picture);
    ASSERT_EQ(Drawn(node), std::make_pair(true, false)) << dragNode;
    picture->SetPosition({0.6f, 0.0f});
    picture->Update();
    EXPECT_EQ(Drawn(node), dragNode ? std::make_pair(false, true) : std::make_pair(true, false)) << dragNode;
    node.ClearObjectMarks();
    EXPECT_EQ(Drawn(node), std::make_pair(false, true)) << dragNode;
  }
}

} // namespace
