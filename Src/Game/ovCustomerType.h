#pragma once
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

// Moods as bits; a larger value is a worse mood.
enum EMood : int { MOOD_HAPPY = 1, MOOD_CONTENT = 2, MOOD_ANGRY = 4, MOOD_RAGING = 8 };

// "Happy", "Content", "Angry", "Raging"; 0 for any other name.
int MoodFromName(const char* name);

// The waiting-time range of one mood, from the game configuration.
struct SMoodTime {
  int mood = 0;
  float MinTime = 0.0f;
  float MaxTime = 0.0f;
};

// Sets the mood from its name (an unknown name leaves it) and the range.
void ParseMoodTime(SMoodTime& record, float minTime, float maxTime, const char* name);

// One kind of customer of the restaurant, from the game configuration's
// "CustomerTypes" and its mood configuration "%s_Config".
struct SCustomerType {
  // The character sounds, by their "CharacterSounds" text.
  enum ESound : int { SOUND_ORDER, SOUND_MOOD_ANGRY, SOUND_WALK_AWAY, SOUND_FULLY_SERVED, kSoundCount };

  // The layout may be null (a type without character or sounds).
  SCustomerType(const char* name, const char* layoutName, Ulmara::Layout::CLayout2D* layout = nullptr);

  // Raises the request of each sound object the layout has.
  void RequestSoundResources();

  bool Manga = false;
  bool Moustache = false;
  bool Child = false;
  bool Woman = false;
  bool resourcesRequested = false;
  float blendDuration = 0.0f;
  std::string name;
  std::string layoutName;
  // Animation names by mood bit: while in a mood, leading up into a mood and
  // leading down from a mood.
  std::map<int, std::vector<std::string>> moodAnimations;
  std::map<int, std::vector<std::string>> upTransitions;
  std::map<int, std::vector<std::string>> downTransitions;
  Ulmara::Layout::IObject* sounds[kSoundCount] = {}; // the layout's
  // The last fully-served sound played for a customer of this type.
  Ulmara::SSoundHandle servedSound;
  Ulmara::Layout::CLayout2D* layout;                  // the resource's
};

} // namespace Ovenfly
