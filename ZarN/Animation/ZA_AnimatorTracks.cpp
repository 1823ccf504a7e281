/*
 * Loads a pack of named keyframe tracks and blends it into the caller's targets. The constructor
 * reads the tracks and derives the duration; a player then matches them to attachments once, so
 * Apply just walks three lists of bindings. Each target carries the weight it has gathered so far,
 * and nothing here resets it, so a fresh blend needs targets that start at weight zero. Bindings
 * point into the animator's tracks, so the animator must outlive its players.
 */
#include "ZarN/Animation/ZA_AnimatorTracks.h"

#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zarn::Animation {

namespace {

constexpr char kPackMagic[4] = {'A', 'T', 'P', 0};
constexpr uint16_t kPackVersion = 0x0100;

int TrackTypeOf(int attachKind)
{
  switch (attachKind) {
  case kAttachFloat: return kTrackFloat;
  case kAttachVector: return kTrackVector;
  case kAttachRotation: return kTrackRotation;
  default: ZARN_FATAL("Unknown attach type %d\n", attachKind);
  }
}

// Each contribution moves the target by its share of the weight so far, so
// the target ends as the weighted average of everything applied to it.
float Share(float& accumulated, float weight)
{
  // Added before dividing, so the first contribution gets share 1 and replaces whatever the target
  // held. Sample 10 at weight 1, then 20 at weight 3: shares 1 and 0.75, values 10 and then 17.5,
  // which is (10 + 3 * 20) / 4.
  accumulated += weight;
  return weight / accumulated;
}

} // namespace

CAnimatorTracks::CAnimatorTracks(const char* packPath, CNamedParamList* params)
    : CAnimator(&g_KindTracks, params, false), packPath(packPath), duration(1.0f)
{
  VirtualFileSystem::CFile* file = VirtualFileSystem::OpenOrFail(packPath);
  VirtualFileSystem::CScopedFile closer(file);

  char magic[4];
  file->Read(magic, sizeof magic, true);
  if (std::memcmp(magic, kPackMagic, sizeof magic) != 0)
    ZARN_FATAL("Not an animation track pack file");
  const uint16_t version = static_cast<uint16_t>(file->ReadInt16());
  if (version != kPackVersion)
    ZARN_FATAL("Unsupported version 0x%X", version);
  // Widened as unsigned, so counts above 32767 do not turn negative and skip the loop.
  const int count = static_cast<uint16_t>(file->ReadInt16());

  // Entries are owned from the moment they are read, so a fatal stop half-way
  // through frees them with the animator.
  struct SPartial {
    // Needed because a constructor left by an exception never gets its own destructor call.
    std::vector<STrackEntry>& tracks;
    bool done = false;
    ~SPartial()
    {
      if (!done)
        for (STrackEntry& entry : tracks)
          delete entry.track;
    }
  } partial{tracks};

  for (int i = 0; i < count; ++i) {
    char name[256];
    file->ReadString(name, sizeof name);
    CTrackBase* track = LoadTrack(file);
    if (!track)
      ZARN_FATAL("failed to load track %d of %s\n", i, packPath);
    tracks.push_back({name, track});
  }
  // From here on ~CAnimatorTracks does the deleting.
  partial.done = true;

  if (!tracks.empty()) {
    duration = 0.0f;
    // A track without keys was refused above, so front and back exist.
    for (const STrackEntry& entry : tracks)
      duration = std::max(duration, entry.track->keys.back().time - entry.track->keys.front().time);
  }
}

CAnimatorTracks::~CAnimatorTracks()
{
  for (STrackEntry& entry : tracks)
    delete entry.track;
}

CAnimatorTracks::CPlayer::CPlayer(CAnimatorTracks* animator, const SAttachment* attachments, void* const* targets,
                                  int count, CNamedParamList* params)
    : CAnimator::CPlayer(animator, attachments, targets, count, params)
{
  duration = animator->duration;
  for (int i = 0; i < count; ++i) {
    const int type = TrackTypeOf(attachments[i].kind);
    // No break after a match: two tracks of the same name and type both bind and are averaged by
    // Apply. An attachment without a match gets no binding, and its target stays untouched. The
    // type test is also what makes the casts below valid.
    for (const STrackEntry& entry : animator->tracks) {
      if (entry.track->type != type || entry.name != attachments[i].name)
        continue;
      switch (type) {
      case kTrackFloat:
        floatBindings.push_back({0, static_cast<const CTrack<float>*>(entry.track), targets[i]});
        break;
      case kTrackVector:
        vectorBindings.push_back({0, static_cast<const CTrack<V3X>*>(entry.track), targets[i]});
        break;
      default:
        rotationBindings.push_back({0, static_cast<const CTrack<Qt>*>(entry.track), targets[i]});
        break;
      }
    }
  }
}

CAnimator::CPlayer* CAnimatorTracks::CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                                  CNamedParamList* params)
{
  return new CPlayer(this, attachments, targets, count, params);
}

void CAnimatorTracks::Apply(CAnimator::CPlayer* basePlayer, float weight)
{
  // No weight adds nothing (and would divide zero by zero).
  if (!(weight > 0.0f))
    return;
  auto* player = static_cast<CPlayer*>(basePlayer);
  const float t = player->time;

  // Bindings are taken by reference because Sample writes the cursor back; with copies, each
  // look-up would start from the same old key.
  for (auto& binding : player->floatBindings) {
    const float sample = Sample(*binding.track, t, &binding.cursor);
    auto* target = static_cast<SFloatTarget*>(binding.target);
    const float k = Share(target->weight, weight);
    target->value += (sample - target->value) * k;
  }
  for (auto& binding : player->vectorBindings) {
    const V3X sample = Sample(*binding.track, t, &binding.cursor);
    auto* target = static_cast<SVectorTarget*>(binding.target);
    const float k = Share(target->weight, weight);
    target->x += (sample.x - target->x) * k;
    target->y += (sample.y - target->y) * k;
    target->z += (sample.z - target->z) * k;
    // Tracks hold no w, so it is blended as if the sample's w were 0.
    target->w -= target->w * k;
  }
  for (auto& binding : player->rotationBindings) {
    const Qt sample = Sample(*binding.track, t, &binding.cursor);
    auto* target = static_cast<SRotationTarget*>(binding.target);
    const float k = Share(target->weight, weight);
    // The target is both start and result. With three or more contributions the outcome can depend
    // on the order they are applied in.
    SlerpQt(target->rotation, k, target->rotation, sample);
  }
}

CAnimator* LoadTracks(uint16_t /*version*/, VirtualFileSystem::CFile* file, const char* context,
                      CNamedParamList* params, void* /*user1*/, void* /*user2*/)
{
  char name[260];
  file->ReadString(name, sizeof name);
  const std::string path = std::string(context ? context : "") + "/" + name + ".atp";
  return new CAnimatorTracks(path.c_str(), params);
}

} // namespace Zarn::Animation
