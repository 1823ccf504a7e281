/*
 * Collects a Spine skeleton as one JSON document, and an atlas as plain text, through calls that
 * mostly return the writer so they can be chained. Bones, slots and constraints are appended in
 * call order, while skins, events and animations are found by name. The static helpers build
 * attachments and keys without touching the document; the caller places them with Attachment or in
 * the object that Animation returns. Fields equal to their default are mostly left out, which
 * keeps the text short.
 */
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Json = SpineSkeletonWriter::Json;

// The fallback must match what a Spine reader assumes for a missing key, or leaving the key out
// would change the value. It differs by field: a bone's scaleX is left out at 1, a transform
// constraint's at 0.
void SetIf(Json& object, const char* key, float value, float fallback)
{
  if (value != fallback)
    object[key] = value;
}

void SetIf(Json& object, const char* key, const std::string& value)
{
  if (!value.empty())
    object[key] = value;
}

// Flags need their own default too: bendPositive is written when false, compress when true.
void SetIf(Json& object, const char* key, bool value, bool fallback)
{
  if (value != fallback)
    object[key] = value;
}

// The part shared by the three constraint kinds. Name, order and bones are written whatever their
// value.
Json ConstraintBase(const std::string& name, int order, bool skin, const std::vector<std::string>& bones)
{
  Json constraint = {{"name", name}, {"order", order}};
  if (skin)
    constraint["skin"] = true;
  constraint["bones"] = bones;
  return constraint;
}

// Finds the item with this name or appends a new one. The reference points into the array, so use
// it before another item is added.
Json& Named(Json& array, const std::string& name)
{
  for (Json& item : array)
    if (item["name"] == name)
      return item;
  array.push_back({{"name", name}});
  return array.back();
}

} // namespace

// Bones and slots exist from the start, even if empty; the other sections appear with their first
// entry.
SpineSkeletonWriter::SpineSkeletonWriter()
{
  m_root["skeleton"] = {{"spine", "3.8.99"}};
  m_root["bones"] = Json::array();
  m_root["slots"] = Json::array();
}

SpineSkeletonWriter& SpineSkeletonWriter::Bone(const std::string& name) { return Bone(name, BoneSpec{}); }

// Spine looks a parent up among the bones already read, so add a parent before its children.
SpineSkeletonWriter& SpineSkeletonWriter::Bone(const std::string& name, const BoneSpec& spec)
{
  Json bone = {{"name", name}};
  SetIf(bone, "parent", spec.parent);
  SetIf(bone, "length", spec.length, 0);
  SetIf(bone, "x", spec.x, 0);
  SetIf(bone, "y", spec.y, 0);
  SetIf(bone, "rotation", spec.rotation, 0);
  SetIf(bone, "scaleX", spec.scaleX, 1);
  SetIf(bone, "scaleY", spec.scaleY, 1);
  SetIf(bone, "shearX", spec.shearX, 0);
  SetIf(bone, "shearY", spec.shearY, 0);
  SetIf(bone, "transform", spec.transform);
  SetIf(bone, "skin", spec.skin, false);
  m_root["bones"].push_back(bone);
  return *this;
}

// The order of calls is the draw order, the first slot at the back. Its bone must be one the
// skeleton has.
SpineSkeletonWriter& SpineSkeletonWriter::Slot(const std::string& name, const SlotSpec& spec)
{
  Json slot = {{"name", name}, {"bone", spec.bone}};
  SetIf(slot, "color", spec.color);
  SetIf(slot, "dark", spec.dark);
  SetIf(slot, "attachment", spec.attachment);
  SetIf(slot, "blend", spec.blend);
  m_root["slots"].push_back(slot);
  return *this;
}

SpineSkeletonWriter& SpineSkeletonWriter::Ik(const std::string& name, const IkSpec& spec)
{
  Json ik = ConstraintBase(name, spec.order, spec.skin, spec.bones);
  ik["target"] = spec.target;
  SetIf(ik, "mix", spec.mix, 1);
  SetIf(ik, "softness", spec.softness, 0);
  SetIf(ik, "bendPositive", spec.bendPositive, true);
  SetIf(ik, "compress", spec.compress, false);
  SetIf(ik, "stretch", spec.stretch, false);
  SetIf(ik, "uniform", spec.uniform, false);
  // The section is null at first, and push_back turns it into an array, so a skeleton without such
  // constraints has no "ik" key.
  m_root["ik"].push_back(ik);
  return *this;
}

// The offsets, scale included, are added to the target's values and so default to 0; the mixes
// default to 1, full effect.
SpineSkeletonWriter& SpineSkeletonWriter::Transform(const std::string& name, const TransformSpec& spec)
{
  Json transform = ConstraintBase(name, spec.order, spec.skin, spec.bones);
  transform["target"] = spec.target;
  SetIf(transform, "rotation", spec.rotation, 0);
  SetIf(transform, "x", spec.x, 0);
  SetIf(transform, "y", spec.y, 0);
  SetIf(transform, "scaleX", spec.scaleX, 0);
  SetIf(transform, "scaleY", spec.scaleY, 0);
  SetIf(transform, "shearY", spec.shearY, 0);
  SetIf(transform, "rotateMix", spec.rotateMix, 1);
  SetIf(transform, "translateMix", spec.translateMix, 1);
  SetIf(transform, "scaleMix", spec.scaleMix, 1);
  SetIf(transform, "shearMix", spec.shearMix, 1);
  SetIf(transform, "local", spec.local, false);
  SetIf(transform, "relative", spec.relative, false);
  m_root["transform"].push_back(transform);
  return *this;
}

SpineSkeletonWriter& SpineSkeletonWriter::Path(const std::string& name, const PathSpec& spec)
{
  Json path = ConstraintBase(name, spec.order, spec.skin, spec.bones);
  path["target"] = spec.target;
  // An empty mode is left out, and the reader then uses the format's own default.
  SetIf(path, "positionMode", spec.positionMode);
  SetIf(path, "spacingMode", spec.spacingMode);
  SetIf(path, "rotateMode", spec.rotateMode);
  SetIf(path, "rotation", spec.rotation, 0);
  SetIf(path, "position", spec.position, 0);
  SetIf(path, "spacing", spec.spacing, 0);
  SetIf(path, "rotateMix", spec.rotateMix, 1);
  SetIf(path, "translateMix", spec.translateMix, 1);
  m_root["path"].push_back(path);
  return *this;
}

// Skins form a list, in the order they are first mentioned, whichever method mentions them.
Json& SpineSkeletonWriter::Skin(const std::string& name)
{
  if (!m_root.contains("skins"))
    m_root["skins"] = Json::array();
  return Named(m_root["skins"], name);
}

SpineSkeletonWriter& SpineSkeletonWriter::Attachment(const std::string& skin, const std::string& slot,
                                                     const std::string& name, const Json& attachment)
{
  // The levels for slot and name are made on the way. The same skin, slot and name given again
  // replaces the earlier attachment.
  Skin(skin)["attachments"][slot][name] = attachment;
  return *this;
}

SpineSkeletonWriter& SpineSkeletonWriter::SkinBones(const std::string& skin, const std::vector<std::string>& bones)
{
  Skin(skin)["bones"] = bones;
  return *this;
}

SpineSkeletonWriter& SpineSkeletonWriter::SkinConstraints(const std::string& skin, const std::string& kind,
                                                          const std::vector<std::string>& names)
{
  // The kind becomes the key as it stands, so it has to be spelled like the constraint section,
  // such as "ik".
  Skin(skin)[kind] = names;
  return *this;
}

SpineSkeletonWriter& SpineSkeletonWriter::Event(const std::string& name, const Json& defaults)
{
  m_root["events"][name] = defaults;
  return *this;
}

// Returns the animation itself, not a copy, so callers write timelines straight into the document
// and can come back to the same name later.
Json& SpineSkeletonWriter::Animation(const std::string& name)
{
  Json& animation = m_root["animations"][name];
  // An animation that gets no timelines is thus written as an empty object rather than null.
  if (animation.is_null())
    animation = Json::object();
  return animation;
}

// The position is the region's centre relative to its bone. With an empty path the reader falls
// back on the attachment's name.
Json SpineSkeletonWriter::Region(float width, float height, float x, float y, float rotation,
                                 const std::string& path)
{
  Json region = Json::object();
  SetIf(region, "path", path);
  SetIf(region, "x", x, 0);
  SetIf(region, "y", y, 0);
  SetIf(region, "rotation", rotation, 0);
  region["width"] = width;
  region["height"] = height;
  return region;
}

// Takes vertices either as plain x, y pairs or in the form Weighted returns. Spine tells them
// apart by length: as many numbers as uvs means plain pairs.
Json SpineSkeletonWriter::Mesh(const std::vector<float>& uvs, const std::vector<int>& triangles,
                               const std::vector<float>& vertices, int hull, const std::string& path)
{
  Json mesh = {{"type", "mesh"}};
  SetIf(mesh, "path", path);
  mesh["uvs"] = uvs;
  mesh["triangles"] = triangles;
  mesh["vertices"] = vertices;
  mesh["hull"] = hull;
  return mesh;
}

Json SpineSkeletonWriter::LinkedMesh(const std::string& parent, const std::string& skin, bool deform,
                                     const std::string& path)
{
  Json mesh = {{"type", "linkedmesh"}, {"parent", parent}, {"skin", skin}};
  SetIf(mesh, "path", path);
  SetIf(mesh, "deform", deform, true);
  return mesh;
}

// Flattens each vertex into its influence count followed by the influences, in Spine's order of
// bone index, x, y and weight. A vertex with influences {0, 5, 5, 0.5} and {1, -5, 5, 0.5} becomes
// 2, 0, 5, 5, 0.5, 1, -5, 5, 0.5.
std::vector<float> SpineSkeletonWriter::Weighted(const std::vector<std::vector<std::vector<float>>>& vertices)
{
  std::vector<float> values;
  for (const auto& influences : vertices) {
    values.push_back(static_cast<float>(influences.size()));
    for (const auto& influence : influences)
      values.insert(values.end(), influence.begin(), influence.end());
  }
  return values;
}

Json SpineSkeletonWriter::BoundingBox(const std::vector<float>& vertices)
{
  // Expects plain x, y pairs: 8 numbers count as 4 vertices.
  return {{"type", "boundingbox"}, {"vertexCount", vertices.size() / 2}, {"vertices", vertices}};
}

Json SpineSkeletonWriter::PathAttachment(const std::vector<float>& vertices, const std::vector<float>& lengths,
                                         bool closed, bool constantSpeed)
{
  Json path = {{"type", "path"}};
  SetIf(path, "closed", closed, false);
  SetIf(path, "constantSpeed", constantSpeed, true);
  path["lengths"] = lengths;
  // Each length stands for three vertices, a point with its two handles, so 2 lengths give 6.
  // Counting from the lengths also holds when the vertices are weighted.
  path["vertexCount"] = lengths.size() * 3;
  path["vertices"] = vertices;
  return path;
}

Json SpineSkeletonWriter::Point(float x, float y, float rotation)
{
  Json point = {{"type", "point"}};
  SetIf(point, "x", x, 0);
  SetIf(point, "y", y, 0);
  SetIf(point, "rotation", rotation, 0);
  return point;
}

Json SpineSkeletonWriter::Clipping(const std::vector<float>& vertices, const std::string& endSlot)
{
  Json clip = {{"type", "clipping"}};
  SetIf(clip, "end", endSlot);
  clip["vertexCount"] = vertices.size() / 2;
  clip["vertices"] = vertices;
  return clip;
}

// Merges the values in beside the time. With no values the key holds its time alone, and Spine
// takes the setup pose for it.
Json SpineSkeletonWriter::Key(float time, Json values)
{
  Json key = {{"time", time}};
  for (auto& [name, value] : values.items())
    key[name] = value;
  return key;
}

Json SpineSkeletonWriter::AttachmentSwitches(std::initializer_list<std::pair<float, const char*>> keys)
{
  Json timeline = Json::array();
  // An empty name becomes null, which clears the slot from that time on. Nothing sorts the keys,
  // so list them by rising time.
  for (const auto& [time, name] : keys)
    timeline.push_back(Key(time, {{"name", *name ? Json(name) : Json(nullptr)}}));
  return timeline;
}

// The leading newline leaves the blank line that separates pages. Call this before Region, as
// regions belong to the page above them.
SpineAtlasWriter& SpineAtlasWriter::Page(const std::string& image, int width, int height)
{
  m_text += "\n" + image + "\nsize: " + std::to_string(width) + "," + std::to_string(height) +
            "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  return *this;
}

SpineAtlasWriter& SpineAtlasWriter::Region(const std::string& name, int x, int y, int width, int height,
                                           bool rotate)
{
  const std::string size = std::to_string(width) + ", " + std::to_string(height);
  // Size and original size are equal and the offset is 0, which describes a picture packed without
  // trimmed edges; index -1 marks it as no part of a numbered sequence.
  m_text += name + "\n  rotate: " + (rotate ? "true" : "false") + "\n  xy: " + std::to_string(x) + ", " +
            std::to_string(y) + "\n  size: " + size + "\n  orig: " + size + "\n  offset: 0, 0\n  index: -1\n";
  return *this;
}

} // namespace Tools
