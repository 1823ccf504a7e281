#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Tools {

// Builds skeleton files in the Spine JSON export format (3.8 generation) for
// tests and content: bones, slots, constraints, skins with every attachment
// kind, events and animations. Values left at their defaults are not
// written, as the exporter does.
class SpineSkeletonWriter {
public:
  using Json = nlohmann::ordered_json;

  struct BoneSpec {
    std::string parent{};  // empty: a root bone
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    std::string transform{};  // "normal", "onlyTranslation", "noRotationOrReflection", "noScale", ...
    bool skin = false;      // only posed while a skin that lists it is set
  };
  struct SlotSpec {
    std::string bone = "root";
    std::string attachment{};
    std::string color{};  // "RRGGBBAA"
    std::string dark{};   // "RRGGBB": two-colour tint
    std::string blend{};  // "additive", "multiply", "screen"
  };
  struct IkSpec {
    std::vector<std::string> bones{};
    std::string target{};
    int order = 0;
    bool skin = false;
    float mix = 1, softness = 0;
    bool bendPositive = true, compress = false, stretch = false, uniform = false;
  };
  struct TransformSpec {
    std::vector<std::string> bones{};
    std::string target{};
    int order = 0;
    bool skin = false;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    float rotation = 0, x = 0, y = 0, scaleX = 0, scaleY = 0, shearY = 0;
    bool local = false, relative = false;
  };
  struct PathSpec {
    std::vector<std::string> bones{};
    std::string target{};  // a slot
    int order = 0;
    bool skin = false;
    std::string positionMode{}, spacingMode{}, rotateMode{};  // empty: "percent", "length", "tangent"
    float rotation = 0, position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
  };

  SpineSkeletonWriter();

  SpineSkeletonWriter& Bone(const std::string& name);
  SpineSkeletonWriter& Bone(const std::string& name, const BoneSpec& spec);
  SpineSkeletonWriter& Slot(const std::string& name, const SlotSpec& spec);
  SpineSkeletonWriter& Ik(const std::string& name, const IkSpec& spec);
  SpineSkeletonWriter& Transform(const std::string& name, const TransformSpec& spec);
  SpineSkeletonWriter& Path(const std::string& name, const PathSpec& spec);
  // Adds an attachment (made by the functions below) to a skin, creating
  // the skin on first use.
  SpineSkeletonWriter& Attachment(const std::string& skin, const std::string& slot, const std::string& name,
                                  const Json& attachment);
  // Bones and constraints ("ik", "transform" or "path") a skin brings.
  SpineSkeletonWriter& SkinBones(const std::string& skin, const std::vector<std::string>& bones);
  SpineSkeletonWriter& SkinConstraints(const std::string& skin, const std::string& kind,
                                       const std::vector<std::string>& names);
  SpineSkeletonWriter& Event(const std::string& name, const Json& defaults = Json::object());
  // The animation's object, created on first use, for timelines to be added:
  // Animation("walk")["bones"]["arm"]["rotate"] = Keys(...).
  Json& Animation(const std::string& name);

  std::string Text() const { return m_root.dump(); }

  // Attachments.
  static Json Region(float width, float height, float x = 0, float y = 0, float rotation = 0,
                     const std::string& path = {});
  // Unweighted vertices: x, y per vertex; uvs 0..1 over the image, v down.
  static Json Mesh(const std::vector<float>& uvs, const std::vector<int>& triangles,
                   const std::vector<float>& vertices, int hull, const std::string& path = {});
  static Json LinkedMesh(const std::string& parent, const std::string& skin, bool deform,
                         const std::string& path = {});
  // Weighted vertices, per vertex: {{bone index, x, y, weight}, ...}.
  static std::vector<float> Weighted(const std::vector<std::vector<std::vector<float>>>& vertices);
  static Json BoundingBox(const std::vector<float>& vertices);
  // Per point: incoming handle, point, outgoing handle (x, y each).
  static Json PathAttachment(const std::vector<float>& vertices, const std::vector<float>& lengths, bool closed,
                             bool constantSpeed);
  static Json Point(float x, float y, float rotation);
  static Json Clipping(const std::vector<float>& vertices, const std::string& endSlot);

  // A timeline's keys: each an object with "time" and its values.
  static Json Key(float time, Json values = Json::object());
  // A slot's attachment timeline switched at each time: an empty name hides
  // the slot.
  static Json AttachmentSwitches(std::initializer_list<std::pair<float, const char*>> keys);

private:
  Json& Skin(const std::string& name);

  Json m_root;
};

// Builds an atlas in the text atlas format: pages and their regions.
class SpineAtlasWriter {
public:
  SpineAtlasWriter& Page(const std::string& image, int width, int height);
  // `rotate`: the packed pixels are the image turned 90 degrees
  // counter-clockwise, so the packed rectangle is height wide.
  SpineAtlasWriter& Region(const std::string& name, int x, int y, int width, int height, bool rotate = false);
  const std::string& Text() const { return m_text; }

private:
  std::string m_text;
};

} // namespace Tools
