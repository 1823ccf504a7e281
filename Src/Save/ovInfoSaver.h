#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Ovenfly {

struct SSaveData;
class CIntArrayInfoSaver;

// One group of the information area: references to record words, set through
// the owning saver so that a change marks the save dirty.
struct SInfoValuePair {
  CIntArrayInfoSaver* owner = nullptr;
  std::vector<int32_t*> refs;

  int32_t Get(size_t i) const { return *refs[i]; }
  void Set(size_t i, int32_t value);
  void SetFirst(int32_t value) { Set(0, value); }
  void SetSecond(int32_t value) { Set(1, value); }
};

class CInfoSaver {
public:
  virtual ~CInfoSaver() = default;
  virtual void Bind(SSaveData* data) = 0;
};

// Owner of the information area of the game record (int arrays 3 to 6),
// handed out in fixed groups of words.
class CIntArrayInfoSaver : public CInfoSaver {
public:
  static constexpr int kGroupCount = 15;

  CIntArrayInfoSaver(SSaveData* data, bool autoSave);

  void Bind(SSaveData* data) override;

  // Group 1 to 15.
  SInfoValuePair& Group(int number) { return m_groups[size_t(number - 1)]; }
  // When the offers pop-up opens; they survive an applied cloud copy.
  void SetPopupOfferValue(int32_t value);
  void SetPopupServerValue(int32_t value);
  int32_t GetPopupOfferValue() const { return m_groups[0].Get(40); }
  int32_t GetPopupServerValue() const { return m_groups[0].Get(41); }

  // Bits of the wallet client's flag word (68186); bit 0 marks an applied cloud copy.
  SInfoValuePair& FlagWordGroup() { return Group(15); }
  static constexpr size_t kFlagWordIndex = 4;
  // The wallet's stored requests are the records from the first stored
  // index (68192) up to the next free one (68191), both in the flag group.
  static constexpr size_t kNextStoredRequestIndex = 7;
  static constexpr size_t kFirstStoredRequestIndex = 8;
  // Its first word (68182) is 2 once the loot-box introduction was shown.
  SInfoValuePair& LootBoxIntroGroup() { return Group(9); }
  // The gift ring: five restaurants given away by promo codes (68160 to
  // 68164) and the index of the last one written (68165).
  SInfoValuePair& GiftRingGroup() { return Group(1); }
  static constexpr size_t kGiftRingFirst = 8;
  static constexpr size_t kGiftRingSlots = 5;
  static constexpr size_t kGiftRingCursor = 13;
  // The ring slot (0 to 4) that holds the restaurant; -1 when none does.
  int FindGift(int restaurant)
  {
    for (size_t slot = 0; restaurant > 0 && slot < kGiftRingSlots; ++slot)
      if (GiftRingGroup().Get(kGiftRingFirst + slot) == restaurant)
        return int(slot);
    return -1;
  }
  // The slot machine's pending winnings: coins (68189) and gems (68190).
  SInfoValuePair& SlotMachineGroup() { return Group(6); }
  // Third amount of result-message kind 28 (68228).
  SInfoValuePair& CupcakeRewardGroup() { return Group(14); }

  bool m_bAutoSave;
  bool m_bBound = false;

  // Marks the central object's save dirty when auto-save is on.
  void Changed() const;

private:
  SInfoValuePair m_groups[kGroupCount];
};

} // namespace Ovenfly
