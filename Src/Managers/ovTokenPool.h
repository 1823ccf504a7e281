#pragma once
#include "Src/Game/ovManagers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ovenfly {

class CGameData;

// A small set of preallocated one-byte tokens the game data makes at
// start-up: two lists, both made full and freed whole.
class CTokenPool : public ISocialObjectPool {
public:
  static constexpr size_t kFirstCount = 15;
  static constexpr size_t kSecondCount = 3;

  explicit CTokenPool(CGameData* gameData);
  void Clear() override;

  size_t GetFirstCount() const { return m_first.size(); }
  size_t GetSecondCount() const { return m_second.size(); }

private:
  CGameData* m_pGameData;
  std::vector<std::unique_ptr<uint8_t>> m_first;
  std::vector<std::unique_ptr<uint8_t>> m_second;
};

} // namespace Ovenfly
