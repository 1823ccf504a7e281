/*
 * Blends child animators into the same targets, with weights that come from named parameters, from
 * one value placed among thresholds, or from weights that move over time. The loaders read
 * children through LoadAnimator and hand them to a mix that owns them; CreatePlayer mirrors that
 * tree with one child player per child animator. A child, its player and its weight share one
 * index. A synchronised mix sets its children's times from its own and its duration depends on the
 * weights, so a weight change is followed by UpdateDuration before time is stepped or children are
 * applied.
 */
#include "ZarN/Animation/ZA_AnimatorMix.h"

#include "Platform/System/Log.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace Zarn::Animation {

namespace {

constexpr uint16_t kMixVersion = 0x0100;
// Below this sum the weights are not normalised, as dividing by it would blow up tiny values.
constexpr float kMinWeightSum = 0.0001f;
// Smaller changes of the MixByValue input do not recompute the weights.
constexpr float kValueEpsilon = 0.0001f;

void CheckVersion(uint16_t version)
{
  if (version != kMixVersion)
    ZARN_FATAL("Unsupported version 0x%X", version);
}

// The parameter the player reads for an animator's entry: a parameter is
// shared, a prototype gets the player's own instance.
CNamedParam* BindFloat(CNamedParamBase* entry, CNamedParamList* playerParams)
{
  // No entry means the weight or value has no parameter, and callers keep their stored number.
  if (!entry)
    return nullptr;
  if (!entry->IsPrototype()) {
    entry->CheckType(paramtype_Float);
    return static_cast<CNamedParam*>(entry);
  }
  // The player's list is searched by name first, so an entry that is already there is used instead
  // of a new instance.
  CNamedParamBase* own = playerParams->Find(entry->name);
  if (!own)
    own = playerParams->Instantiate(static_cast<CNamedProto*>(entry));
  // A prototype has no value to read.
  if (own->IsPrototype())
    ZARN_FATAL("Prototype \"%s\" is stored where a parameter is needed", own->name);
  own->CheckType(paramtype_Float);
  return static_cast<CNamedParam*>(own);
}

float ReadParam(CNamedParam* param)
{
  // Refresh comes before the read so that the value is brought up to date first. The unchecked
  // type is the caller's duty; BindFloat has checked it.
  param->Refresh();
  return ParamAs<CNamedParamFloat>(param).value;
}

// An empty name in the file means that no parameter drives the field.
CNamedParamBase* ResolveName(const char* name, CNamedParamList* params)
{
  return name[0] ? params->FindOrCreateFloat(name, nullptr, 0) : nullptr;
}

// What a mix loader has read so far; frees it when loading stops half-way.
class CMixLoad {
public:
  // Without a given list the loader makes one and holds it until the animator takes it over.
  // Children always load with this list, so they share it and do not own it.
  explicit CMixLoad(CNamedParamList* given) : m_ownList(given ? nullptr : new CNamedParamList)
  {
    params = given ? given : m_ownList.get();
  }
  // Children are deleted in the body, before m_ownList is destroyed, because they may still refer
  // to the list.
  ~CMixLoad()
  {
    for (auto& child : m_children)
      delete child.animator;
  }

  // Reads the child entry; false (with a warning) when it gave no animator,
  // and the caller drops that child's other fields.
  bool ReadChild(VirtualFileSystem::CFile* file, const char* context, void* user1, void* user2, float timeScale,
                 const char* mixKind)
  {
    CAnimator* child = LoadAnimator(file, context, params, user1, user2);
    if (!child) {
      // The number is the child's position in the file: after two loaded and one dropped child,
      // the next is child 3.
      Platform::System::Log("%s: child %zu has no animator of a known kind; skipped\n", mixKind,
                   m_children.size() + m_dropped);
      ++m_dropped;
      return false;
    }
    m_children.push_back({child, timeScale});
    return true;
  }

  bool OwnsList() const { return m_ownList != nullptr; }
  // Leaves the vector empty, so the destructor no longer deletes children that the animator now
  // owns.
  std::vector<CAnimatorMix::SChild> TakeChildren() { return std::exchange(m_children, {}); }
  // Once the animator exists it owns the list.
  void Release() { (void)m_ownList.release(); }

  CNamedParamList* params;

private:
  std::unique_ptr<CNamedParamList> m_ownList;
  std::vector<CAnimatorMix::SChild> m_children;
  size_t m_dropped = 0;
};

// OwnsList must be read before Release, since it is false once the list has been let go.
template <typename TAnimator, typename... TArgs>
CAnimator* FinishMix(CMixLoad& load, bool synchronized, TArgs&&... args)
{
  auto* animator = new TAnimator(load.params, load.OwnsList(), synchronized, load.TakeChildren(),
                                 std::forward<TArgs>(args)...);
  load.Release();
  return animator;
}

} // namespace

// ---------------------------------------------------------------------------
// The mix base

CAnimatorMix::CAnimatorMix(SAnimatorKind* kind, CNamedParamList* params, bool ownsParams, bool synchronized,
                           std::vector<SChild> children)
    : CAnimator(kind, params, ownsParams), synchronized(synchronized), children(std::move(children))
{
}

// Runs before the base destructor, so the children are gone when an owned parameter list is freed.
CAnimatorMix::~CAnimatorMix()
{
  for (SChild& child : children)
    delete child.animator;
}

// Scales the weights so that the children together contribute the given weight. Weights 1 and 3
// with weight 0.5 give a scale of 0.125 and child weights of 0.125 and 0.375.
void CAnimatorMix::Apply(CAnimator::CPlayer* basePlayer, float weight)
{
  auto* player = static_cast<CPlayer*>(basePlayer);
  float sum = 0.0f;
  for (float w : player->weights)
    sum += w;
  // With a sum near zero the weights are used as they are; if all are zero, nothing is applied.
  if (sum < kMinWeightSum)
    sum = 1.0f;
  const float scale = weight / sum;
  for (size_t i = 0; i < children.size(); ++i) {
    const float childWeight = player->weights[i] * scale;
    // Children with a zero or negative weight are skipped and leave the targets alone.
    if (childWeight > 0.0f)
      children[i].animator->Apply(player->children[i], childWeight);
  }
}

CAnimatorMix::CPlayer::CPlayer(CAnimatorMix* mix, const SAttachment* attachments, void* const* targets, int count,
                               CNamedParamList* params)
    : CAnimator::CPlayer(mix, attachments, targets, count, params)
{
  children.reserve(mix->children.size());
  // Children get this->params, not the argument, which may be null. The whole tree of players thus
  // reads one list.
  for (SChild& child : mix->children)
    children.push_back(child.animator->CreatePlayer(attachments, targets, count, this->params));
  weights.assign(children.size(), 0.0f);
  // Until a derived class sets other weights, the first child plays alone.
  if (!weights.empty())
    weights[0] = 1.0f;
}

CAnimatorMix::CPlayer::~CPlayer()
{
  // Children go before the list their parameters live in.
  for (size_t i = 0; i < children.size(); ++i)
    Mix()->children[i].animator->DestroyPlayer(children[i]);
}

// Puts each child at the same fraction of its own length. At time 0.5 of 2 the fraction is 0.25,
// so a child lasting 4 goes to 1. Nested synchronised mixes pass it on through their own
// OnTimeChanged.
void CAnimatorMix::CPlayer::OnTimeChanged()
{
  if (!Mix()->synchronized)
    return;
  const float normalised = duration > 0.0f ? time / duration : 0.0f;
  for (CAnimator::CPlayer* child : children) {
    child->time = child->duration * normalised;
    child->OnTimeChanged();
  }
}

void CAnimatorMix::CPlayer::CollectPlayers(std::vector<CAnimator::CPlayer*>& out, const SAnimatorKind* kindFilter)
{
  CAnimator::CPlayer::CollectPlayers(out, kindFilter);
  for (CAnimator::CPlayer* child : children)
    child->CollectPlayers(out, kindFilter);
}

// Synchronised children move through StepTime and OnTimeChanged, so advancing them here as well
// would step them twice. Other children are advanced even while the mix is paused and go by their
// own paused flags.
void CAnimatorMix::CPlayer::Advance(float dt)
{
  if (!paused)
    StepTime(dt);
  if (!Mix()->synchronized)
    for (CAnimator::CPlayer* child : children)
      child->Advance(dt);
}

// Recomputes the length of a synchronised mix as the weighted sum of its children's lengths. It
// must run after the weights are set. Lengths 2 and 4 with weights of 0.5 and time scales of 1
// give 3.
void CAnimatorMix::CPlayer::UpdateDuration()
{
  if (!Mix()->synchronized) {
    // Children of an unsynchronised mix keep their own time, so this length only drives the mix's
    // own clock.
    duration = 10.0f;
    return;
  }
  float total = 0.0f;
  for (size_t i = 0; i < children.size(); ++i)
    total += Mix()->children[i].timeScale * children[i]->duration * weights[i];
  duration = total;
  if (children.empty())
    return;
  // Children keep the first child's normalised time.
  const CAnimator::CPlayer* first = children[0];
  const float normalised = first->duration > 0.0f ? first->time / first->duration : 0.0f;
  for (CAnimator::CPlayer* child : children) {
    // A child lasting 4 in a mix lasting 3 gets speed 4/3, so that it finishes together with the
    // mix. A zero length on either side falls back to 1.
    child->speed = (child->duration == 0.0f || duration <= 0.0f) ? 1.0f : child->duration / duration;
    child->time = child->duration * normalised;
    child->OnTimeChanged();
  }
}

// ---------------------------------------------------------------------------
// MixByHand

CAnimatorMixByHand::CAnimatorMixByHand(CNamedParamList* params, bool ownsParams, bool synchronized,
                                       std::vector<SChild> children, std::vector<float> initialWeights,
                                       std::vector<CNamedParamBase*> weightParams)
    : CAnimatorMix(&g_KindMixByHand, params, ownsParams, synchronized, std::move(children)),
      initialWeights(std::move(initialWeights)),
      weightParams(std::move(weightParams))
{
}

// The weights must be in place before UpdateDuration, which sums with them. The unique_ptr frees
// the player if a step throws.
CAnimator::CPlayer* CAnimatorMixByHand::CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                                     CNamedParamList* params)
{
  auto player = std::make_unique<CPlayer>(this, attachments, targets, count, params);
  player->weights = initialWeights;
  player->weightParams.reserve(weightParams.size());
  for (CNamedParamBase* entry : weightParams)
    player->weightParams.push_back(BindFloat(entry, player->params));
  player->UpdateDuration();
  return player.release();
}

// Pulls the current parameter values into the weights before blending. Weights without a parameter
// keep their initial value.
void CAnimatorMixByHand::Apply(CAnimator::CPlayer* basePlayer, float weight)
{
  auto* player = static_cast<CPlayer*>(basePlayer);
  bool changed = false;
  for (size_t i = 0; i < player->weightParams.size(); ++i) {
    if (!player->weightParams[i])
      continue;
    const float value = ReadParam(player->weightParams[i]);
    // An exact comparison is enough, as it only avoids retiming the children when nothing has
    // changed.
    if (value != player->weights[i]) {
      player->weights[i] = value;
      changed = true;
    }
  }
  if (changed)
    player->UpdateDuration();
  CAnimatorMix::Apply(player, weight);
}

CAnimator* LoadMixByHand(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                         CNamedParamList* params, void* user1, void* user2)
{
  CheckVersion(version);
  CMixLoad load(params);
  const bool synchronized = file->ReadInt8() != 0;
  const uint32_t count = ReadU32(file);
  std::vector<float> weights;
  std::vector<CNamedParamBase*> weightParams;
  for (uint32_t i = 0; i < count; ++i) {
    const float weight = file->ReadFloat();
    char name[256];
    file->ReadString(name, sizeof name);
    const float timeScale = file->ReadFloat();
    // Resolved before the child is read, as the name comes first in the file; the parameter can
    // therefore be in the list even if the child is then dropped.
    CNamedParamBase* param = ResolveName(name, load.params);
    // A dropped child adds neither a weight nor a parameter, which keeps both vectors in step with
    // the children.
    if (!load.ReadChild(file, context, user1, user2, timeScale, "MixByHand"))
      continue;
    weights.push_back(weight);
    weightParams.push_back(param);
  }
  return FinishMix<CAnimatorMixByHand>(load, synchronized, std::move(weights), std::move(weightParams));
}

// ---------------------------------------------------------------------------
// MixByValue

CAnimatorMixByValue::CAnimatorMixByValue(CNamedParamList* params, bool ownsParams, bool synchronized,
                                         std::vector<SChild> children, std::vector<float> thresholds,
                                         float defaultValue, CNamedParamBase* valueParam)
    : CAnimatorMix(&g_KindMixByValue, params, ownsParams, synchronized, std::move(children)),
      thresholds(std::move(thresholds)),
      defaultValue(defaultValue),
      valueParam(valueParam)
{
}

CAnimator::CPlayer* CAnimatorMixByValue::CreatePlayer(const SAttachment* attachments, void* const* targets,
                                                      int count, CNamedParamList* params)
{
  auto player = std::make_unique<CPlayer>(this, attachments, targets, count, params);
  // Bound against the player's own list, so a prototype gives each player with a separate list its
  // own value.
  player->valueParam = BindFloat(valueParam, player->params);
  player->UpdateDuration();
  return player.release();
}

void CAnimatorMixByValue::ComputeWeights(const std::vector<float>& thresholds, float value,
                                         std::vector<float>& weights)
{
  std::fill(weights.begin(), weights.end(), 0.0f);
  const size_t n = std::min(thresholds.size(), weights.size());
  if (n == 0)
    return;
  // Values at or beyond either end are held to the end child; a single threshold is always settled
  // by these two tests.
  if (value <= thresholds[0]) {
    weights[0] = 1.0f;
    return;
  }
  if (value >= thresholds[n - 1]) {
    weights[n - 1] = 1.0f;
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // Two equal thresholds can never match this test, so the division below has no zero divisor.
    if (thresholds[i] <= value && value < thresholds[i + 1]) {
      const float f = (value - thresholds[i]) / (thresholds[i + 1] - thresholds[i]);
      weights[i] = 1.0f - f;
      weights[i + 1] = f;
      return;
    }
  }
}

void CAnimatorMixByValue::Apply(CAnimator::CPlayer* basePlayer, float weight)
{
  auto* player = static_cast<CPlayer*>(basePlayer);
  const float value = player->valueParam ? ReadParam(player->valueParam) : defaultValue;
  // Compares with the value last used, not the last one seen, so a slow drift still takes effect
  // once it adds up to the epsilon.
  if (std::fabs(value - player->lastValue) >= kValueEpsilon) {
    player->lastValue = value;
    ComputeWeights(thresholds, value, player->weights);
    player->UpdateDuration();
  }
  CAnimatorMix::Apply(player, weight);
}

CAnimator* LoadMixByValue(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                          CNamedParamList* params, void* user1, void* user2)
{
  CheckVersion(version);
  CMixLoad load(params);
  const float defaultValue = file->ReadFloat();
  char name[256];
  file->ReadString(name, sizeof name);
  CNamedParamBase* valueParam = ResolveName(name, load.params);
  const bool synchronized = file->ReadInt8() != 0;
  const uint32_t count = ReadU32(file);
  std::vector<float> thresholds;
  for (uint32_t i = 0; i < count; ++i) {
    const float threshold = file->ReadFloat();
    const float timeScale = file->ReadFloat();
    // The threshold is kept only with its child, so ComputeWeights indexes both alike.
    if (load.ReadChild(file, context, user1, user2, timeScale, "MixByValue"))
      thresholds.push_back(threshold);
  }
  return FinishMix<CAnimatorMixByValue>(load, synchronized, std::move(thresholds), defaultValue, valueParam);
}

// ---------------------------------------------------------------------------
// Switch

CAnimatorSwitch::CPlayer::CPlayer(CAnimatorMix* mix, const SAttachment* attachments, void* const* targets,
                                  int count, CNamedParamList* params)
    : CAnimatorMix::CPlayer(mix, attachments, targets, count, params), weightSpeeds(children.size(), 0.0f)
{
}

// Moves each weight at its own speed per second and stops it at 0 or 1. Weight 0.25 with speed 2
// and dt 0.25 becomes 0.75. This goes on while the player is paused, since only the base Advance
// looks at that flag.
void CAnimatorSwitch::CPlayer::Advance(float dt)
{
  bool changed = false;
  for (size_t i = 0; i < weights.size(); ++i) {
    const float moved = std::clamp(weights[i] + weightSpeeds[i] * dt, 0.0f, 1.0f);
    if (moved != weights[i]) {
      weights[i] = moved;
      changed = true;
    }
  }
  // Done before the base Advance, so the time step loops against the new duration.
  if (changed)
    UpdateDuration();
  CAnimatorMix::CPlayer::Advance(dt);
}

CAnimatorSwitch::CAnimatorSwitch(CNamedParamList* params, bool ownsParams, bool synchronized,
                                 std::vector<SChild> children, std::vector<SCase> cases)
    : CAnimatorMix(&g_KindSwitch, params, ownsParams, synchronized, std::move(children)), cases(std::move(cases))
{
}

CAnimator::CPlayer* CAnimatorSwitch::CreatePlayer(const SAttachment* attachments, void* const* targets, int count,
                                                  CNamedParamList* params)
{
  auto player = std::make_unique<CPlayer>(this, attachments, targets, count, params);
  // The base constructor has set the first weight to 1, so the player starts on the first child
  // with that child's scaled length.
  player->UpdateDuration();
  return player.release();
}

CAnimator* LoadSwitch(uint16_t version, VirtualFileSystem::CFile* file, const char* context,
                      CNamedParamList* params, void* user1, void* user2)
{
  CheckVersion(version);
  CMixLoad load(params);
  const bool synchronized = file->ReadInt8() != 0;
  const uint32_t count = ReadU32(file);
  std::vector<CAnimatorSwitch::SCase> cases;
  for (uint32_t i = 0; i < count; ++i) {
    char name[256];
    file->ReadString(name, sizeof name);
    // The value and name are read before the child entry but stored only if it loads, so case i
    // belongs to child i.
    const uint32_t value = ReadU32(file);
    const float timeScale = file->ReadFloat();
    if (load.ReadChild(file, context, user1, user2, timeScale, "Switch"))
      cases.push_back({value, name});
  }
  return FinishMix<CAnimatorSwitch>(load, synchronized, std::move(cases));
}

} // namespace Zarn::Animation
