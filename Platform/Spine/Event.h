#pragma once
#include <string>

namespace Platform::Spine {

// A named event of the skeleton data with its default values.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  bool hasString = false;
};

// One key of an event timeline: the values it fires with.
struct Event {
  const EventData* data = nullptr;
  float time = 0.0f;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  bool hasString = false;
};

} // namespace Platform::Spine
