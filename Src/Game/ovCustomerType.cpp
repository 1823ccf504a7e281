/*
 * Turns mood names into mood bits and builds customer types, whose constructor finds the sound
 * objects among the layout root's children so that the later resource request only walks the
 * stored pointers.
 */
#include "Src/Game/ovCustomerType.h"

#include <cstring>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

int MoodFromName(const char* name)
{
  static constexpr std::pair<const char*, int> kMoods[] = {
      {"Happy", MOOD_HAPPY}, {"Content", MOOD_CONTENT}, {"Angry", MOOD_ANGRY}, {"Raging", MOOD_RAGING}};
  for (const auto& [text, mood] : kMoods)
    if (name && std::strcmp(name, text) == 0)
      return mood;
  return 0;
}

void ParseMoodTime(SMoodTime& record, float minTime, float maxTime, const char* name)
{
  // An unknown name gives 0 and leaves the mood alone, but the range below is still written.
  if (const int mood = MoodFromName(name))
    record.mood = mood;
  record.MinTime = minTime;
  record.MaxTime = maxTime;
}

SCustomerType::SCustomerType(const char* typeName, const char* layoutResource, Ulmara::Layout::CLayout2D* typeLayout)
    : name(typeName ? typeName : ""), layoutName(layoutResource ? layoutResource : ""), layout(typeLayout)
{
  // Indexing a map creates an empty list under the key, so each mood has an entry before any name
  // is added.
  for (int mood : {MOOD_HAPPY, MOOD_CONTENT, MOOD_ANGRY, MOOD_RAGING})
    moodAnimations[mood];
  for (int mood : {MOOD_HAPPY, MOOD_CONTENT, MOOD_ANGRY}) {
    upTransitions[mood];
    downTransitions[mood];
  }
  static constexpr const char* kSoundNames[kSoundCount] = {"Order", "MoodAngry", "WalkAway", "FullyServed"};
  if (!layout || !layout->GetRoot())
    return;
  for (Ulmara::Layout::IObject* object : layout->GetRoot()->GetChildren()) {
    const char* text = object->GetStringPropertyValue("CharacterSounds");
    // A null text skips the loop. When two children carry the same text, the later one replaces
    // the earlier.
    for (int i = 0; text && i < kSoundCount; ++i)
      if (std::strcmp(text, kSoundNames[i]) == 0)
        sounds[i] = object;
  }
}

void SCustomerType::RequestSoundResources()
{
  resourcesRequested = true;
  for (Ulmara::Layout::IObject* sound : sounds)
    if (sound)
      RequestObjectResource(sound);
}

} // namespace Ovenfly
