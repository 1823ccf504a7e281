/*
 * Turns skeleton JSON into a SkeletonData. The text is parsed first, then one Reader walks the
 * document section by section, in an order that lets names resolve to entries already stored in
 * the data. Small helpers fetch members, supply defaults and check types. A failed check throws
 * BadData, which ReadSkeletonData catches and keeps as the error text, returning null and dropping
 * the half-filled data.
 */
#include "Platform/Spine/SkeletonJson.h"

#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/BoneTimeline.h"
#include "Platform/Spine/ConstraintTimelines.h"
#include "Platform/Spine/DrawOrderTimeline.h"
#include "Platform/Spine/EventTimeline.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SlotTimelines.h"
#include "Platform/Spine/SpineHooks.h"
#include "Platform/System/BoundedJson.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Platform::Spine {

namespace {

using Value = rapidjson::Value;

// Thrown inside the reader only; becomes the reader's error text.
struct BadData {
  std::string message;
};

// Never returns, so callers may use a looked-up pointer right after the check that calls this.
// With a name the text reads like "Duplicate bone: arm".
[[noreturn]] void Fail(const std::string& what, const std::string& name = {})
{
  throw BadData{name.empty() ? what : what + ": " + name};
}

// Absent and null both mean the fallback, while a value of another type stops the load. The map
// must already be known to be an object, as rapidjson's FindMember requires one.
float GetFloat(const Value& map, const char* key, float fallback)
{
  auto it = map.FindMember(key);
  if (it == map.MemberEnd() || it->value.IsNull())
    return fallback;
  if (!it->value.IsNumber())
    Fail(std::string("Not a number"), key);
  return it->value.GetFloat();
}

// Accepts numbers written with a fraction and cuts them toward zero, so 3.0 and 3.7 both give 3.
int GetInt(const Value& map, const char* key, int fallback)
{
  auto it = map.FindMember(key);
  if (it == map.MemberEnd() || it->value.IsNull())
    return fallback;
  if (!it->value.IsNumber())
    Fail(std::string("Not a number"), key);
  if (it->value.IsInt())
    return it->value.GetInt();
  const double d = it->value.GetDouble();
  // Converting a double outside the int range is undefined, so the range is checked first. Written
  // as a negation, the test would refuse a NaN too.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
    Fail(std::string("Number out of range"), key);
  return static_cast<int>(d);
}

// More lenient than the number readers: a value that is not a boolean gives the fallback instead
// of an error.
bool GetBool(const Value& map, const char* key, bool fallback)
{
  auto it = map.FindMember(key);
  return it != map.MemberEnd() && it->value.IsBool() ? it->value.GetBool() : fallback;
}

// Null or absent gives the fallback; a present string sets `present`.
std::string GetString(const Value& map, const char* key, const std::string& fallback = {}, bool* present = nullptr)
{
  auto it = map.FindMember(key);
  // Cleared before the first return, so that the flag is false on the fallback path and when the
  // type check throws.
  if (present)
    *present = false;
  if (it == map.MemberEnd() || it->value.IsNull())
    return fallback;
  if (!it->value.IsString())
    Fail(std::string("Not a string"), key);
  if (present)
    *present = true;
  // Built with the explicit length, so a string with an embedded zero character is kept whole.
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Null when the member is absent or `map` is not an object. A member holding JSON null is still
// returned, so a section written as null fails the array or object check that follows.
const Value* GetMember(const Value& map, const char* key)
{
  if (!map.IsObject())
    return nullptr;
  auto it = map.FindMember(key);
  return it == map.MemberEnd() ? nullptr : &it->value;
}

// Hands its argument back so that the check can sit inside a loop header; RequireArray works the
// same way.
const Value& RequireObject(const Value& value, const std::string& what)
{
  if (!value.IsObject())
    Fail("Not an object", what);
  return value;
}

const Value& RequireArray(const Value& value, const std::string& what)
{
  if (!value.IsArray())
    Fail("Not an array", what);
  return value;
}

// An absent list comes back empty, leaving the caller to decide by size whether that is
// acceptable. A list written as null fails, unlike a single null number.
std::vector<float> GetFloats(const Value& map, const char* key)
{
  std::vector<float> values;
  const Value* array = GetMember(map, key);
  if (!array)
    return values;
  RequireArray(*array, key);
  for (const Value& item : array->GetArray()) {
    if (!item.IsNumber())
      Fail("Not a number", key);
    values.push_back(item.GetFloat());
  }
  return values;
}

// Accepts three forms: the string "stepped", a number with the other handles in c2 to c4, or an
// array of four numbers. Other values leave the default curve. For example, "curve": 0.25 with
// "c3": 0.75 gives the handles (0.25, 0) and (0.75, 1).
Curve ReadCurve(const Value& key)
{
  Curve curve;
  const Value* value = GetMember(key, "curve");
  if (!value)
    return curve;
  if (value->IsString()) {
    if (std::string(value->GetString()) == "stepped")
      curve.kind = Curve::Kind::Stepped;
  } else if (value->IsNumber()) {
    curve.kind = Curve::Kind::Bezier;
    curve.cx1 = value->GetFloat();
    curve.cy1 = GetFloat(key, "c2", 0);
    curve.cx2 = GetFloat(key, "c3", 1);
    curve.cy2 = GetFloat(key, "c4", 1);
  } else if (value->IsArray() && value->Size() == 4) {
    float handles[4];
    for (unsigned i = 0; i < 4; ++i) {
      if (!(*value)[i].IsNumber())
        Fail("Bad curve");
      handles[i] = (*value)[i].GetFloat();
    }
    curve.kind = Curve::Kind::Bezier;
    curve.cx1 = handles[0], curve.cy1 = handles[1], curve.cx2 = handles[2], curve.cy2 = handles[3];
  }
  // Handles outside 0..1 in time would make the curve turn back.
  curve.cx1 = std::clamp(curve.cx1, 0.0f, 1.0f);
  // The cy handles stay as read, so the eased value may run past its end points and come back.
  curve.cx2 = std::clamp(curve.cx2, 0.0f, 1.0f);
  return curve;
}

// Keys must come in time order.
float KeyTime(const Value& key, float& previous)
{
  RequireObject(key, "key");
  float time = GetFloat(key, "time", 0);
  // Callers start `previous` at 0 for each key list, so a negative first time fails as well. Equal
  // times pass: 0, 0.5, 0.5 is accepted, and a following 0.4 is refused. A key without a time
  // counts as 0.
  if (time < previous)
    Fail("Keys out of time order");
  previous = time;
  return time;
}

// Text that matches no mode quietly becomes Normal. The other mode readers below also end in a
// default rather than an error.
TransformMode ReadTransformMode(const std::string& text)
{
  if (text == "onlyTranslation")
    return TransformMode::OnlyTranslation;
  if (text == "noRotationOrReflection")
    return TransformMode::NoRotationOrReflection;
  if (text == "noScale")
    return TransformMode::NoScale;
  if (text == "noScaleOrReflection")
    return TransformMode::NoScaleOrReflection;
  return TransformMode::Normal;
}

PositionMode ReadPositionMode(const std::string& text)
{
  return text == "fixed" ? PositionMode::Fixed : PositionMode::Percent;
}

SpacingMode ReadSpacingMode(const std::string& text)
{
  if (text == "fixed")
    return SpacingMode::Fixed;
  if (text == "percent")
    return SpacingMode::Percent;
  return SpacingMode::Length;
}

RotateMode ReadRotateMode(const std::string& text)
{
  if (text == "chain")
    return RotateMode::Chain;
  if (text == "chainScale")
    return RotateMode::ChainScale;
  return RotateMode::Tangent;
}

BlendMode ReadBlendMode(const std::string& text)
{
  if (text == "additive")
    return BlendMode::Additive;
  if (text == "multiply")
    return BlendMode::Multiply;
  if (text == "screen")
    return BlendMode::Screen;
  return BlendMode::Normal;
}

// Fills one SkeletonData in a single Read call. It borrows both the atlas, which may be null, and
// the data, so neither may go away while it runs.
class Reader {
public:
  Reader(const Atlas* atlas, SkeletonData& data) : m_atlas(atlas), m_data(data) {}

  // An absent section is skipped. The order matters: slots name bones, path constraints name
  // slots, skins name bones, slots and constraints, and animations name nearly everything before
  // them. Moving a section ahead of one it refers to would make its lookups fail.
  void Read(const Value& root)
  {
    RequireObject(root, "skeleton file");
    if (const Value* skeleton = GetMember(root, "skeleton")) {
      RequireObject(*skeleton, "skeleton");
      m_data.version = GetString(*skeleton, "spine");
      m_data.x = GetFloat(*skeleton, "x", 0);
      m_data.y = GetFloat(*skeleton, "y", 0);
      m_data.width = GetFloat(*skeleton, "width", 0);
      m_data.height = GetFloat(*skeleton, "height", 0);
    }
    if (const Value* bones = GetMember(root, "bones"))
      for (const Value& bone : RequireArray(*bones, "bones").GetArray())
        ReadBone(bone);
    if (const Value* slots = GetMember(root, "slots"))
      for (const Value& slot : RequireArray(*slots, "slots").GetArray())
        ReadSlot(slot);
    if (const Value* ik = GetMember(root, "ik"))
      for (const Value& constraint : RequireArray(*ik, "ik").GetArray())
        ReadIk(constraint);
    if (const Value* transform = GetMember(root, "transform"))
      for (const Value& constraint : RequireArray(*transform, "transform").GetArray())
        ReadTransform(constraint);
    if (const Value* path = GetMember(root, "path"))
      for (const Value& constraint : RequireArray(*path, "path").GetArray())
        ReadPath(constraint);
    if (const Value* skins = GetMember(root, "skins"))
      ReadSkins(*skins);
    // Waits for the whole skin list because a linked mesh may name a parent in a skin that comes
    // later. It also precedes the animations, whose deform keys are sized by the attachment's
    // DeformLength.
    ResolveLinkedMeshes();
    if (const Value* events = GetMember(root, "events"))
      for (auto& event : RequireObject(*events, "events").GetObject())
        ReadEventData(event.name.GetString(), event.value);
    if (const Value* animations = GetMember(root, "animations"))
      for (auto& animation : RequireObject(*animations, "animations").GetObject())
        ReadAnimation(animation.name.GetString(), animation.value);
  }

private:
  // A mesh still waiting for its parent's geometry. `mesh` does not own: the attachment lives in
  // m_data.attachments behind a unique_ptr, so the pointer stays valid while that list grows. The
  // other fields say where to look for the parent and whether deform is shared.
  struct LinkedMesh {
    MeshAttachment* mesh;
    std::string skin;
    int slotIndex;
    std::string parent;
    bool shareDeform;
  };

  // The result can index m_data.bones directly, since ReadBone gives each bone its position in
  // that list. `what` is the error text for an unknown name.
  int BoneIndex(const std::string& name, const char* what) const
  {
    const BoneData* bone = m_data.FindBone(name);
    if (!bone)
      Fail(what, name);
    return bone->index;
  }

  int SlotIndex(const std::string& name, const char* what) const
  {
    const SlotData* slot = m_data.FindSlot(name);
    if (!slot)
      Fail(what, name);
    return slot->index;
  }

  void ReadBone(const Value& map)
  {
    RequireObject(map, "bone");
    auto bone = std::make_unique<BoneData>();
    bone->name = GetString(map, "name");
    if (bone->name.empty())
      Fail("Bone without a name");
    if (m_data.FindBone(bone->name))
      Fail("Duplicate bone", bone->name);
    std::string parent = GetString(map, "parent");
    if (!parent.empty()) {
      // Only bones already read can be found, so a bone naming itself or a later bone as parent is
      // refused. This is what keeps the list parents first.
      bone->parent = m_data.FindBone(parent);
      if (!bone->parent)
        Fail("Parent bone not found", parent);
    }
    // Taken before the push, so the index equals the position the bone is about to get.
    bone->index = static_cast<int>(m_data.bones.size());
    bone->length = GetFloat(map, "length", 0);
    bone->x = GetFloat(map, "x", 0);
    bone->y = GetFloat(map, "y", 0);
    bone->rotation = GetFloat(map, "rotation", 0);
    bone->scaleX = GetFloat(map, "scaleX", 1);
    bone->scaleY = GetFloat(map, "scaleY", 1);
    bone->shearX = GetFloat(map, "shearX", 0);
    bone->shearY = GetFloat(map, "shearY", 0);
    bone->transformMode = ReadTransformMode(GetString(map, "transform", "normal"));
    bone->skinRequired = GetBool(map, "skin", false);
    m_data.bones.push_back(std::move(bone));
  }

  void ReadSlot(const Value& map)
  {
    RequireObject(map, "slot");
    auto slot = std::make_unique<SlotData>();
    slot->name = GetString(map, "name");
    if (slot->name.empty())
      Fail("Slot without a name");
    std::string bone = GetString(map, "bone");
    // Bone names are never empty, so a slot that gives no bone fails in this lookup.
    slot->boneData = m_data.bones[BoneIndex(bone, "Slot bone not found")].get();
    slot->index = static_cast<int>(m_data.slots.size());
    slot->color = Color::FromHex(GetString(map, "color", "FFFFFFFF"));
    std::string dark = GetString(map, "dark");
    if (!dark.empty()) {
      slot->darkColor = Color::FromHex(dark);
      slot->hasDarkColor = true;
    }
    // Kept as a name, not looked up, because the skins holding the attachments have not been read
    // yet.
    slot->attachmentName = GetString(map, "attachment");
    slot->blendMode = ReadBlendMode(GetString(map, "blend", "normal"));
    m_data.slots.push_back(std::move(slot));
  }

  // Name, order, skin flag and bones of any constraint.
  template <typename T>
  std::unique_ptr<T> ReadConstraintBase(const Value& map, const char* what, const T* existing)
  {
    // `existing` is what the caller found under this name among constraints of the same kind, so
    // names must be unique within a kind, while an IK and a path constraint may share one.
    auto constraint = std::make_unique<T>();
    constraint->name = GetString(map, "name");
    if (constraint->name.empty())
      Fail(std::string(what) + " constraint without a name");
    if (existing)
      Fail(std::string("Duplicate ") + what + " constraint", constraint->name);
    constraint->order = GetInt(map, "order", 0);
    constraint->skinRequired = GetBool(map, "skin", false);
    if (const Value* bones = GetMember(map, "bones"))
      for (const Value& bone : RequireArray(*bones, "constraint bones").GetArray()) {
        if (!bone.IsString())
          Fail("Not a string", "constraint bones");
        // The bones keep the order of the file.
        constraint->bones.push_back(m_data.bones[BoneIndex(bone.GetString(), "Constraint bone not found")].get());
      }
    return constraint;
  }

  // Used by IK and transform constraints, whose target is a bone. A missing target finds no bone
  // and stops the load.
  const BoneData* TargetBone(const Value& map)
  {
    return m_data.bones[BoneIndex(GetString(map, "target"), "Constraint target bone not found")].get();
  }

  void ReadIk(const Value& map)
  {
    RequireObject(map, "IK constraint");
    auto ik = ReadConstraintBase<IkConstraintData>(map, "IK", m_data.FindIkConstraint(GetString(map, "name")));
    // IK is the one kind that insists on a bone; transform and path constraints accept an empty
    // list.
    if (ik->bones.empty())
      Fail("IK constraint without bones", ik->name);
    ik->target = TargetBone(map);
    ik->mix = GetFloat(map, "mix", 1);
    ik->softness = GetFloat(map, "softness", 0);
    // Stored as a sign rather than a flag; ReadIkTimeline converts its keys in the same way.
    ik->bendDirection = GetBool(map, "bendPositive", true) ? 1 : -1;
    ik->compress = GetBool(map, "compress", false);
    ik->stretch = GetBool(map, "stretch", false);
    ik->uniform = GetBool(map, "uniform", false);
    ik->index = static_cast<int>(m_data.ikConstraints.size());
    m_data.ikConstraints.push_back(std::move(ik));
  }

  void ReadTransform(const Value& map)
  {
    RequireObject(map, "transform constraint");
    auto transform = ReadConstraintBase<TransformConstraintData>(
        map, "Transform", m_data.FindTransformConstraint(GetString(map, "name")));
    transform->target = TargetBone(map);
    transform->local = GetBool(map, "local", false);
    transform->relative = GetBool(map, "relative", false);
    transform->offsetRotation = GetFloat(map, "rotation", 0);
    transform->offsetX = GetFloat(map, "x", 0);
    transform->offsetY = GetFloat(map, "y", 0);
    // Scale offsets default to 0, not to 1 as a bone's own scale does.
    transform->offsetScaleX = GetFloat(map, "scaleX", 0);
    transform->offsetScaleY = GetFloat(map, "scaleY", 0);
    transform->offsetShearY = GetFloat(map, "shearY", 0);
    transform->rotateMix = GetFloat(map, "rotateMix", 1);
    transform->translateMix = GetFloat(map, "translateMix", 1);
    transform->scaleMix = GetFloat(map, "scaleMix", 1);
    transform->shearMix = GetFloat(map, "shearMix", 1);
    transform->index = static_cast<int>(m_data.transformConstraints.size());
    m_data.transformConstraints.push_back(std::move(transform));
  }

  void ReadPath(const Value& map)
  {
    RequireObject(map, "path constraint");
    auto path = ReadConstraintBase<PathConstraintData>(map, "Path", m_data.FindPathConstraint(GetString(map, "name")));
    // The target here is a slot, not a bone, so TargetBone does not fit and the slots must already
    // be loaded.
    path->target = m_data.slots[SlotIndex(GetString(map, "target"), "Path target slot not found")].get();
    path->positionMode = ReadPositionMode(GetString(map, "positionMode", "percent"));
    path->spacingMode = ReadSpacingMode(GetString(map, "spacingMode", "length"));
    path->rotateMode = ReadRotateMode(GetString(map, "rotateMode", "tangent"));
    path->offsetRotation = GetFloat(map, "rotation", 0);
    path->position = GetFloat(map, "position", 0);
    path->spacing = GetFloat(map, "spacing", 0);
    path->rotateMix = GetFloat(map, "rotateMix", 1);
    path->translateMix = GetFloat(map, "translateMix", 1);
    path->index = static_cast<int>(m_data.pathConstraints.size());
    m_data.pathConstraints.push_back(std::move(path));
  }

  // Names listed under `key` of a skin, each found with `find`.
  template <typename Find>
  void ReadSkinList(const Value& skin, const char* key, Find find)
  {
    // `find` is called for its effect: it adds the entry to the skin and raises the error for an
    // unknown name. An absent list adds nothing.
    if (const Value* names = GetMember(skin, key))
      for (const Value& name : RequireArray(*names, key).GetArray()) {
        if (!name.IsString())
          Fail("Not a string", key);
        find(std::string(name.GetString()));
      }
  }

  void ReadSkins(const Value& skins)
  {
    // Skins come in two layouts. An array holds objects with a name, attachments and lists of
    // bones and constraints; an object maps each skin name straight to its slots and carries no
    // such lists.
    if (skins.IsArray()) {
      for (const Value& skin : skins.GetArray()) {
        RequireObject(skin, "skin");
        // Stands in for absent attachments, so a skin that only lists bones or constraints still
        // goes through ReadSkin.
        static const Value empty(rapidjson::kObjectType);
        const Value* attachments = GetMember(skin, "attachments");
        // The skin is held by a unique_ptr in m_data.skins, so this reference stays good while the
        // lists below are added to it.
        Skin& read = ReadSkin(GetString(skin, "name"), attachments ? *attachments : empty);
        ReadSkinList(skin, "bones", [&](const std::string& name) {
          read.bones.push_back(m_data.bones[BoneIndex(name, "Skin bone not found")].get());
        });
        // Takes the common base type, which lets IK, transform and path constraints end up in the
        // skin's one list.
        auto addConstraint = [&](const ConstraintData* constraint, const std::string& name) {
          if (!constraint)
            Fail("Skin constraint not found", name);
          read.constraints.push_back(constraint);
        };
        ReadSkinList(skin, "ik", [&](const std::string& name) { addConstraint(m_data.FindIkConstraint(name), name); });
        ReadSkinList(skin, "transform",
                     [&](const std::string& name) { addConstraint(m_data.FindTransformConstraint(name), name); });
        ReadSkinList(skin, "path",
                     [&](const std::string& name) { addConstraint(m_data.FindPathConstraint(name), name); });
      }
      return;
    }
    for (auto& skin : RequireObject(skins, "skins").GetObject())
      ReadSkin(skin.name.GetString(), skin.value);
  }

  // Walks slot name, then key, then attachment. The skin files an attachment under the key, which
  // may differ from the attachment's own name; linked mesh parents and deform timelines search by
  // that key.
  Skin& ReadSkin(const std::string& name, const Value& slots)
  {
    if (name.empty())
      Fail("Skin without a name");
    auto skin = std::make_unique<Skin>(name);
    for (auto& slot : RequireObject(slots, "skin " + name).GetObject()) {
      int slotIndex = SlotIndex(slot.name.GetString(), "Skin slot not found");
      for (auto& entry : RequireObject(slot.value, slot.name.GetString()).GetObject()) {
        std::string key = entry.name.GetString();
        // An attachment of unknown type comes back null and is left out, so the rest of the skin
        // still loads.
        if (const Attachment* attachment = ReadAttachment(entry.value, key, slotIndex, name))
          skin->AddAttachment(slotIndex, key, attachment);
      }
    }
    // Moving the unique_ptr below passes on ownership without moving the skin itself, so this
    // pointer remains valid.
    if (name == "default")
      m_data.defaultSkin = skin.get();
    m_data.skins.push_back(std::move(skin));
    return *m_data.skins.back();
  }

  // A missing region is no error: the attachment is kept with a null region. The warning appears
  // only when there is an atlas that lacks the path; loading without an atlas is silent.
  const AtlasRegion* FindRegion(const std::string& path) const
  {
    if (!m_atlas)
      return nullptr;
    const AtlasRegion* region = m_atlas->FindRegion(path);
    if (!region)
      Warn("atlas has no region %s", path.c_str());
    return region;
  }

  // Null for a kind this runtime does not know.
  const Attachment* ReadAttachment(const Value& map, const std::string& key, int slotIndex, const std::string& skin)
  {
    RequireObject(map, key);
    // The defaults chain from key to name to path. Under the key "head" with the name "head2" and
    // no path, the region is looked up as "head2".
    std::string name = GetString(map, "name", key);
    std::string type = GetString(map, "type", "region");
    std::string path = GetString(map, "path", name);

    if (type == "region") {
      auto region = std::make_unique<RegionAttachment>(name);
      region->path = path;
      region->x = GetFloat(map, "x", 0);
      region->y = GetFloat(map, "y", 0);
      region->rotation = GetFloat(map, "rotation", 0);
      region->scaleX = GetFloat(map, "scaleX", 1);
      region->scaleY = GetFloat(map, "scaleY", 1);
      region->width = GetFloat(map, "width", 0);
      region->height = GetFloat(map, "height", 0);
      region->color = Color::FromHex(GetString(map, "color", "FFFFFFFF"));
      region->region = FindRegion(path);
      // Comes last because it takes no arguments and can work only from what the attachment
      // already holds.
      region->Update();
      return Keep(std::move(region));
    }
    if (type == "mesh" || type == "linkedmesh") {
      auto mesh = std::make_unique<MeshAttachment>(name);
      mesh->path = path;
      mesh->color = Color::FromHex(GetString(map, "color", "FFFFFFFF"));
      mesh->width = GetFloat(map, "width", 0);
      mesh->height = GetFloat(map, "height", 0);
      mesh->region = FindRegion(path);
      // A linked mesh brings no geometry of its own here; it is queued for ResolveLinkedMeshes.
      // The parent is searched in the skin being read unless "skin" names another, and the raw
      // pointer is queued before Keep takes ownership.
      if (type == "linkedmesh") {
        std::string parent = GetString(map, "parent");
        if (parent.empty())
          Fail("Linked mesh without a parent", name);
        m_linkedMeshes.push_back(
            {mesh.get(), GetString(map, "skin", skin), slotIndex, parent, GetBool(map, "deform", true)});
        return Keep(std::move(mesh));
      }
      mesh->regionUVs = GetFloats(map, "uvs");
      // The texture coordinates fix the vertex count: 8 floats are 4 pairs, so ReadVertices must
      // then find data for 4 vertices.
      if (mesh->regionUVs.empty() || mesh->regionUVs.size() % 2 != 0)
        Fail("Bad mesh texture coordinates", name);
      ReadVertices(map, *mesh, static_cast<int>(mesh->regionUVs.size() / 2));
      // The indices arrive as floats through GetFloats. Each is checked against the vertex count
      // before it is converted and stored.
      for (float index : GetFloats(map, "triangles")) {
        if (index < 0 || index >= mesh->VertexCount())
          Fail("Bad mesh triangles", name);
        mesh->triangles.push_back(static_cast<uint16_t>(index));
      }
      if (mesh->triangles.size() % 3 != 0)
        Fail("Bad mesh triangles", name);
      // The file counts hull vertices, while the field counts floats: a hull of 4 is stored as 8.
      mesh->hullLength = GetInt(map, "hull", 0) * 2;
      mesh->UpdateUVs();
      return Keep(std::move(mesh));
    }
    if (type == "clipping") {
      auto clip = std::make_unique<ClippingAttachment>(name);
      std::string end = GetString(map, "end");
      // An absent or unknown end slot is not an error; endSlotIndex then keeps the value the
      // attachment was created with.
      if (const SlotData* slot = m_data.FindSlot(end))
        clip->endSlotIndex = slot->index;
      ReadVertices(map, *clip, GetInt(map, "vertexCount", 0));
      if (clip->worldVerticesLength < 6)
        Fail("Clipping polygon needs three vertices", name);
      return Keep(std::move(clip));
    }
    if (type == "boundingbox") {
      auto box = std::make_unique<BoundingBoxAttachment>(name);
      ReadVertices(map, *box, GetInt(map, "vertexCount", 0));
      return Keep(std::move(box));
    }
    if (type == "path") {
      auto path = std::make_unique<PathAttachment>(name);
      path->closed = GetBool(map, "closed", false);
      path->constantSpeed = GetBool(map, "constantSpeed", true);
      int vertexCount = GetInt(map, "vertexCount", 0);
      // Each curve point is an incoming handle, the point and an outgoing one.
      if (vertexCount < 6 || vertexCount % 3 != 0)
        Fail("Bad path vertex count", name);
      ReadVertices(map, *path, vertexCount);
      path->lengths = GetFloats(map, "lengths");
      // One length for each curve point, which is three vertices: 12 vertices need 4 lengths. The
      // smallest path accepted, 6 vertices, has 2.
      if (static_cast<int>(path->lengths.size()) != vertexCount / 3)
        Fail("Bad path lengths", name);
      return Keep(std::move(path));
    }
    if (type == "point") {
      auto point = std::make_unique<PointAttachment>(name);
      point->x = GetFloat(map, "x", 0);
      point->y = GetFloat(map, "y", 0);
      point->rotation = GetFloat(map, "rotation", 0);
      return Keep(std::move(point));
    }
    Warn("unknown attachment type %s of %s", type.c_str(), name.c_str());
    return nullptr;
  }

  // Tells plain from weighted data by size alone. Two floats per vertex is plain, and `bones`
  // stays empty. Weighted data takes at least five per vertex, a count and one influence, so the
  // two cannot be confused: 4 vertices are 8 floats plain and 20 or more weighted.
  void ReadVertices(const Value& map, VertexAttachment& attachment, int vertexCount)
  {
    std::vector<float> values = GetFloats(map, "vertices");
    attachment.worldVerticesLength = vertexCount * 2;
    if (static_cast<int>(values.size()) == vertexCount * 2) {
      attachment.vertices = std::move(values);
      return;
    }
    // Weighted: per vertex a count, then per influence bone, x, y, weight.
    size_t i = 0;
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
      if (i >= values.size())
        Fail("Bad vertices", attachment.Name());
      // Counts and bone numbers are checked as the floats they are stored
      // as: a value past any int is refused before it is converted.
      const float count = values[i++];
      // Each influence takes four values, so the count is held to what is left: with 9 values
      // remaining it may be 2 at most. This bound keeps the reads of values[i] to values[i + 3]
      // below inside the list.
      if (!(count >= 1.0f && count <= float((values.size() - i) / 4)))
        Fail("Bad vertices", attachment.Name());
      const int influences = static_cast<int>(count);
      // `bones` becomes a run per vertex, the count followed by the bone numbers: a vertex moved
      // by bones 2 and 5 adds 2, 2, 5. Its x, y and weight triples go to `vertices` in the same
      // order.
      attachment.bones.push_back(influences);
      for (int k = 0; k < influences; ++k) {
        if (!(values[i] >= 0.0f && values[i] < float(m_data.bones.size())))
          Fail("Bad vertices", attachment.Name());
        const int bone = static_cast<int>(values[i]);
        attachment.bones.push_back(bone);
        attachment.vertices.insert(attachment.vertices.end(), {values[i + 1], values[i + 2], values[i + 3]});
        i += 4;
      }
    }
    // Values left over mean that the counts and the vertex count disagree, so the list is refused
    // rather than cut short.
    if (i != values.size())
      Fail("Bad vertices", attachment.Name());
  }

  // Hands ownership to the data and returns the plain pointer that skins store. The attachment
  // does not move when the list grows.
  const Attachment* Keep(std::unique_ptr<Attachment> attachment)
  {
    m_data.attachments.push_back(std::move(attachment));
    return m_data.attachments.back().get();
  }

  void ResolveLinkedMeshes()
  {
    for (const LinkedMesh& link : m_linkedMeshes) {
      const Skin* skin = m_data.FindSkin(link.skin);
      // An unknown skin and an unknown parent end in the same error. The type check after this has
      // to come before the cast to MeshAttachment.
      const Attachment* parent = skin ? skin->GetAttachment(link.slotIndex, link.parent) : nullptr;
      if (!parent || parent->Type() != AttachmentType::Mesh)
        Fail("Parent mesh not found", link.parent);
      link.mesh->ShareGeometry(*static_cast<const MeshAttachment*>(parent), link.shareDeform);
    }
  }

  // The values read here also serve as defaults for the event keys of the animations; see
  // ReadEvents.
  void ReadEventData(const std::string& name, const Value& map)
  {
    RequireObject(map, name);
    auto event = std::make_unique<EventData>();
    event->name = name;
    event->intValue = GetInt(map, "int", 0);
    event->floatValue = GetFloat(map, "float", 0);
    event->stringValue = GetString(map, "string", {}, &event->hasString);
    m_data.events.push_back(std::move(event));
  }

  void ReadAnimation(const std::string& name, const Value& map)
  {
    RequireObject(map, name);
    // Each section adds its timelines to this one list, which moves into the animation at the end.
    // Names resolve to indices on the way, so an unknown bone, slot or constraint fails the load
    // instead of being skipped.
    std::vector<std::unique_ptr<Timeline>> timelines;
    if (const Value* bones = GetMember(map, "bones"))
      for (auto& bone : RequireObject(*bones, "bones").GetObject())
        ReadBoneTimelines(BoneIndex(bone.name.GetString(), "Bone not found"), bone.value, timelines);
    if (const Value* slots = GetMember(map, "slots"))
      for (auto& slot : RequireObject(*slots, "slots").GetObject())
        ReadSlotTimelines(SlotIndex(slot.name.GetString(), "Slot not found"), slot.value, timelines);
    if (const Value* ik = GetMember(map, "ik"))
      for (auto& entry : RequireObject(*ik, "ik").GetObject())
        timelines.push_back(ReadIkTimeline(entry.name.GetString(), entry.value));
    if (const Value* transform = GetMember(map, "transform"))
      for (auto& entry : RequireObject(*transform, "transform").GetObject())
        timelines.push_back(ReadTransformTimeline(entry.name.GetString(), entry.value));
    if (const Value* paths = GetMember(map, "path"))
      for (auto& entry : RequireObject(*paths, "path").GetObject())
        ReadPathTimelines(entry.name.GetString(), entry.value, timelines);
    // Two spellings are accepted for this section and for the draw order below; the second is
    // consulted only when the first is absent.
    const Value* deform = GetMember(map, "deform");
    if (!deform)
      deform = GetMember(map, "ffd");
    if (deform)
      ReadDeformTimelines(*deform, timelines);
    const Value* drawOrder = GetMember(map, "drawOrder");
    if (!drawOrder)
      drawOrder = GetMember(map, "draworder");
    if (drawOrder)
      timelines.push_back(ReadDrawOrder(*drawOrder));
    if (const Value* events = GetMember(map, "events"))
      timelines.push_back(ReadEvents(*events));
    m_data.animations.push_back(std::make_unique<Animation>(name, std::move(timelines)));
  }

  void ReadBoneTimelines(int boneIndex, const Value& map, std::vector<std::unique_ptr<Timeline>>& timelines)
  {
    for (auto& entry : RequireObject(map, "bone timelines").GetObject()) {
      std::string kindName = entry.name.GetString();
      TimelineKind kind;
      // What a missing x or y means: 1 for scale, 0 for the other kinds. An unknown kind is
      // skipped without an error.
      float fallback = 0;
      if (kindName == "rotate")
        kind = TimelineKind::Rotate;
      else if (kindName == "translate")
        kind = TimelineKind::Translate;
      else if (kindName == "scale")
        kind = TimelineKind::Scale, fallback = 1;
      else if (kindName == "shear")
        kind = TimelineKind::Shear;
      else
        continue;
      auto timeline = std::make_unique<BoneTimeline>(kind, boneIndex);
      float previous = 0;
      for (const Value& key : RequireArray(entry.value, kindName).GetArray()) {
        float time = KeyTime(key, previous);
        float values[2];
        if (kind == TimelineKind::Rotate) {
          // "angle" wins over "value" when a key has both; with neither the rotation is 0.
          values[0] = GetFloat(key, "angle", GetFloat(key, "value", 0));
        } else {
          values[0] = GetFloat(key, "x", fallback);
          values[1] = GetFloat(key, "y", fallback);
        }
        timeline->AddKey(time, values, ReadCurve(key));
      }
      if (timeline->KeyCount() > 0)
        timelines.push_back(std::move(timeline));
    }
  }

  std::unique_ptr<Timeline> ReadIkTimeline(const std::string& name, const Value& keys)
  {
    const IkConstraintData* constraint = m_data.FindIkConstraint(name);
    if (!constraint)
      Fail("IK constraint not found", name);
    auto timeline = std::make_unique<IkConstraintTimeline>(constraint->index);
    float previous = 0;
    for (const Value& key : RequireArray(keys, name).GetArray()) {
      float time = KeyTime(key, previous);
      // Missing members take these fixed defaults, not the constraint's own setup values: a key
      // without "mix" means 1 even when the constraint was loaded with 0.5.
      timeline->AddKey(time, GetFloat(key, "mix", 1), GetFloat(key, "softness", 0),
                       GetBool(key, "bendPositive", true) ? 1 : -1, GetBool(key, "compress", false),
                       GetBool(key, "stretch", false), ReadCurve(key));
    }
    return timeline;
  }

  std::unique_ptr<Timeline> ReadTransformTimeline(const std::string& name, const Value& keys)
  {
    const TransformConstraintData* constraint = m_data.FindTransformConstraint(name);
    if (!constraint)
      Fail("Transform constraint not found", name);
    auto timeline = std::make_unique<TransformConstraintTimeline>(constraint->index);
    float previous = 0;
    for (const Value& key : RequireArray(keys, name).GetArray()) {
      float time = KeyTime(key, previous);
      const float values[4] = {GetFloat(key, "rotateMix", 1), GetFloat(key, "translateMix", 1),
                               GetFloat(key, "scaleMix", 1), GetFloat(key, "shearMix", 1)};
      timeline->AddKey(time, values, ReadCurve(key));
    }
    return timeline;
  }

  void ReadPathTimelines(const std::string& name, const Value& map, std::vector<std::unique_ptr<Timeline>>& timelines)
  {
    const PathConstraintData* constraint = m_data.FindPathConstraint(name);
    if (!constraint)
      Fail("Path constraint not found", name);
    for (auto& entry : RequireObject(map, name).GetObject()) {
      std::string kindName = entry.name.GetString();
      TimelineKind kind;
      if (kindName == "position")
        kind = TimelineKind::PathConstraintPosition;
      else if (kindName == "spacing")
        kind = TimelineKind::PathConstraintSpacing;
      else if (kindName == "mix")
        kind = TimelineKind::PathConstraintMix;
      else
        continue;
      auto timeline = std::make_unique<PathConstraintTimeline>(kind, constraint->index);
      float previous = 0;
      for (const Value& key : RequireArray(entry.value, kindName).GetArray()) {
        float time = KeyTime(key, previous);
        // Both values count for the mix kind. For position and spacing the first is replaced below
        // by the member named like the timeline itself, so a "spacing" timeline reads "spacing"
        // from each key, or 0.
        float values[2] = {GetFloat(key, "rotateMix", 1), GetFloat(key, "translateMix", 1)};
        if (kind != TimelineKind::PathConstraintMix)
          values[0] = GetFloat(key, kindName.c_str(), 0);
        timeline->AddKey(time, values, ReadCurve(key));
      }
      timelines.push_back(std::move(timeline));
    }
  }

  void ReadSlotTimelines(int slotIndex, const Value& map, std::vector<std::unique_ptr<Timeline>>& timelines)
  {
    for (auto& entry : RequireObject(map, "slot timelines").GetObject()) {
      std::string kindName = entry.name.GetString();
      float previous = 0;
      if (kindName == "attachment") {
        // Attachment keys carry no curve. A key with a null or absent name stores an empty name.
        auto timeline = std::make_unique<AttachmentTimeline>(slotIndex);
        for (const Value& key : RequireArray(entry.value, kindName).GetArray())
          timeline->AddKey(KeyTime(key, previous), GetString(key, "name"));
        timelines.push_back(std::move(timeline));
      } else if (kindName == "color") {
        auto timeline = std::make_unique<ColorTimeline>(slotIndex);
        for (const Value& key : RequireArray(entry.value, kindName).GetArray()) {
          float time = KeyTime(key, previous);
          Color color = Color::FromHex(GetString(key, "color", "FFFFFFFF"));
          const float values[4] = {color.r, color.g, color.b, color.a};
          timeline->AddKey(time, values, ReadCurve(key));
        }
        timelines.push_back(std::move(timeline));
      } else if (kindName == "twoColor") {
        auto timeline = std::make_unique<TwoColorTimeline>(slotIndex);
        for (const Value& key : RequireArray(entry.value, kindName).GetArray()) {
          float time = KeyTime(key, previous);
          Color light = Color::FromHex(GetString(key, "light", "FFFFFFFF"));
          Color dark = Color::FromHex(GetString(key, "dark", "000000"));
          // Seven values: the light color with its alpha, then the dark color without one.
          const float values[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
          timeline->AddKey(time, values, ReadCurve(key));
        }
        timelines.push_back(std::move(timeline));
      }
    }
  }

  // The nesting is skin, slot, attachment key, then the key list, and each combination gets a
  // timeline of its own. Skins must be complete by now because the attachment is looked up in
  // them.
  void ReadDeformTimelines(const Value& map, std::vector<std::unique_ptr<Timeline>>& timelines)
  {
    for (auto& skinEntry : RequireObject(map, "deform").GetObject()) {
      const Skin* skin = m_data.FindSkin(skinEntry.name.GetString());
      if (!skin)
        Fail("Deform skin not found", skinEntry.name.GetString());
      for (auto& slotEntry : RequireObject(skinEntry.value, "deform skin").GetObject()) {
        int slotIndex = SlotIndex(slotEntry.name.GetString(), "Slot not found");
        for (auto& attachmentEntry : RequireObject(slotEntry.value, "deform slot").GetObject()) {
          std::string name = attachmentEntry.name.GetString();
          const Attachment* attachment = skin->GetAttachment(slotIndex, name);
          // HasVertices has to be checked before the cast to VertexAttachment on the next line.
          if (!attachment || !attachment->HasVertices())
            Fail("Deform attachment not found", name);
          const auto& target = *static_cast<const VertexAttachment*>(attachment);
          auto timeline = std::make_unique<DeformTimeline>(slotIndex, target);
          const int length = target.DeformLength();
          float previous = 0;
          for (const Value& key : RequireArray(attachmentEntry.value, name).GetArray()) {
            float time = KeyTime(key, previous);
            // A key may list only the run that changes; the rest stays zero. With a length of 8,
            // "offset" 2 and three values, places 2, 3 and 4 are set. A key without vertices gives
            // all zeros.
            std::vector<float> offsets(length, 0.0f);
            std::vector<float> keyed = GetFloats(key, "vertices");
            int start = GetInt(key, "offset", 0);
            // Keeps the copy below within `offsets`.
            if (start < 0 || start + static_cast<int>(keyed.size()) > length)
              Fail("Bad deform key", name);
            std::copy(keyed.begin(), keyed.end(), offsets.begin() + start);
            timeline->AddKey(time, std::move(offsets), ReadCurve(key));
          }
          timelines.push_back(std::move(timeline));
        }
      }
    }
  }

  // Each order lists slot indices by draw position. With four slots and slot 0 moved by 2, the
  // listed pass gives -1, -1, 0, -1, the unchanged slots are 1, 2, 3, and filling the gaps yields
  // 1, 2, 0, 3.
  std::unique_ptr<Timeline> ReadDrawOrder(const Value& keys)
  {
    auto timeline = std::make_unique<DrawOrderTimeline>();
    const int slotCount = static_cast<int>(m_data.slots.size());
    float previous = 0;
    for (const Value& key : RequireArray(keys, "drawOrder").GetArray()) {
      float time = KeyTime(key, previous);
      std::vector<int> order;
      // A key without offsets is still added, with an empty order.
      if (const Value* offsets = GetMember(key, "offsets")) {
        // Listed slots move by their offset; the others keep their relative
        // order in the places left.
        order.assign(slotCount, -1);
        std::vector<int> unchanged;
        int original = 0;
        for (const Value& change : RequireArray(*offsets, "offsets").GetArray()) {
          RequireObject(change, "offset");
          int slotIndex = SlotIndex(GetString(change, "slot"), "Slot not found");
          // `original` only moves forward and stands one past the slot last handled, so naming a
          // slot twice fails here as well.
          if (slotIndex < original)
            Fail("Draw order offsets out of slot order");
          while (original < slotIndex)
            unchanged.push_back(original++);
          int target = original + GetInt(change, "offset", 0);
          // Two slots may not claim the same place. That keeps the number of free places equal to
          // the number of unchanged slots.
          if (target < 0 || target >= slotCount || order[target] != -1)
            Fail("Bad draw order offset", GetString(change, "slot"));
          order[target] = original++;
        }
        while (original < slotCount)
          unchanged.push_back(original++);
        // Every slot is either placed already or in `unchanged`, so the gaps and the waiting slots
        // run out together and `next` stays in range.
        size_t next = 0;
        for (int& place : order)
          if (place == -1)
            place = unchanged[next++];
      }
      timeline->AddKey(time, std::move(order));
    }
    return timeline;
  }

  std::unique_ptr<Timeline> ReadEvents(const Value& keys)
  {
    auto timeline = std::make_unique<EventTimeline>();
    float previous = 0;
    for (const Value& key : RequireArray(keys, "events").GetArray()) {
      Event event;
      event.time = KeyTime(key, previous);
      std::string name = GetString(key, "name");
      event.data = m_data.FindEvent(name);
      if (!event.data)
        Fail("Event not found", name);
      // A key overrides only what it states; the rest comes from the event's own data. If the
      // event has 5 and the key has no "int", the key fires with 5.
      event.intValue = GetInt(key, "int", event.data->intValue);
      event.floatValue = GetFloat(key, "float", event.data->floatValue);
      event.stringValue = GetString(key, "string", event.data->stringValue, &event.hasString);
      // GetString has just set the flag from the key alone, so a string inherited from the event
      // has to be counted here.
      event.hasString = event.hasString || event.data->hasString;
      timeline->AddKey(std::move(event));
    }
    return timeline;
  }

  const Atlas* m_atlas;
  SkeletonData& m_data;
  std::vector<LinkedMesh> m_linkedMeshes;
};

} // namespace

std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonData(const std::string& text)
{
  m_error.clear();
  // Lives only for this call. The reader copies names and numbers out of it, so the result does
  // not depend on it.
  rapidjson::Document document;
  std::string why;
  // The byte limit is the size of the text itself; the remaining limits keep their defaults.
  if (!System::ParseBoundedDocument(text, document, {.maxBytes = text.size()}, &why)) {
    m_error = "Invalid JSON: " + why;
    return nullptr;
  }
  auto data = std::make_unique<SkeletonData>();
  try {
    // The reader exists for this one statement. When it throws, `data` is released on return, so
    // the caller gets complete data or null with an error text.
    Reader(m_atlas, *data).Read(document);
  } catch (const BadData& bad) {
    m_error = bad.message;
    return nullptr;
  }
  return data;
}

std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonDataFile(const std::string& path)
{
  const Hooks& hooks = GetHooks();
  std::optional<std::string> text = hooks.readFile ? hooks.readFile(path) : std::nullopt;
  // An unset hook, a failed read and an empty file are treated alike. Otherwise the error text is
  // left to ReadSkeletonData, which clears it first.
  if (!text || text->empty()) {
    m_error = "Unable to read skeleton file: " + path;
    return nullptr;
  }
  return ReadSkeletonData(*text);
}

} // namespace Platform::Spine
