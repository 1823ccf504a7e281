/*
 * Gives grouped access to scattered words of the save record. Bind turns a fixed table of word
 * ranges into pointers, and Set writes through one of them and then lets the owning saver mark the
 * save dirty. The pointers reach straight into the record, so Bind must run again when another
 * record takes its place.
 */
#include "Src/Save/ovInfoSaver.h"

#include "Src/Game/ovGameData.h"
#include "Src/Save/ovSaveData.h"

#include <utility>

namespace Ovenfly {
namespace {

// Word ranges of each group, in reference order (inclusive pairs).
using Ranges = std::initializer_list<std::pair<int, int>>;
// The order of the pairs fixes the indexes used elsewhere. In the first group 3+1+4+7+1+24 words
// come before 68167, which gives it index 40 and 68168 index 41.
const Ranges kGroupWords[CIntArrayInfoSaver::kGroupCount] = {
    {{68128, 68130}, {68169, 68169}, {68131, 68134}, {68160, 68166}, {68170, 68170}, {68136, 68159}, {68167, 68168}},
    {{68171, 68172}},
    {{68175, 68178}, {68200, 68203}, {68179, 68179}, {68211, 68216}},
    {{68204, 68210}},
    {{68184, 68185}, {68217, 68217}},
    {{68189, 68190}},
    {{68193, 68194}},
    {{68195, 68195}},
    {{68196, 68199}, {68181, 68181}},
    {{68182, 68182}, {68225, 68225}},
    {{68183, 68183}},
    {{68218, 68224}},
    {{68226, 68226}},
    {{68228, 68228}, {68227, 68227}, {68229, 68427}},
    {{68173, 68174}, {68428, 68428}, {68527, 68527}, {68186, 68188}, {68191, 68192}, {68180, 68180}},
};

} // namespace

void SInfoValuePair::Set(size_t i, int32_t value)
{
  *refs[i] = value;
  if (owner)
    owner->Changed();
}

CIntArrayInfoSaver::CIntArrayInfoSaver(SSaveData* data, bool autoSave) : m_bAutoSave(autoSave)
{
  for (SInfoValuePair& group : m_groups)
    group.owner = this;
  Bind(data);
}

void CIntArrayInfoSaver::Bind(SSaveData* data)
{
  for (int g = 0; g < kGroupCount; ++g) {
    std::vector<int32_t*>& refs = m_groups[g].refs;
    // Without a record the groups keep their sizes but hold null references, so Get and Set need a
    // real record bound first.
    refs.clear();
    for (const auto& [first, last] : kGroupWords[g])
      for (int n = first; n <= last; ++n)
        refs.push_back(data ? data->Word(n) : nullptr);
  }
  m_bBound = true;
}

void CIntArrayInfoSaver::SetPopupOfferValue(int32_t value) { m_groups[0].Set(40, value); }
void CIntArrayInfoSaver::SetPopupServerValue(int32_t value) { m_groups[0].Set(41, value); }

void CIntArrayInfoSaver::Changed() const
{
  if (m_bAutoSave && g_pGameData)
    g_pGameData->SetSaveDirty();
}

} // namespace Ovenfly
