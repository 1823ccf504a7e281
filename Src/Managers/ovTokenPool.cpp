/*
 * Gives each token its own zeroed heap byte at construction; after Clear both counts read zero and
 * nothing here refills them.
 */
#include "Src/Managers/ovTokenPool.h"

namespace Ovenfly {

CTokenPool::CTokenPool(CGameData* gameData) : m_pGameData(gameData)
{
  for (size_t i = 0; i < kFirstCount; ++i)
    m_first.push_back(std::make_unique<uint8_t>(0));
  for (size_t i = 0; i < kSecondCount; ++i)
    m_second.push_back(std::make_unique<uint8_t>(0));
}

void CTokenPool::Clear()
{
  m_first.clear();
  m_second.clear();
}

} // namespace Ovenfly
