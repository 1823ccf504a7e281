// A target keeping its frames redraws only the rows where a frame's draws
// differ from the frame before: every frame must come out exactly as one
// drawn whole on a target that keeps nothing.
#include "Tests/Platform/GfxTestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace GfxTest;

// A picture of the scene: a rectangle, textured or of a flat colour.
struct KeptItem {
  float x0, y0, x1, y1;
  uint32_t rgba;
  int texture; // -1: colour only
};

struct KeptFrame {
  uint32_t clear = kBlack;
  std::vector<KeptItem> items;
  // Run between the frame's draws (after the first `at` items), on both rigs.
  std::function<void(Rig&, const std::vector<std::shared_ptr<Texture>>&)> between;
  size_t at = 0;
  bool lines = false;
  float lighten = 0; // the last picture's, drawn by a program reading it from its constants
};

constexpr int kKeptWidth = 96, kKeptHeight = 80;

std::vector<uint32_t> KeptPattern(int width, int height, uint32_t seed)
{
  std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < texels.size(); ++i) {
    const uint32_t v = static_cast<uint32_t>(i) * 2654435761u + seed;
    texels[i] = Rgba(v & 255, (v >> 8) & 255, (v >> 16) & 255, (i % 5 == 0) ? 90 : 255);
  }
  return texels;
}

class KeptScene {
public:
  KeptScene(bool keep, unsigned threads, int width = kKeptWidth, int height = kKeptHeight) : rig(width, height, threads)
  {
    if (keep)
      rig.target->KeepFrames();
    rig.SetDepth({false, false, Comparison::Always});
    rig.SetBlend({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero});
    rig.SetSampler(Filter::Linear, AddressMode::Clamp, AddressMode::Clamp);
    textures.push_back(rig.MakeTexture(16, 16, KeptPattern(16, 16, 7)));
    textures.push_back(rig.MakeTexture(32, 8, KeptPattern(32, 8, 99)));
    std::vector<uint32_t> opaque = KeptPattern(16, 16, 3);
    for (uint32_t& t : opaque)
      t |= 0xFF000000u;
    textures.push_back(rig.MakeTexture(16, 16, opaque));
  }

  void Draw(const KeptFrame& frame)
  {
    rig.Clear(frame.clear);
    for (size_t i = 0; i <= frame.items.size(); ++i) {
      if (frame.between && i == frame.at)
        frame.between(rig, textures);
      if (i == frame.items.size())
        break;
      const KeptItem& item = frame.items[i];
      if (i + 1 == frame.items.size() && item.texture >= 0) {
        rig.UsePrograms("SimpleGeometry_Tex_VS", "LightenShader_PS");
        rig.SetAlphaReference(frame.lighten);
        rig.SetTexture(textures[static_cast<size_t>(item.texture)]);
      } else if (item.texture >= 0) {
        rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
        rig.SetTexture(textures[static_cast<size_t>(item.texture)]);
      } else {
        rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
      }
      rig.DrawRect(item.x0, item.y0, item.x1, item.y1, item.rgba);
    }
    if (frame.lines) {
      rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
      rig.Draw(Topology::LineList, {{3, 70, 0, 255, 255, 0, 255, 0, 0}, {90, 75, 0, 255, 255, 0, 255, 0, 0}});
    }
    rig.context.FinishFrame(*rig.target);
  }

  Rig rig;
  std::vector<std::shared_ptr<Texture>> textures;
};

// A crowd of small squares at places drawn from seed, each moved right by
// walk(its index).
KeptFrame Crowd(uint32_t seed, size_t count, const std::function<float(size_t)>& walk)
{
  KeptFrame scene;
  for (size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float x = static_cast<float>((seed >> 8) % 92) + walk(i);
    seed = seed * 1664525u + 1013904223u;
    const float y = static_cast<float>((seed >> 8) % 76);
    scene.items.push_back({x, y, x + 4, y + 4, Rgba(40 + i % 200, 90, 200, 180), -1});
  }
  return scene;
}

// Draws a frame on both scenes, which must come out alike; gives the draws
// the kept one held back for it.
size_t DrawBoth(KeptScene& kept, KeptScene& whole, const KeptFrame& frame)
{
  const size_t before = kept.rig.context.DrawsHeldBack();
  kept.Draw(frame);
  whole.Draw(frame);
  EXPECT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
  return kept.rig.context.DrawsHeldBack() - before;
}

// A kitchen of sorts: a backdrop, pictures at fractional places and scales
// (magnified and minified), an opaque one texel for pixel, translucent
// colour, and a "guest" that moves from frame to frame across the edges of
// some of them.
std::vector<KeptItem> KeptBase(float guestY)
{
  return {{0, 0, 96, 80, Rgba(40, 90, 120, 255), -1},      {2.5f, 3.25f, 40.5f, 30, kWhite, 0},
          {40.25f, 28, 50.75f, 38.5f, kWhite, 0},          {48, 60, 64, 76, kWhite, 2},
          {30, guestY, 46, guestY + 14, kWhite, 1},        {50.75f, 10, 90, 22.5f, Rgba(200, 180, 40, 140), -1},
          {10, 44, 80.5f, 60, Rgba(255, 255, 255, 200), 1}, {60, 62, 94, 78, kWhite, 0}};
}

struct KeptCase {
  std::string name;
  KeptFrame frame;
  bool partly; // redraws some rows, not all, nor none
};

std::vector<KeptCase> KeptCases()
{
  std::vector<KeptCase> cases;
  auto add = [&](std::string name, KeptFrame frame, bool partly) {
    cases.push_back({std::move(name), std::move(frame), partly});
  };
  KeptFrame base;
  base.items = KeptBase(20);
  add("first", base, false);
  add("unchanged", base, false);
  KeptFrame moved;
  moved.items = KeptBase(23.5f);
  add("guest moved", moved, true);
  KeptFrame inserted = moved;
  inserted.items.insert(inserted.items.begin() + 4, {20, 50, 36, 66, Rgba(255, 0, 0, 128), -1});
  inserted.items.push_back({56.5f, 57, 70, 70.25f, Rgba(0, 255, 0, 160), -1});
  add("draw inserted", inserted, true);
  add("draw removed", moved, true);
  KeptFrame reordered = moved;
  std::swap(reordered.items[5], reordered.items[6]);
  add("draws swapped", reordered, true);
  add("swapped back", moved, true);
  // A texture the frame draws changes between frames.
  KeptFrame updated = moved;
  updated.between = [](Rig& rig, const std::vector<std::shared_ptr<Texture>>& textures) {
    const std::vector<uint32_t> texels = KeptPattern(32, 8, 5);
    rig.context.UpdateSubresource(*textures[1], 0, nullptr, texels.data(), 32 * 4);
  };
  add("texture updated", updated, true);
  // And again while draws that read it are held back.
  KeptFrame midUpdate = moved;
  midUpdate.at = 5;
  midUpdate.between = [](Rig& rig, const std::vector<std::shared_ptr<Texture>>& textures) {
    const std::vector<uint32_t> texels = KeptPattern(32, 8, 11);
    rig.context.UpdateSubresource(*textures[1], 0, nullptr, texels.data(), 32 * 4);
  };
  add("texture updated within the frame", midUpdate, false);
  add("after the update", moved, false);
  // The frame so far copied out and drawn back (a screen capture).
  KeptFrame captured = moved;
  captured.at = 6;
  captured.between = [](Rig& rig, const std::vector<std::shared_ptr<Texture>>& textures) {
    const Rect box{0, 0, 16, 16};
    rig.context.CopySubresourceRegion(*textures[0], 0, 0, 0, *rig.target, 0, &box);
  };
  add("target read within the frame", captured, false);
  add("after the capture", moved, false);
  // The frame so far drawn into a texture by a draw of its own (a screen
  // capture through the rasterizer), which the frame then shows.
  KeptFrame drawnOut = moved;
  drawnOut.clear = Rgba(30, 0, 0, 255); // all of it drawn again, draw by draw
  drawnOut.at = 7;
  drawnOut.between = [](Rig& rig, const std::vector<std::shared_ptr<Texture>>&) {
    TextureDesc desc;
    desc.width = 16;
    desc.height = 16;
    desc.bindFlags = BindRenderTarget | BindShaderResource;
    const std::shared_ptr<Texture> capture = rig.device.CreateTexture(desc, nullptr);
    rig.context.SetRenderTarget(capture, nullptr);
    rig.context.SetViewport({0, 0, 16, 16, 0, 1});
    rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
    rig.SetTexture(rig.target);
    // Three triangles, unlike the frame's own draws of two.
    rig.Draw(Topology::TriangleList, {{0, 0, 0, 255, 255, 255, 255, 0, 0},
                                      {96, 0, 0, 255, 255, 255, 255, 1, 0},
                                      {0, 80, 0, 255, 255, 255, 255, 0, 1},
                                      {96, 0, 0, 255, 255, 255, 255, 1, 0},
                                      {96, 80, 0, 255, 255, 255, 255, 1, 1},
                                      {0, 80, 0, 255, 255, 255, 255, 0, 1},
                                      {0, 0, 0, 255, 255, 255, 255, 0, 0},
                                      {1, 0, 0, 255, 255, 255, 255, 0, 0},
                                      {0, 1, 0, 255, 255, 255, 255, 0, 0}});
    rig.context.SetRenderTarget(rig.target, rig.depth);
    rig.context.SetViewport({0, 0, kKeptWidth, kKeptHeight, 0, 1});
    rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
    rig.SetTexture(capture);
    rig.DrawRect(70, 2, 86, 18, kWhite);
  };
  add("target drawn into a texture within the frame", drawnOut, false);
  add("after the drawn capture", moved, false);
  KeptFrame cleared = moved;
  cleared.clear = Rgba(0, 0, 80, 255);
  add("clear colour changed", cleared, false);
  KeptFrame lines = cleared;
  lines.lines = true;
  add("lines drawn", lines, false);
  add("after the lines", cleared, false);
  // The target changed from elsewhere between frames.
  KeptFrame written = cleared;
  written.at = 0;
  written.between = [](Rig& rig, const std::vector<std::shared_ptr<Texture>>&) {
    const std::vector<uint32_t> texels(static_cast<size_t>(kKeptWidth) * 8, Rgba(1, 2, 3, 255));
    const Rect box{0, 30, kKeptWidth, 38};
    rig.context.UpdateSubresource(*rig.target, 0, &box, texels.data(), kKeptWidth * 4);
  };
  add("target written within the frame", written, false);
  add("after the write", cleared, false);
  KeptFrame still = cleared;
  still.items[1].x0 += 0.25f;
  add("picture nudged", still, true);
  // Only a program's constant changes.
  KeptFrame lightened = still;
  lightened.lighten = 0.5f;
  add("picture lightened", lightened, true);
  add("lightened again", lightened, false);
  KeptFrame farOff = lightened;
  farOff.items.insert(farOff.items.begin() + 2, {3e9f, -4e9f, 3e9f + 20, -4e9f + 20, kWhite, -1});
  add("picture far off the target", farOff, false);
  return cases;
}

TEST(GfxKeptFrames, EveryFrameComesOutAsDrawnWholeWhileOnlyChangedRowsAreDrawn)
{
  for (const unsigned threads : {1u, 3u}) {
    KeptScene kept(true, threads), whole(false, threads);
    for (const KeptCase& c : KeptCases()) {
      SCOPED_TRACE(c.name + ", threads " + std::to_string(threads));
      kept.Draw(c.frame);
      whole.Draw(c.frame);
      ASSERT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
      const int rows = kept.rig.context.RowsRedrawn();
      if (c.name == "unchanged") {
        EXPECT_EQ(rows, 0);
      }
      if (c.partly) {
        EXPECT_GT(rows, 0);
        EXPECT_LT(rows, kKeptHeight);
      }
    }
  }
}

// The items' pulse changes the constants of one picture every frame; the
// draws before it, whose programs read no constants, still find the pulse
// of the frame before bound and are not drawn again for it.
TEST(GfxKeptFrames, ConstantsADrawsProgramDoesNotReadLeaveItKept)
{
  KeptScene kept(true, 1), whole(false, 1);
  KeptFrame frame;
  frame.items = KeptBase(20);
  // The pulsing picture last, over the bottom rows only: the bands of 16
  // rows from the one holding the row above it.
  const int pulseRows = kKeptHeight - (static_cast<int>(frame.items.back().y0) - 1) / 16 * 16;
  for (const float pulse : {0.2f, 0.4f, 0.6f, 0.8f}) {
    SCOPED_TRACE(pulse);
    frame.lighten = pulse;
    kept.Draw(frame);
    whole.Draw(frame);
    ASSERT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
    if (pulse > 0.3f) {
      EXPECT_LE(kept.rig.context.RowsRedrawn(), pulseRows);
    }
  }
}

// Frames where everything moves cost more kept than drawn whole, so they
// are drawn whole for a while; once the scene settles, keeping resumes, and
// every frame meanwhile comes out as drawn whole.
TEST(GfxKeptFrames, KeepingResumesAfterFramesWhereItDidNotPay)
{
  KeptScene kept(true, 1), whole(false, 1);
  auto grid = [](float shift) {
    KeptFrame frame;
    for (int y = 0; y < kKeptHeight; y += 8)
      for (int x = 0; x < kKeptWidth - 8; x += 8)
        frame.items.push_back({x + shift, static_cast<float>(y), x + shift + 6, y + 6.0f, Rgba(200, 100, 50, 200), -1});
    return frame;
  };
  for (int n = 0; n < 40; ++n) {
    SCOPED_TRACE(n);
    const KeptFrame frame = grid(n < 10 ? static_cast<float>(n % 4) : 0.0f);
    kept.Draw(frame);
    whole.Draw(frame);
    ASSERT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
  }
  EXPECT_EQ(kept.rig.context.RowsRedrawn(), 0);
}

// Many small draws with a few moving among them: the changed ranges meet so
// many draws that keeping costs well over drawing whole, so from the first
// frame compared the frames are drawn whole without holding their draws
// back, with the same pixels; once the movers stop, keeping resumes.
TEST(GfxKeptFrames, FramesWhereKeepingClearlyCostsMoreAreDrawnWholeFromTheFirstComparison)
{
  KeptScene kept(true, 1), whole(false, 1);
  auto crowd = [](int frame) {
    KeptFrame scene;
    uint32_t seed = 17;
    for (int i = 0; i < 400; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The movers in the left third only: a part of the frame changes.
      const bool mover = i % 20 == 0;
      const float x = mover ? static_cast<float>((seed >> 8) % 24) : static_cast<float>((seed >> 8) % 92);
      seed = seed * 1664525u + 1013904223u;
      const float y = static_cast<float>((seed >> 8) % 76);
      const float walk = mover && frame < 10 ? static_cast<float>(frame % 3) : 0.0f;
      scene.items.push_back({x + walk, y, x + walk + 4, y + 4, Rgba(40 + i % 200, 90, 200, 180), -1});
    }
    return scene;
  };
  for (int n = 0; n < 80; ++n) {
    SCOPED_TRACE(n);
    const KeptFrame frame = crowd(n);
    kept.Draw(frame);
    whole.Draw(frame);
    ASSERT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
    if (n == 1) {
      EXPECT_TRUE(kept.rig.context.LastFrameCompared());
    }
    if (n == 2) {
      EXPECT_FALSE(kept.rig.context.LastFrameCompared());
      EXPECT_EQ(kept.rig.context.RowsRedrawn(), kKeptHeight);
    }
  }
  EXPECT_TRUE(kept.rig.context.LastFrameCompared());
  EXPECT_EQ(kept.rig.context.RowsRedrawn(), 0);
}

// Many small draws with movers spread among them: the first draws of the
// first frame compared already show that keeping it clearly will not pay,
// so it draws what it held back and the rest as it comes, without holding
// them back. The pictures after the crowd (textured, a program's constant,
// the target read between them) come out as drawn whole.
TEST(GfxKeptFrames, AFrameWhoseFirstDrawsShowKeepingWillNotPayDrawsTheRestStraightOn)
{
  constexpr size_t kCrowd = 400;
  KeptScene kept(true, 1), whole(false, 1);
  auto scene = [](int frame) {
    KeptFrame scene = Crowd(41, kCrowd, [&](size_t i) { return i % 20 == 3 ? static_cast<float>(frame % 3) : 0.0f; });
    for (const KeptItem& item : KeptBase(20.0f + static_cast<float>(frame)))
      scene.items.push_back(item);
    scene.lighten = 0.1f * static_cast<float>(frame % 4);
    scene.at = kCrowd + 3;
    scene.between = [](Rig& rig, const std::vector<std::shared_ptr<Texture>>& textures) {
      const Rect box{8, 8, 24, 24};
      rig.context.CopySubresourceRegion(*textures[0], 0, 0, 0, *rig.target, 0, &box);
    };
    return scene;
  };
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const size_t held = DrawBoth(kept, whole, scene(n));
    ASSERT_FALSE(HasFailure());
    if (n == 1) {
      EXPECT_TRUE(kept.rig.context.LastFrameCompared());
      EXPECT_LT(held, kCrowd / 2);
    }
    if (n > 1) {
      EXPECT_EQ(held, 0u);
      EXPECT_EQ(kept.rig.context.RowsRedrawn(), kKeptHeight);
    }
  }
}

// Many small draws all moving (a scroll): the first frame compared is drawn
// whole from its first draws on, as the comparison would draw it, without
// holding the rest back, and a rest begins; once the scene settles, keeping
// resumes. Every frame comes out as drawn whole.
TEST(GfxKeptFrames, AFrameChangingAllOverDrawsTheRestStraightOnFromItsFirstDraws)
{
  constexpr size_t kCrowd = 400;
  constexpr int kSettled = 12;
  KeptScene kept(true, 1), whole(false, 1);
  auto crowd = [](int frame) {
    return Crowd(53, kCrowd, [&](size_t) { return frame < kSettled ? static_cast<float>(frame % 3) : 0.0f; });
  };
  for (int n = 0; n < kSettled + 24; ++n) {
    SCOPED_TRACE(n);
    const size_t held = DrawBoth(kept, whole, crowd(n));
    ASSERT_FALSE(HasFailure());
    if (n == 1) { // compared, drawn whole
      EXPECT_TRUE(kept.rig.context.LastFrameCompared());
      EXPECT_LT(held, kCrowd / 8);
      EXPECT_EQ(kept.rig.context.RowsRedrawn(), kKeptHeight);
    }
    if (n == 2) {
      EXPECT_EQ(held, 0u);
      EXPECT_FALSE(kept.rig.context.LastFrameCompared());
    }
  }
  EXPECT_TRUE(kept.rig.context.LastFrameCompared());
  EXPECT_EQ(kept.rig.context.RowsRedrawn(), 0);
}

// Many small draws of which a good share moves every frame: keeping never
// pays, so besides the frame first kept only the first few draws of the
// first frame compared are ever held back. Every frame comes out as drawn
// whole.
TEST(GfxKeptFrames, ManySmallDrawsWithManyMovingHoldBackOnlyAFewDrawsOnce)
{
  constexpr size_t kCrowd = 400;
  for (const size_t share : {2, 5, 10}) {
    SCOPED_TRACE(share);
    KeptScene kept(true, 1), whole(false, 1);
    size_t held = 0;
    for (int n = 0; n < 40; ++n) {
      SCOPED_TRACE(n);
      const size_t frameHeld = DrawBoth(kept, whole, Crowd(61, kCrowd, [&](size_t i) {
        return i % share == 0 ? static_cast<float>(n % 3) : 0.0f;
      }));
      ASSERT_FALSE(HasFailure());
      held += n > 0 ? frameHeld : 0;
    }
    EXPECT_LT(held, kCrowd / 4);
  }
}

// Many pictures piled several deep, one in fifty moving (guests among the
// tables): the changed ranges meet over half of them, but those are drawn
// within the ranges only, so keeping pays and every frame is kept, drawing
// only the changed ranges' rows, with the pixels of drawing whole.
TEST(GfxKeptFrames, PicturesPiledDeepWithAFewMovingAreKeptAndDrawnOnlyWhereTheyChange)
{
  constexpr int kWidth = 320, kHeight = 180, kSize = 24, kPictures = 625;
  KeptScene kept(true, 1, kWidth, kHeight), whole(false, 1, kWidth, kHeight);
  auto pile = [&](int frame) {
    KeptFrame scene;
    uint32_t seed = 4711;
    for (int i = 0; i < kPictures; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float walk = i % 50 == 0 ? static_cast<float>(frame % kSize) : 0.0f;
      const float x = static_cast<float>((seed >> 8) % (kWidth - 2 * kSize)) + walk;
      seed = seed * 1664525u + 1013904223u;
      const float y = static_cast<float>((seed >> 8) % (kHeight - kSize));
      scene.items.push_back({x, y, x + kSize, y + kSize, kWhite, 0});
    }
    scene.items.push_back({0, 0, 0, 0, kWhite, -1}); // the last reads no texture
    return scene;
  };
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    const size_t held = DrawBoth(kept, whole, pile(n));
    ASSERT_FALSE(HasFailure());
    if (n > 0) {
      EXPECT_TRUE(kept.rig.context.LastFrameCompared());
      EXPECT_EQ(held, static_cast<size_t>(kPictures + 1));
      EXPECT_GT(kept.rig.context.RowsRedrawn(), 0);
      EXPECT_LT(kept.rig.context.RowsRedrawn(), kHeight);
    }
  }
}

// Many small draws with movers among them that do not stop: once a rest
// ends with the same draws still changing at the same draw count, the
// frames are drawn whole without holding a draw back or comparing one until
// the scene moves (the movers stop, or the draw count moves); then keeping
// resumes, the first frame kept taking over the slots of the last one kept
// before for its draws equal to those. Every frame comes out as drawn whole.
TEST(GfxKeptFrames, KeepingThatStillWouldNotPayAfterARestStopsUntilTheSceneMoves)
{
  constexpr int kBusy = 400, kMoveAt = 200;
  for (const int after : {kBusy, kBusy / 2}) {
    SCOPED_TRACE(after == kBusy ? "the movers stop" : "the draw count moves");
    KeptScene kept(true, 1), whole(false, 1);
    auto crowd = [&](int frame) {
      KeptFrame scene;
      uint32_t seed = 31;
      const bool moved = frame >= kMoveAt;
      for (int i = 0; i < (moved ? after : kBusy); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const bool mover = i % 20 == 0 && !moved;
        const float x = static_cast<float>((seed >> 8) % 92);
        seed = seed * 1664525u + 1013904223u;
        const float y = static_cast<float>((seed >> 8) % 76);
        const float walk = mover ? static_cast<float>(frame % 3) : 0.0f;
        scene.items.push_back({x + walk, y, x + walk + 4, y + 4, Rgba(40 + i % 200, 90, 200, 180), -1});
      }
      return scene;
    };
    size_t heldBack = 0, compared = 0;
    bool resumed = false;
    for (int n = 0; n < kMoveAt + 20; ++n) {
      SCOPED_TRACE(n);
      kept.Draw(crowd(n));
      whole.Draw(crowd(n));
      ASSERT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
      if (n == 70) { // past the first rest
        heldBack = kept.rig.context.DrawsHeldBack();
        compared = kept.rig.context.DrawsCompared();
        EXPECT_GT(heldBack, static_cast<size_t>(kBusy));
        EXPECT_GT(compared, 0u);
      }
      if (n > 70 && n < kMoveAt) {
        EXPECT_EQ(kept.rig.context.DrawsHeldBack(), heldBack);
        EXPECT_EQ(kept.rig.context.DrawsCompared(), compared);
        EXPECT_FALSE(kept.rig.context.LastFrameCompared());
      }
      if (n >= kMoveAt && !resumed && kept.rig.context.DrawsHeldBack() > heldBack) {
        resumed = true; // copies the movers at most
        EXPECT_LE(kept.rig.context.DrawsCopied(), static_cast<size_t>(kBusy / 20));
      }
    }
    EXPECT_TRUE(resumed);
    // Kept again once a rest has watched the scene move, then compared.
    EXPECT_GT(kept.rig.context.DrawsHeldBack(), heldBack);
    EXPECT_TRUE(kept.rig.context.LastFrameCompared());
    EXPECT_EQ(kept.rig.context.RowsRedrawn(), 0);
  }
}

// The frame after a rest holds its draws back again, taking over the slots
// of the last frame kept before the rest for the draws equal to its own:
// only the movers that stopped since and the pictures whose texture changed
// during the rest are copied, and every frame comes out as drawn whole.
TEST(GfxKeptFrames, TheFrameAfterARestCopiesOnlyTheDrawsChangedSinceTheLastFrameKept)
{
  KeptScene kept(true, 1), whole(false, 1);
  constexpr int kCrowd = 400, kMovers = kCrowd / 20, kPictures = 3;
  auto crowd = [&](int frame) {
    KeptFrame scene;
    uint32_t seed = 23;
    for (int i = 0; i < kCrowd; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const bool mover = i % 20 == 0;
      const float x = static_cast<float>((seed >> 8) % 92);
      seed = seed * 1664525u + 1013904223u;
      const float y = static_cast<float>((seed >> 8) % 76);
      const float walk = mover && frame < 10 ? static_cast<float>(1 + frame % 3) : 0.0f;
      scene.items.push_back({x + walk, y, x + walk + 4, y + 4, Rgba(40 + i % 200, 90, 200, 180), -1});
    }
    for (int i = 0; i < kPictures; ++i)
      scene.items.push_back({10.0f + 25 * i, 30, 30.0f + 25 * i, 50, kWhite, i == 1 ? 1 : 0});
    scene.items.push_back({60, 60, 70, 70, kWhite, -1}); // the last draw reads no texture
    if (frame == 30) { // within the rest, on both targets
      scene.between = [](Rig& rig, const std::vector<std::shared_ptr<Texture>>& textures) {
        const std::vector<uint32_t> texels = KeptPattern(16, 16, 1234);
        const Rect box{0, 0, 16, 16};
        rig.context.UpdateSubresource(*textures[0], 0, &box, texels.data(), 16 * 4);
      };
    }
    return scene;
  };
  int after = -1;
  for (int n = 0; n < 90; ++n) {
    SCOPED_TRACE(n);
    kept.Draw(crowd(n));
    whole.Draw(crowd(n));
    ASSERT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
    if (n == 0) {
      EXPECT_EQ(kept.rig.context.DrawsCopied(), static_cast<size_t>(kCrowd + kPictures + 1));
    }
    if (n == 1) { // the movers only, of the draws held back before keeping is found not to pay
      const size_t held = kept.rig.context.DrawsHeldBack() - (kCrowd + kPictures + 1);
      EXPECT_EQ(kept.rig.context.DrawsCopied(), std::min<size_t>(kMovers, (held + 19) / 20));
    }
    if (n == 2) {
      EXPECT_FALSE(kept.rig.context.LastFrameCompared());
    }
    if (n > 2 && after < 0 && kept.rig.context.DrawsCopied() > 0) {
      after = n;
      // The movers, back at rest, and the two pictures of the texture changed.
      EXPECT_EQ(kept.rig.context.DrawsCopied(), static_cast<size_t>(kMovers + 2));
      EXPECT_FALSE(kept.rig.context.LastFrameCompared());
    }
    if (after >= 0 && n == after + 1) {
      EXPECT_TRUE(kept.rig.context.LastFrameCompared());
      EXPECT_EQ(kept.rig.context.DrawsCopied(), 0u);
      EXPECT_EQ(kept.rig.context.RowsRedrawn(), 0);
    }
  }
  EXPECT_GT(after, 30);
}

// A kept target that is presented without being cleared again shows what
// it showed; one whose frame is never finished still shows it when read.
TEST(GfxKeptFrames, AFrameHeldBackIsDrawnWhenTheTargetIsRead)
{
  KeptScene kept(true, 1), whole(false, 1);
  KeptFrame frame;
  frame.items = KeptBase(20);
  kept.rig.Clear(kBlack);
  kept.rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  kept.rig.DrawRect(4, 4, 30, 30, Rgba(255, 0, 0, 255));
  whole.rig.Clear(kBlack);
  whole.rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  whole.rig.DrawRect(4, 4, 30, 30, Rgba(255, 0, 0, 255));
  // Read through a copy, as a screenshot is taken.
  TextureDesc desc;
  desc.width = kKeptWidth;
  desc.height = kKeptHeight;
  auto copy = kept.rig.device.CreateTexture(desc, nullptr);
  kept.rig.context.CopyResource(*copy, *kept.rig.target);
  EXPECT_EQ(static_cast<const Texture&>(*copy).Texels()[10 * kKeptWidth + 10], Rgba(255, 0, 0, 255));
  kept.rig.context.FinishFrame(*kept.rig.target);
  EXPECT_EQ(kept.rig.Pixels(), whole.rig.Pixels());
}

} // namespace
