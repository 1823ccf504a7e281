/*
 * Runs generated texture animation descriptors through the resource manager and checks the parsed
 * parameters, the frame table, the dependencies, playback and texture coordinates. TaxFile and
 * Frames build the XML, and the fixture's Load writes it to disk, registers it and loads it. The
 * tests then read the loaded CTexAnim, or copy it when they need to move its position. All
 * animations and textures of one test live in the same manager, so their names have to differ.
 */
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tests/Framework/SpineTestSupport.h"

#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Tests/Common/HeadlessDevice.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using Ulmara::CResourceTexAnim;
using Ulmara::CResourceTexture;
using Ulmara::CTexAnim;
using Ulmara::STexAnimFrame;

// A ".tax" file of frameCount frames, frame i showing "Texture:Ti", plus the
// descriptor entries that register those textures.
std::string TaxFile(const std::string& params, const std::string& frames, int textures)
{
  // These entries only make the names findable. No picture has to exist on disk until a test loads
  // the texture itself.
  std::string resources = "<Resources>";
  for (int i = 0; i < textures; ++i)
    resources += "<Texture Name='Texture:T" + std::to_string(i) + "' FileName='T" + std::to_string(i) +
                 "' Format='Bmp'/>";
  resources += "</Resources>";
  return "<TexAnim><Version>1</Version>" + resources + "<Params>" + params + "</Params><Frames>" + frames +
         "</Frames></TexAnim>";
}

// Frame i names Texture:Ti, so count must not exceed the textures given to TaxFile if every frame
// is to resolve. A name that is not registered leaves the frame's texture null.
std::string Frames(int count)
{
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "<Frame><Resource Type='Texture'>Texture:T" + std::to_string(i) + "</Resource></Frame>";
  return text;
}

class TexAnims : public ResourceTest {
protected:
  void SetUp() override
  {
    ResourceTest::SetUp();
    // Both loaders are needed before Load runs, because a descriptor holds Texture entries beside
    // its own frames.
    manager->AddLoader(new CResourceTexAnim::CLoader());
    manager->AddLoader(new CResourceTexture::CLoader(kGroup));
  }
  void TearDown() override
  {
    ResourceTest::TearDown();
  }

  // Registers the animation through a descriptor list and loads it.
  CResourceTexAnim* Load(const std::string& tax, const std::string& name = "Anim")
  {
    Write(name + ".tax", tax); // entries outside a Directory name their files directly
    Write(name + ".res", "<R><TexAnim Name='TexAnim:" + name + "' FileName='" + name + "'/></R>");
    manager->AddResourceList((name + ".res").c_str(), nullptr);
    // The result is used unchecked, so the list written above has to register exactly this name.
    auto* anim = static_cast<CResourceTexAnim*>(manager->FindResource(("TexAnim:" + name).c_str()));
    // Both halves of the load run back to back, so the animation is complete when it is returned.
    anim->BeginLoad();
    anim->EndLoad();
    return anim;
  }
  // Finds the frame by its picture: the texture GetFrame reports is compared by pointer with
  // Texture:T0 to Texture:T9. That works only if each frame has its own registered texture. A null
  // or other texture gives -1. The position is set on a copy, so the loaded animation stays as it
  // was.
  int FrameAt(const CTexAnim& anim, float position)
  {
    CTexAnim copy(anim);
    copy.position = position;
    STexAnimFrame frame;
    copy.GetFrame(frame);
    for (int i = 0; i < 10; ++i)
      if (frame.texture && frame.texture == manager->FindResource(("Texture:T" + std::to_string(i)).c_str()))
        return i;
    return -1;
  }

  static constexpr int kGroup = 5;
  HeadlessDevice m_device;
};

TEST_F(TexAnims, ParamsGiveRateSpeedKindAndLoop)
{
  struct SCase {
    const char* params;
    int kind;
    float duration, frameRate, speed;
    bool loop;
  };
  int case_ = 0;
  // The rate is FrameCount / Duration and the speed 1 / Duration: 10 frames in 2 seconds give 5
  // and 0.5, 4 frames in 0.5 seconds give 8 and 2. A missing Duration counts as 1 second and a
  // missing Type as kind 1, the same as Flip. Loop is case-sensitive: "True" sets it, "true" does
  // not.
  for (const SCase& c : {SCase{"<FrameCount>10</FrameCount><Duration>2</Duration><Type>UV</Type><Loop>True</Loop>",
                               0, 2.0f, 5.0f, 0.5f, true},
                         SCase{"<FrameCount>10</FrameCount><Type>Flip</Type><Loop>true</Loop>", 1, 1.0f, 10.0f, 1.0f,
                               false},
                         SCase{"<FrameCount>4</FrameCount><Duration>0.5</Duration>", 1, 0.5f, 8.0f, 2.0f, false}}) {
    const CTexAnim* anim = Load(TaxFile(c.params, Frames(2), 2), "Anim" + std::to_string(case_++))->GetTexAnim();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->kind, c.kind) << c.params;
    EXPECT_FLOAT_EQ(anim->duration, c.duration) << c.params;
    EXPECT_FLOAT_EQ(anim->frameRate, c.frameRate) << c.params;
    EXPECT_FLOAT_EQ(anim->speed, c.speed) << c.params;
    EXPECT_EQ(anim->loop, c.loop) << c.params;
    EXPECT_FALSE(anim->playing);
  }
}

TEST_F(TexAnims, AnAbsurdFrameCountIsRefused)
{
  // Its frame table alone would have taken gigabytes.
  for (const char* count : {"999999999", "99999999999999999999", "65537"}) {
    // The second count does not fit even a 64-bit integer, and 65537 is one above the largest
    // accepted. A refused count still leaves an animation object, with no frames in it.
    const CTexAnim* anim =
        Load(TaxFile(std::string("<FrameCount>") + count + "</FrameCount>", Frames(2), 2), std::string("Big") + count)
            ->GetTexAnim();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->frameCount, 0) << count;
    EXPECT_TRUE(anim->frames.empty()) << count;
  }
  // The limit itself is accepted, and frameCount keeps the stated number although only two Frame
  // elements follow.
  EXPECT_EQ(Load(TaxFile("<FrameCount>65536</FrameCount>", Frames(2), 2), "Largest")->GetTexAnim()->frameCount, 65536);
}

TEST_F(TexAnims, DependenciesAreTheFrameTexturesAndFramesPickTheLastKnownTexture)
{
  const std::string frames = "<Frame><Resource Type='Texture'>Texture:T0</Resource>"
                             "<Resource Type='Texture'>Texture:T1</Resource></Frame>"
                             "<Frame><Resource Type='Texture'>Texture:Nowhere</Resource></Frame>"
                             "<Frame><Resource Type='Sound'>Texture:T1</Resource>"
                             "<Resource Type='Texture'>Texture:T2</Resource>"
                             "<Resource Type='Texture'>Texture:Missing</Resource></Frame>"
                             "<Frame><Resource Type='Texture'>Texture:T0</Resource></Frame>";
  CResourceTexAnim* resource = Load(TaxFile("<FrameCount>3</FrameCount>", frames, 3));
  EXPECT_TRUE(resource->HasDependencies());
  // T0 and T1 come from the first frame and T2 from the third. T0 counts although T1 replaces it
  // as the picture shown, while unregistered names add nothing.
  EXPECT_EQ(resource->m_dependencies.size(), 3u);
  const CTexAnim& anim = *resource->GetTexAnim();
  ASSERT_EQ(anim.frames.size(), 3u); // the fourth frame is beyond the count
  EXPECT_EQ(anim.frames[0].texture, manager->FindResource("Texture:T1"));
  EXPECT_EQ(anim.frames[1].texture, nullptr);
  EXPECT_EQ(anim.frames[2].texture, manager->FindResource("Texture:T2"));
  // For three frames this is 36 + 60 = 96 bytes.
  EXPECT_EQ(resource->GetMemorySize(), 36u + 20u * 3u);
  resource->Unload();
  EXPECT_EQ(resource->GetMemorySize(), 0u);
}

TEST_F(TexAnims, FrameShownForAPositionAndForElapsedTime)
{
  const CTexAnim& loaded = *Load(TaxFile("<FrameCount>10</FrameCount><Duration>2</Duration>", Frames(10), 10))
                                ->GetTexAnim();
  // The index is position times frame count, cut to a whole number and held within 0 to 9. So 0.35
  // gives 3.5 and frame 3, while 1.0 would give 10 and is held at 9.
  EXPECT_EQ(FrameAt(loaded, 0.0f), 0);
  EXPECT_EQ(FrameAt(loaded, 0.35f), 3);
  EXPECT_EQ(FrameAt(loaded, 0.999f), 9);
  EXPECT_EQ(FrameAt(loaded, 1.0f), 9);
  EXPECT_EQ(FrameAt(loaded, -0.5f), 0);

  CTexAnim anim(loaded);
  anim.PlayForward();
  anim.Advance(1.3f); // 0.5 per second
  EXPECT_FLOAT_EQ(anim.position, 0.65f);
  EXPECT_EQ(anim.GetFrameIndex(), 6);
  // 0.65 + 0.5 passes 1, so playback ends on the last frame.
  anim.Advance(1.0f); // past the end without looping: stops there
  EXPECT_FALSE(anim.playing);
  EXPECT_EQ(anim.GetFrameIndex(), 9);

  CTexAnim looping(loaded);
  looping.loop = true;
  looping.PlayForward();
  // 2.5 seconds at 0.5 per second make 1.25, which wraps to 0.25.
  looping.Advance(2.5f);
  EXPECT_TRUE(looping.playing);
  EXPECT_FLOAT_EQ(looping.position, 0.25f);

  // Backward from a stop starts at the end; on a playing one it only turns.
  CTexAnim back(loaded);
  back.PlayBackward();
  EXPECT_FLOAT_EQ(back.position, 1.0f);
  // The position falls from 1.0 to 0.75, and 7.5 is cut to frame 7. Turning forward afterwards
  // keeps 0.75 because the animation is still playing.
  back.Advance(0.5f);
  EXPECT_EQ(back.GetFrameIndex(), 7);
  back.PlayForward();
  EXPECT_FLOAT_EQ(back.position, 0.75f);
  EXPECT_FALSE(back.backward);
}

TEST_F(TexAnims, CoordinatesAreCutToAPaddedPicture)
{
  CResourceTexAnim* resource = Load(TaxFile("<FrameCount>2</FrameCount>", Frames(2), 2));
  Tools::SImage image(20, 10);
  std::string error;
  // The bitmap has to be on disk before the texture's own load below; loading the animation did
  // not load its textures.
  ASSERT_TRUE(Tools::WriteFileBytes(dir + "/T1.bmp", Tools::MakeBmp(image, 32), error)) << error;
  Ulmara::CResourceBase* texture = manager->FindResource("Texture:T1");
  texture->BeginLoad();
  texture->EndLoad();
  ASSERT_TRUE(texture->IsLoaded());

  CTexAnim anim(*resource->GetTexAnim());
  STexAnimFrame frame;
  anim.GetFrame(frame); // frame 0: not loaded, whole texture
  const float whole[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(frame.uv[i][0], whole[i][0]);
    EXPECT_FLOAT_EQ(frame.uv[i][1], whole[i][1]);
  }
  // 0.5 times two frames is exactly 1, the first position that shows T1.
  anim.position = 0.5f;
  anim.GetFrame(frame); // 20 x 10 in 32 x 16
  // 20 / 32 and 10 / 16 are both 0.625, so the padding stays outside the coordinates. The same
  // frame struct is filled again, so every corner must be overwritten.
  const float cut[4][2] = {{0, 0.625f}, {0.625f, 0.625f}, {0.625f, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(frame.uv[i][0], cut[i][0]);
    EXPECT_FLOAT_EQ(frame.uv[i][1], cut[i][1]);
  }
  texture->Unload();
}

} // namespace
