/*
 * Writes track packs through the fixture, loads them and compares the loader, the key look-up and
 * the blending with values worked out by hand. Data goes from the pack writer to a file in "Anim",
 * then through Load and Play to Apply, which adds to a target that keeps a weighted running
 * average. FindKey and Sample also run on tracks built in memory, where ComputeSpans has to follow
 * the setting of the keys.
 */
#include "Tests/Zarn/AnimFixture.h"

#include <cmath>

namespace {

using namespace Zarn::Animation;
using Tools::TrackPackWriter;

using AnimTracks = AnimFixture;

TEST_F(AnimTracks, PackLoadsTracksWithSpansAndDuration)
{
  TrackPackWriter pack;
  pack.AddFloatTrack("alpha", {{0, 1}, {0.5f, 2}, {2, 3}});
  pack.AddVectorTrack("pos", {{0, 1, 2, 3}, {4, 5, 6, 7}});
  pack.AddRotationTrack("turn", {{0, 0, 0, 0, 1}});
  WritePack("Walk", pack);

  auto* animator = Load<CAnimatorTracks>(Tools::MakeTracksEntry("Walk"));
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->kind, &g_KindTracks);
  EXPECT_EQ(animator->packPath, "Anim/Walk.atp");
  ASSERT_EQ(animator->tracks.size(), 3u);
  EXPECT_EQ(animator->tracks[0].name, "alpha");
  EXPECT_EQ(animator->tracks[1].track->type, kTrackVector);
  EXPECT_EQ(animator->tracks[2].track->type, kTrackRotation);
  // The last keys lie at 2, 4 and 0, so "pos" decides.
  EXPECT_EQ(animator->duration, 4.0f) << "the longest track";

  const CTrackBase& alpha = *animator->tracks[0].track;
  ASSERT_EQ(alpha.KeyCount(), 3);
  // The inverse span is 1 over the gap to the next key: 1 / (0.5 - 0) = 2, then 1 / (2 - 0.5). The
  // last key has no next one and gets 1.
  EXPECT_FLOAT_EQ(alpha.keys[0].inverseSpan, 2.0f);
  EXPECT_FLOAT_EQ(alpha.keys[1].inverseSpan, 1.0f / 1.5f);
  EXPECT_FLOAT_EQ(alpha.keys[2].inverseSpan, 1.0f);
  const auto& pos = static_cast<const CTrack<Zarn::V3X>&>(*animator->tracks[1].track);
  EXPECT_EQ(pos.values[1].z, 7.0f);
}

TEST_F(AnimTracks, EmptyPackLastsOneSecond)
{
  WritePack("Empty", TrackPackWriter{});
  auto* animator = Load<CAnimatorTracks>(Tools::MakeTracksEntry("Empty"));
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->duration, 1.0f);
}

TEST_F(AnimTracks, DamagedPacksAreFatal)
{
  TrackPackWriter good;
  good.AddFloatTrack("v", {{0, 1}});
  std::vector<uint8_t> badMagic = good.Build();
  // One changed byte is enough; the rest of the pack stays as Build made it.
  badMagic[3] = 'X';
  WritePackBytes("BadMagic", badMagic);
  WritePack("NewVersion", good, 0x0101);

  TrackPackWriter badType;
  badType.AddRawTrack("v", 2, 1, {0, 1});
  WritePack("BadType", badType);

  TrackPackWriter noKeys;
  noKeys.AddFloatTrack("ok", {{0, 1}});
  // The track without keys comes second, so the message has to carry its index counted from 0,
  // which is 1.
  noKeys.AddFloatTrack("none", {});
  WritePack("NoKeys", noKeys);

  std::vector<uint8_t> truncated = good.Build();
  truncated.resize(truncated.size() - 2);
  WritePackBytes("Truncated", truncated);

  const std::vector<std::pair<const char*, const char*>> cases = {
      {"BadMagic", "Not an animation track pack file"},
      {"NewVersion", "Unsupported version 0x101"},
      {"BadType", "Unsupported type"},
      {"NoKeys", "failed to load track 1 of Anim/NoKeys.atp\n"},
      {"Truncated", "End of file on \"Win8Dir("},
      {"Missing", "Failed to open \"Anim/Missing.atp\""},
  };
  // Every case needs a fresh mount, as a failed load leaves its file open and Shutdown takes the
  // volume away with the handles.
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    SR_EXPECT_FATAL(Load(Tools::MakeTracksEntry(name)), message);
    Zarn::VirtualFileSystem::Shutdown(); // close what the failed load left open
    m_volume->Mount();
  }
  // The last round ended in a shutdown, so a handle lost by any of the failed loads would make
  // this count smaller.
  EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles);
}

// A float track keyed at 0, 1 and 3 with values 0, 10 and 30.
struct FindKeyCase {
  float t;
  // The keys on both sides of t. They are the same index where nothing is left to blend: at or
  // before the first key, and from the last key on.
  int i0, i1;
  float fraction;
};

TEST_F(AnimTracks, FindKeyLooksUpKeysAndFractions)
{
  CTrack<float> track;
  track.keys = {{0, 1}, {1, 1}, {3, 1}};
  track.values = {0, 10, 30};
  // The look-up needs the spans: the second one is 2 long, and t = 2 gives (2 - 1) / 2 = 0.5 only
  // once they are computed.
  track.ComputeSpans();

  // A time exactly on the middle key belongs to the span that ends there: t = 1 gives keys 0 and 1
  // with fraction 1, not keys 1 and 2 with fraction 0. Inside the second span, t = 2.5 gives (2.5
  // - 1) / 2 = 0.75.
  const std::vector<FindKeyCase> cases = {
      {-1.0f, 0, 0, 0.0f}, {0.0f, 0, 0, 0.0f}, {0.25f, 0, 1, 0.25f}, {1.0f, 0, 1, 1.0f},
      {2.0f, 1, 2, 0.5f},  {2.5f, 1, 2, 0.75f}, {3.0f, 2, 2, 0.0f},  {7.0f, 2, 2, 0.0f},
  };
  for (const FindKeyCase& c : cases) {
    // Starting at -1 shows up an index that FindKey leaves unwritten.
    int i0 = -1, i1 = -1;
    const float fraction = FindKey(track, c.t, i0, i1, nullptr);
    EXPECT_EQ(i0, c.i0) << "t=" << c.t;
    EXPECT_EQ(i1, c.i1) << "t=" << c.t;
    EXPECT_FLOAT_EQ(fraction, c.fraction) << "t=" << c.t;
  }

  // The cursor follows the look-ups and may start past the answer.
  int cursor = 1;
  int i0, i1;
  // Cursor 1 stands for the span from 1 to 3, so the search has to step back to find 0.5.
  EXPECT_FLOAT_EQ(FindKey(track, 0.5f, i0, i1, &cursor), 0.5f);
  EXPECT_EQ(cursor, 0);
  EXPECT_FLOAT_EQ(FindKey(track, 1.5f, i0, i1, &cursor), 0.25f);
  EXPECT_EQ(cursor, 1);
  // Far beyond the three keys: the cursor is a hint and must not be used as an index before it is
  // checked.
  cursor = 99;
  EXPECT_FLOAT_EQ(FindKey(track, 0.5f, i0, i1, &cursor), 0.5f);
  EXPECT_EQ(i0, 0);

  CTrack<float> single;
  single.keys = {{0, 1}};
  single.values = {5};
  single.ComputeSpans();
  EXPECT_EQ(Sample(single, 0.5f, nullptr), 5.0f);
}

TEST_F(AnimTracks, OddKeyTimesGiveHeldValues)
{
  CTrack<float> track;
  // Two keys share time 1, so the gap between them is 0. At t = 1 the first of them wins and gives
  // 2; after it the second one counts, and t = 1.5 lies halfway from 7 to 8.
  track.keys = {{0.5f, 1}, {1, 1}, {1, 1}, {2, 1}};
  track.values = {1, 2, 7, 8};
  track.ComputeSpans();
  EXPECT_EQ(Sample(track, 0.25f, nullptr), 1.0f) << "before a late first key";
  EXPECT_EQ(Sample(track, 1.0f, nullptr), 2.0f) << "keys at one time";
  EXPECT_FLOAT_EQ(Sample(track, 1.5f, nullptr), 7.5f);
}

TEST_F(AnimTracks, FloatTrackSamplesLinearly)
{
  TrackPackWriter pack;
  pack.AddFloatTrack("v", {{0, 0}, {1, 10}});
  WritePack("Ramp", pack);
  SFloatTarget target{};
  auto* player = Play(Load(Tools::MakeTracksEntry("Ramp")), &target);
  EXPECT_EQ(player->duration, 1.0f);

  // The times jump past the end and back to 0, so nothing remembered from one sample may show in
  // the next. Past the last key its value, 10, is held.
  const std::vector<std::pair<float, float>> samples = {{0.25f, 2.5f}, {2.0f, 10.0f}, {0.0f, 0.0f}, {0.9f, 9.0f}};
  for (const auto& [t, value] : samples) {
    player->time = t;
    EXPECT_FLOAT_EQ(Blend(player, target), value) << "t=" << t;
    EXPECT_EQ(target.weight, 1.0f);
  }
}

TEST_F(AnimTracks, ContributionsAverageByWeight)
{
  WriteConstantPack("Two", 2);
  WriteConstantPack("Four", 4);
  SFloatTarget target{};
  auto* two = Play(Load(Tools::MakeTracksEntry("Two")), &target);
  auto* four = Play(Load(Tools::MakeTracksEntry("Four")), &target);

  two->animator->Apply(two, 1);
  four->animator->Apply(four, 1);
  // The average is kept as it goes: 2 with weight 1, then 2 + (4 - 2) x 1 / 2 = 3 with weight 2.
  EXPECT_FLOAT_EQ(target.value, 3.0f);
  EXPECT_FLOAT_EQ(target.weight, 2.0f);

  target = {};
  two->animator->Apply(two, 1);
  four->animator->Apply(four, 3);
  EXPECT_FLOAT_EQ(target.value, 3.5f); // (2 x 1 + 4 x 3) / 4

  target = {};
  two->animator->Apply(two, 0); // no weight, no effect
  EXPECT_EQ(target.value, 0.0f);
  EXPECT_EQ(target.weight, 0.0f);
}

TEST_F(AnimTracks, VectorAndRotationTargetsBlend)
{
  // A quaternion holds half of its angle. Halfway through a quarter turn is 45 degrees, hence the
  // sine and cosine of pi / 8.
  const float s = std::sin(3.14159265f / 8), c = std::cos(3.14159265f / 8);
  TrackPackWriter pack;
  pack.AddVectorTrack("pos", {{0, 0, 0, 0}, {2, 2, 4, 6}});
  pack.AddRotationTrack("turn", {{0, 0, 0, 0, 1}, {2, 0, 0, 0.70710678f, 0.70710678f}});
  WritePack("Move", pack);
  CAnimator* animator = Load(Tools::MakeTracksEntry("Move"));

  SVectorTarget pos{};
  SRotationTarget turn{};
  const SAttachment attachments[] = {{kAttachVector, "pos"}, {kAttachRotation, "turn"}};
  void* targets[] = {&pos, &turn};
  CAnimator::CPlayer* player = animator->CreatePlayer(attachments, targets, 2, nullptr);
  // The player is made without Play, so it has to be handed to the fixture, which destroys it
  // before its animator.
  m_players.emplace_back(animator, player);
  player->time = 1;

  // The weight comes first and w last. With weight 0 the first contribution replaces the target
  // wholly, so the starting w of 1 must vanish.
  pos = {0, 0, 0, 0, 1};
  animator->Apply(player, 1);
  EXPECT_FLOAT_EQ(pos.x, 1);
  EXPECT_FLOAT_EQ(pos.y, 2);
  EXPECT_FLOAT_EQ(pos.z, 3);
  EXPECT_FLOAT_EQ(pos.w, 0) << "w moves to 0";
  EXPECT_NEAR(turn.rotation.z, s, 1e-5f); // half of a quarter turn
  EXPECT_NEAR(turn.rotation.w, c, 1e-5f);

  // An earlier contribution of weight 1 at the origin with w = 1.
  pos = {1, 0, 0, 0, 1};
  turn = {1, {0, 0, 0, 1}};
  animator->Apply(player, 1);
  // Two equal weights meet halfway: x goes from 0 to 1 / 2, z to 3 / 2 and w from 1 down to 0.5.
  EXPECT_FLOAT_EQ(pos.x, 0.5f);
  EXPECT_FLOAT_EQ(pos.z, 1.5f);
  EXPECT_FLOAT_EQ(pos.w, 0.5f);
  EXPECT_FLOAT_EQ(pos.weight, 2.0f);
  // Halfway between no turn and 45 degrees is 22.5 degrees, whose half is pi / 16.
  const float s16 = std::sin(3.14159265f / 16), c16 = std::cos(3.14159265f / 16);
  EXPECT_NEAR(turn.rotation.z, s16, 1e-5f);
  EXPECT_NEAR(turn.rotation.w, c16, 1e-5f);
}

TEST_F(AnimTracks, AttachmentsBindByKindAndExactName)
{
  // Both tracks are named "v", so only the kind of the attachment can tell them apart.
  TrackPackWriter pack;
  pack.AddFloatTrack("v", {{0, 5}});
  pack.AddVectorTrack("v", {{0, 1, 1, 1}});
  WritePack("Mixed", pack);
  auto* animator = Load<CAnimatorTracks>(Tools::MakeTracksEntry("Mixed"));

  SFloatTarget matched{}, wrongCase{}, wrongKind{};
  const SAttachment attachments[] = {{kAttachFloat, "v"}, {kAttachFloat, "V"}, {kAttachRotation, "v"}};
  void* targets[] = {&matched, &wrongCase, &wrongKind};
  auto* player = static_cast<CAnimatorTracks::CPlayer*>(animator->CreatePlayer(attachments, targets, 3, nullptr));
  m_players.emplace_back(animator, player);
  EXPECT_EQ(player->floatBindings.size(), 1u);
  EXPECT_EQ(player->vectorBindings.size(), 0u);
  EXPECT_EQ(player->rotationBindings.size(), 0u);

  // The -1 marks targets that must stay untouched: an attachment without a matching track gets no
  // binding, and Apply then never writes to its target.
  wrongCase = {-1, -1};
  wrongKind = {-1, -1};
  animator->Apply(player, 1);
  EXPECT_EQ(matched.value, 5.0f);
  EXPECT_EQ(wrongCase.value, -1.0f);
  EXPECT_EQ(wrongCase.weight, -1.0f);
  EXPECT_EQ(wrongKind.value, -1.0f);

  const SAttachment bad{7, "v"};
  void* badTarget[] = {&matched};
  SR_EXPECT_FATAL(animator->CreatePlayer(&bad, badTarget, 1, nullptr), "Unknown attach type 7\n");
}

} // namespace
