/*
 * Walks the linked lists that global constructors fill before main and checks names and order,
 * without registering anything itself. New entries go to the head, so a walk gives the reverse of
 * construction order. Renderer initialisers are the exception: they become visible after
 * StartEngine, and the test creates and destroys each renderer itself.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "ZarN/Animation/ZA_Animator.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/ZRenderer.h"
#include "ZarN/ZVertexConverters.h"

#include <string>
#include <vector>

// What global construction sets up before main: registrations observable in
// their lists, newest first.
namespace {

using Zarn::Render::CRenderer;

TEST(StartupObjects, TrackKindsAreRegisteredInTheirOrder)
{
  std::vector<std::string> newestFirst;
  for (Zarn::Animation::SAnimatorKind* kind = Zarn::Animation::FindAnimatorKind("Tracks"); kind; kind = kind->next)
    newestFirst.push_back(kind->name);
  EXPECT_EQ(newestFirst, (std::vector<std::string>{"Tracks", "Switch", "MixByValue", "MixByHand"}));
}

TEST(StartupObjects, ImageLoadersAreRegisteredAndTheConverterTableIsFilled)
{
  std::vector<std::string> newestFirst;
  for (Zarn::VideoMemory::CDataLoader* loader = Zarn::VideoMemory::GetFirstLoader(); loader; loader = loader->GetNext())
    newestFirst.push_back(loader->GetExtension());
  // Guards the iterator arithmetic below. Just the three oldest loaders are compared, so ones
  // registered later may precede them.
  ASSERT_GE(newestFirst.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(newestFirst.end() - 3, newestFirst.end()),
            (std::vector<std::string>{"MPT", "DCTZ", "BMP"}));
  EXPECT_NE(Zarn::Render::VertexConverters[2][2], nullptr);
}

class StartupRenderers : public RenderTest {};

TEST_F(StartupRenderers, InitialisersWaitForStartUpWithTheSkinnedOneFirst)
{
  EXPECT_EQ(Zarn::Render::GetRendererCount(), 0) << "the registry starts empty";
  StartEngine();
  std::vector<std::string> names;
  for (CRenderer::CInitBase* init = CRenderer::GetFirstInit(); init; init = init->next) {
    // Listing an initialiser does not create its renderer.
    EXPECT_EQ(init->renderer, nullptr);
    CRenderer* renderer = init->Create();
    names.push_back(renderer->GetName());
    // Pairs with Create, so that the registry count is back at zero at the end.
    init->Destroy(renderer);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"TextureOnlySkin", "TextureOnly"}));
  EXPECT_EQ(Zarn::Render::GetRendererCount(), 0);
}

} // namespace
