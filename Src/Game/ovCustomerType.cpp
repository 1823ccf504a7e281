#include "Src/Game/ovCustomerType.h"

#include <cstring>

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

SCustomerType::SCustomerType(const char* typeName, const char* layout)
    : name(typeName ? typeName : ""), layoutName(layout ? layout : "")
{
  for (int mood : {MOOD_HAPPY, MOOD_CONTENT, MOOD_ANGRY, MOOD_RAGING})
    moodAnimations[mood];
  for (int mood : {MOOD_HAPPY, MOOD_CONTENT, MOOD_ANGRY}) {
    upTransitions[mood];
    downTransitions[mood];
  }
}

} // namespace Ovenfly
