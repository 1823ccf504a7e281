/*
 * Checks when a combiner plate lays out the sprite it draws. Plate builds a node with one sprite,
 * Move shifts that sprite, and DrawnLeft reads where the plate would draw it. An ordinary place
 * keeps its first layout until ClearObjectMarks is called, while the drag node follows the sprite
 * each time. A sprite without a picture gets no quad at all.
 */
#include <memory>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovLoc27CombinerNode.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

class Loc27CombinerNodes : public KitchenNodeTest {
protected:
  // A plate of the combiner showing one pictured sprite of width 0.2 at x 0.2.
  std::unique_ptr<CLoc27CombinerNode> Plate(CApparatus* owner, bool dragNode, bool pictured = true)
  {
    auto node = std::make_unique<CLoc27CombinerNode>("Plate_1", owner, dragNode);
    node->m_bShown = node->m_bActive = true;
    sprite = Object<L::CSpriteObject>({}, {}, {0.2f, 0.1f}, {0.2f, 0.2f});
    if (pictured)
      sprite->SetImageSource(new WhitePicture(&texture));
    sprite->Update();
    node->GetItemData().ShowObject(sprite);
    // Record takes the front of the object list, so it may be used only after ShowObject has
    // filled it.
    Record(*node).visible = true;
    return node;
  }
  SItemObject& Record(CItemNode& node) { return *node.GetItemData().m_objects.front(); }
  void Move(float x)
  {
    // SetPosition is followed by Update, as in Plate, so the sprite itself is current and only the
    // node's kept layout can lag behind.
    sprite->SetPosition({x, 0.1f});
    sprite->Update();
  }
  // The left edge of the quad the plate draws the sprite with.
  float DrawnLeft(CLoc27CombinerNode& node)
  {
    const L::SSpriteQuad* quad = node.PlateQuad(Record(node));
    // -100 lies far from the positions used here, so a null quad fails the comparison instead of
    // crashing.
    return quad ? quad->positions[0].x : -100.0f;
  }

  // Never uploaded: the nodes only ask whether a sprite has a picture.
  Zarn::VideoMemory::CTexture texture;
  L::CSpriteObject* sprite = nullptr;
};

TEST_F(Loc27CombinerNodes, APlaceKeepsItsLayoutUntilTheMarkIsClearedTheDragNodeFollowsEveryFrame)
{
  Tools::ApparatusXml xml{{{"Name", "Combiner"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}});
  auto owner = Parse<NotingApparatus>(xml, 1);
  for (bool dragNode : {false, true}) {
    auto node = Plate(owner.get(), dragNode);
    ASSERT_EQ(node->GetItemData().m_objects.size(), 1u);
    Record(*node).placed = false;
    node->GetRenderFunction()->Render();
    EXPECT_TRUE(Record(*node).placed) << "drawing lays the sprite out; drag " << dragNode;
    // The left edge is the centre minus half the width of 0.2: x 0.2 gives 0.1, 0.5 gives 0.4 and
    // 0.7 gives 0.6.
    EXPECT_FLOAT_EQ(DrawnLeft(*node), 0.1f) << dragNode;
    Move(0.5f);
    EXPECT_FLOAT_EQ(DrawnLeft(*node), dragNode ? 0.4f : 0.1f) << "moved, mark kept; drag " << dragNode;
    node->ClearObjectMarks();
    EXPECT_FLOAT_EQ(DrawnLeft(*node), 0.4f) << "mark cleared; drag " << dragNode;
    Move(0.7f);
    EXPECT_FLOAT_EQ(DrawnLeft(*node), dragNode ? 0.6f : 0.4f) << "laid out again and kept; drag " << dragNode;
  }
}

TEST_F(Loc27CombinerNodes, ASpriteWithoutAPictureHasNoQuadAndStaysUnmarked)
{
  Tools::ApparatusXml xml{{{"Name", "Combiner"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}});
  auto owner = Parse<NotingApparatus>(xml, 1);
  for (bool dragNode : {false, true}) {
    auto node = Plate(owner.get(), dragNode, false);
    Record(*node).placed = false;
    node->GetRenderFunction()->Render();
    // The record stays unplaced after a draw.
    EXPECT_FALSE(Record(*node).placed) << dragNode;
    EXPECT_EQ(node->PlateQuad(Record(*node)), nullptr) << dragNode;
  }
}

} // namespace
