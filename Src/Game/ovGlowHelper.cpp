/*
 * Sweeps objects between their own colour and a glow colour as Update passes time in. An SGlowItem
 * holds the colours and progress of one object; it runs alone through StartGlow and StopGlow, or
 * in a named SFadeGroup that starts its items together and can report when they have finished. The
 * settings come from the object's properties and are read once, when its item is created, so
 * properties have to be in place before that. Starting an object or group that was not added is
 * fatal.
 */
#include "Src/Game/ovGlowHelper.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {
namespace {

using Ulmara::RGBA;
using Ulmara::Layout::CGenericProperty;
using Ulmara::Layout::IObject;

constexpr int kSpriteType = 1;

// The fallback also applies when the property exists but holds another type, because the cast then
// gives null.
template <class T>
T GlowHelperValue(const IObject* object, const char* name, T fallback)
{
  const auto* property = dynamic_cast<const CGenericProperty<T>*>(object->FindProperty(name));
  return property ? property->GetValue() : fallback;
}

RGBA ToBytes(const Ulmara::Vector4& colour)
{
  uint8_t bytes[4];
  Zarn::PackColor(bytes, Zarn::V4{colour.x, colour.y, colour.z, colour.w});
  return RGBA(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// a = 0 gives the glow colour and a = 1 the object's own: glow 200, own 100 and a = 0.25 give 175.
uint8_t Mix(uint8_t glow, uint8_t own, float a)
{
  return uint8_t(std::clamp(float(glow) + (float(own) - float(glow)) * a, 0.0f, 255.0f));
}

// Writes the colour through the property's link chain and has the object
// pick it up: sprites recompute their colour only, other kinds everything.
void ShowColor(IObject* object, const RGBA& color)
{
  object->SetColorProperty(color);
  if (object->GetTypeID() == kSpriteType)
    object->UpdateColor();
  else
    object->UpdateTransform();
}

template <class P>
void AddMissing(IObject* object, const char* name, int type, const P& value)
{
  if (!object->HasProperty(name))
    object->GetProperties()->AddProperty(new CGenericProperty<P>(name, type, value));
}

template <class Items>
CGlowHelper::SGlowItem* FindIn(Items& items, const IObject* object)
{
  for (auto& item : items)
    if (item->object == object)
      return item.get();
  return nullptr;
}

} // namespace

// Takes the object's present colour as the one to return to; later colour changes made elsewhere
// are overwritten by Step and Stop.
CGlowHelper::SGlowItem::SGlowItem(IObject* glowing)
    : object(glowing), ownColor(glowing->GetColor()), glowColor(ToBytes(GetPropertyGlowColor(glowing))),
      period(GlowHelperValue(glowing, "GlowIntensity", -1.0f)), once(GlowHelperValue(glowing, "ChangeColorOnce", false))
{
}

// Forward sweeps run from the glow colour to the own colour, reversed ones the other way. With
// period 2, timer 0 and dt 0.5, a is 0.25, or 0.75 when reversed.
void CGlowHelper::SGlowItem::Step(float dt)
{
  const float t = timer + dt;
  // Without a period of its own a sweep ends at every step, on the colour it
  // sweeps towards.
  float a = 1.0f;
  if (period > 0.0f) {
    timer = std::clamp(t, 0.0f, period);
    a = timer / period;
  } else
    timer = 0.0f;
  if (reverse)
    a = 1.0f - a;
  ShowColor(object, RGBA(Mix(glowColor.r, ownColor.r, a), Mix(glowColor.g, ownColor.g, a),
                         Mix(glowColor.b, ownColor.b, a), Mix(glowColor.a, ownColor.a, a)));
  // Tests the unclamped time, and time beyond the period is dropped, not carried into the next
  // sweep. The direction flips even when the item stops here, so its next start sweeps back.
  if (t >= period) {
    if (once)
      active = false;
    reverse = !reverse;
    timer = 0.0f;
  }
}

void CGlowHelper::SGlowItem::Stop()
{
  active = false;
  // The next start then leaves from the own colour shown here, without a jump.
  reverse = true;
  timer = 0.0f;
  ShowColor(object, ownColor);
}

void CGlowHelper::SFadeGroup::Update(float dt)
{
  if (!active)
    return;
  for (auto& item : items)
    if (item->active)
      item->Step(dt);
  // Only mode 1 finishes by itself; in other modes the group stays active until Reset.
  if (completionMode != 1)
    return;
  if (std::any_of(items.begin(), items.end(), [](const auto& item) { return item->active; }))
    return;
  // Cleared before the callback runs, so that a callback may start this same group again.
  active = false;
  if (callback)
    callback->Invoke();
}

void CGlowHelper::SFadeGroup::Reset()
{
  for (auto& item : items)
    item->Stop();
  active = false;
}

CGlowHelper::SGlowItem* CGlowHelper::SFadeGroup::Find(const IObject* object) { return FindIn(items, object); }

// Adding an object twice keeps the first item with the colours and period it read then.
void CGlowHelper::AddGlow(IObject* object)
{
  if (!FindIn(m_items, object))
    m_items.push_back(std::make_unique<SGlowItem>(object));
}

CGlowHelper::SGlowItem& CGlowHelper::Get(const IObject* object, const char* operation)
{
  SGlowItem* item = FindIn(m_items, object);
  if (!item)
    ZARN_FATAL("%s: object not added to the glow helper", operation);
  return *item;
}

void CGlowHelper::StartGlow(IObject* object) { Get(object, "StartGlow").active = true; }

void CGlowHelper::StopGlow(IObject* object) { Get(object, "StopGlow").Stop(); }

void CGlowHelper::ResetAll()
{
  for (auto& item : m_items)
    item->Stop();
  for (auto& group : m_fadeGroups)
    group->Reset();
}

void CGlowHelper::Update(float dt)
{
  for (auto& item : m_items)
    if (item->active)
      item->Step(dt);
  for (auto& group : m_fadeGroups)
    group->Update(dt);
}

// Drops the items without Stop, so objects keep whatever colour they show; call ResetAll first to
// restore them. Pointers from AddFadeGroup end here.
void CGlowHelper::Clear()
{
  m_items.clear();
  m_fadeGroups.clear();
}

CGlowHelper::SFadeGroup* CGlowHelper::AddFadeGroup(std::unique_ptr<SFadeGroup> group)
{
  return m_fadeGroups.emplace_back(std::move(group)).get();
}

CGlowHelper::SFadeGroup* CGlowHelper::FindFadeGroup(const char* name)
{
  for (auto& group : m_fadeGroups)
    if (group->name == name)
      return group.get();
  return nullptr;
}

CGlowHelper::SFadeGroup& CGlowHelper::GetFadeGroup(const char* name, const char* operation)
{
  SFadeGroup* group = FindFadeGroup(name);
  if (!group)
    ZARN_FATAL("%s: no fade group \"%s\"", operation, name);
  return *group;
}

void CGlowHelper::AddToFadeGroup(IObject* object, const char* groupName)
{
  SFadeGroup& group = GetFadeGroup(groupName, "AddToFadeGroup");
  if (group.Find(object))
    return;
  auto& item = group.items.emplace_back(std::make_unique<SGlowItem>(object));
  // A repeating item would never become inactive and the group would never finish. completionMode
  // therefore has to be set before objects are added.
  if (group.completionMode == 1)
    item->once = true;
}

void CGlowHelper::StartFadeGroup(const char* groupName)
{
  SFadeGroup& group = GetFadeGroup(groupName, "StartFadeGroup");
  // Timers and directions are not rewound: items go on from where they last stood.
  for (auto& item : group.items)
    item->active = true;
  group.active = true;
}

// Properties the object already has win over the arguments. They are added before AddGlow because
// the item reads them on creation.
void CGlowHelper::AddGlowOr(IObject* object, const Ulmara::Vector4& color, float intensity)
{
  AddMissing(object, "GlowColor", Ulmara::Layout::PROP_VECTOR4, color);
  AddMissing(object, "GlowIntensity", Ulmara::Layout::PROP_FLOAT, intensity);
  AddGlow(object);
}

void CGlowHelper::AddDefaultGlow(IObject* object, float intensity)
{
  if (!object)
    return;
  const RGBA color = object->GetColor();
  AddMissing(object, "GlowColor", Ulmara::Layout::PROP_VECTOR4,
             Ulmara::Vector4{float(color.r), float(color.g), float(color.b), 0.0f});
  AddMissing(object, "GlowIntensity", Ulmara::Layout::PROP_FLOAT, intensity);
  AddMissing(object, "ChangeColorOnce", Ulmara::Layout::PROP_BOOL, true);
  AddToFadeGroup(object, "FadeGroup");
}

// Fades only the alpha, as the glow colour repeats the object's own red, green and blue. alpha is
// on the byte scale, and the group has to exist already.
void CGlowHelper::AddFade(IObject* object, const char* groupName, float alpha)
{
  if (!object)
    return;
  // "GlowColor" is read on the 0..1 scale: the colour's bytes as they are
  // would fade every object to white. Half a unit up survives the truncation
  // back to bytes.
  const RGBA own = object->GetColor();
  // 100 becomes 100.5 / 255, about 0.394, which scales back to 100.5 and truncates to 100.
  auto unit = [](float byte) { return (byte + 0.5f) / 255.0f; };
  AddMissing(object, "ChangeColorOnce", Ulmara::Layout::PROP_BOOL, true);
  AddGlowOr(object, {unit(own.r), unit(own.g), unit(own.b), unit(alpha)}, 1.0f);
  AddToFadeGroup(object, groupName);
}

} // namespace Ovenfly
