#pragma once
#include "Platform/Spine/Color.h"

#include <string>

namespace Platform::Spine {

// How a bone takes its parent's world transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

// Blend modes, numbered as drawing code expects them.
enum class BlendMode { Normal = 0, Additive = 1, Multiply = 2, Screen = 3 };

// Setup pose of a bone.
struct BoneData {
  int index = 0;
  std::string name;
  const BoneData* parent = nullptr;
  float length = 0;
  float x = 0, y = 0, rotation = 0;
  float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  TransformMode transformMode = TransformMode::Normal;
  bool skinRequired = false;  // only posed while a skin that holds it is set
};

// Setup state of a slot.
struct SlotData {
  int index = 0;
  std::string name;
  const BoneData* boneData = nullptr;
  Color color;
  Color darkColor{0, 0, 0, 1};  // two-colour tint; alpha unused
  bool hasDarkColor = false;
  std::string attachmentName;  // empty: no attachment in the setup pose
  BlendMode blendMode = BlendMode::Normal;
};

} // namespace Platform::Spine
