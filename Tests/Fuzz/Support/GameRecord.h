#pragma once
#include "Src/Save/ovSaveData.h"

#include <cstdint>
#include <cstring>
#include <memory>

// The game's saved records as outside bytes: fresh records changed by the
// input, read as 8-byte changes (a little-endian word number, taken modulo the
// game record's word count, then the word's new value), so that a short input
// reaches any word of the 275 kB record.
namespace Fuzz {

struct SGameRecords {
  static constexpr size_t kWords = Ovenfly::kSaveDataSize / 4;

  SGameRecords(const uint8_t* begin, const uint8_t* end)
    : game(std::make_unique<Ovenfly::SSaveData>()), tutorials(std::make_unique<Ovenfly::STutorialsSaveData>())
  {
    Ovenfly::CDataIniter gameIniter;
    gameIniter.SetData(game.get());
    gameIniter.Init();
    Ovenfly::CTutorialsDataIniter tutorialIniter;
    tutorialIniter.SetData(tutorials.get());
    tutorialIniter.Init();
    for (const uint8_t* at = begin; end - at >= 8; at += 8) {
      uint32_t word;
      int32_t value;
      std::memcpy(&word, at, 4);
      std::memcpy(&value, at + 4, 4);
      *game->Word(int(word % kWords)) = value;
    }
  }

  std::unique_ptr<Ovenfly::SSaveData> game;
  std::unique_ptr<Ovenfly::STutorialsSaveData> tutorials;
};

} // namespace Fuzz
