/*
 * Translates state and sound names to numbers and state numbers back to names. A name's number is
 * its position in its table, and the match is exact, including case.
 */
#include "Src/Game/ovApparatusNames.h"

#include <cstring>
#include <iterator>

namespace Ovenfly {
namespace {

// N comes from the array itself, so the loop follows the table's length. Null or unknown text
// gives -1.
template <int N>
int IndexOf(const char* const (&names)[N], const char* text)
{
  if (text)
    for (int i = 0; i < N; ++i)
      if (std::strcmp(names[i], text) == 0)
        return i;
  return -1;
}

} // namespace

// The order is the numbering: "Active" is 0, "Idle" is 9 and "None" is 11, so an insertion in the
// middle renumbers what follows.
const char* const kStateNames[] = {"Active",       "Broken", "Burning", "DelayedActive", "Finished", "Finishing",
                                  "GetsBroken",   "GetsFixed", "GetsUpgraded", "Idle", "Locked", "None"};

int ApparatusStateFromString(const char* text) { return IndexOf(kStateNames, text); }

const char* ApparatusStateName(int state)
{
  // An out-of-range state gives an empty text, not null.
  return state >= 0 && state < int(std::size(kStateNames)) ? kStateNames[state] : "";
}

int ApparatusSoundFromString(const char* text)
{
  // The spellings must stay as they are, since they are compared letter by letter. The declared
  // size must match too: a missing name would leave a null entry for strcmp to read.
  static const char* const kNames[kApparatusSoundCount] = {
      "Apparatus_Started",
      "Apparatus_Working",
      "Apparatus_Finished",
      "Apparatus_Finished_Idle",
      "Apparatus_Burned",
      "Apparatus_Obj_Picked_Up",
      "Apparatus_Obj_Draged",
      "Apparatus_Obj_Droped",
      "Apparatus_Obj_Droped_To_Init_Pos",
      "Apparatus_Broken_Started",
      "Apparatus_Broken_Working",
      "Apparatus_Broken_Finished",
      "Apparatus_Broken_Finished_Idle",
      "Apparatus_Broken_Burned",
      "Apparatus_Automatic_Started",
      "Apparatus_Heap_Obj_Droped_On_Combiner",
      "Apparatus_Custom_Sound",
  };
  return IndexOf(kNames, text);
}

} // namespace Ovenfly
