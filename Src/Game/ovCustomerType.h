#pragma once
#include <map>
#include <string>
#include <vector>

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

// One kind of customer of the restaurant, from the game configuration's
// "CustomerTypes" and its mood configuration "%s_Config".
struct SCustomerType {
  SCustomerType(const char* name, const char* layout);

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
};

} // namespace Ovenfly
