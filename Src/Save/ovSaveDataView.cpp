/*
 * Collects pointers into one game record by group, so readers can reach its words and bytes by
 * position. The constructor appends fixed index ranges, and the accessors rely on the resulting
 * positions, so a range added or reordered before the tail shifts what they return. The record
 * must outlive the view and stay in place.
 */
#include "Src/Save/ovSaveDataView.h"

#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// Both bounds are included, so 3 to 6 adds four pointers.
template <class T>
void AddRange(std::vector<T*>& group, T* (SSaveData::*at)(int), SSaveData* data, int first, int last)
{
  for (int n = first; n <= last; ++n)
    group.push_back((data->*at)(n));
}

} // namespace

SSaveDataView::SSaveDataView(SSaveData* record) : data(record)
{
  AddRange(bytes, &SSaveData::Byte, data, 260388, 260389);
  AddRange(bytes, &SSaveData::Byte, data, 260800, 260849);
  AddRange(bytes, &SSaveData::Byte, data, 261432, 261440);
  AddRange(bytes, &SSaveData::Byte, data, 275552, 275571);
  AddRange(stateWords, &SSaveData::Word, data, 64947, 64951);
  AddRange(stateWords, &SSaveData::Word, data, 65094, 65096);
  AddRange(stateWords, &SSaveData::Word, data, 65373, 65375);
  AddRange(stateWords, &SSaveData::Word, data, 67828, 68827);
  AddRange(stateWords, &SSaveData::Word, data, 68848, 68867);
  AddRange(progress, &SSaveData::Word, data, 3, 6);
  AddRange(floatWords, &SSaveData::Word, data, 66578, 67577);
  AddRange(achievementWords, &SSaveData::Word, data, 64647, 64946);
  AddRange(spareWords, &SSaveData::Word, data, 65341, 65356);
}

// The tail words follow the 5 + 3 + 3 + 1000 words before them in group 2.
int32_t& SSaveDataView::PendingLevelUps() const { return *stateWords[1011]; }
// Index 1021 of the group, which is word 68858, the record's mapScreenKind.
int32_t& SSaveDataView::SelectionState() const { return *stateWords[1011 + 68858 - 68848]; }
int32_t& SSaveDataView::SocialFollowState() const { return *stateWords[1011 + 68860 - 68848]; }

} // namespace Ovenfly
