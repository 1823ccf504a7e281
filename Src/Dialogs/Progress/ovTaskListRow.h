#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovTickEffect.h"

namespace Ovenfly {

class CGameData;
struct STask;

// One task of the task list: its claim and help buttons, its tick and its
// copies of the row objects; what it shows comes from its task.
struct STaskListRow {
  // Display states.
  enum EDisplay : int { Shown = 1, Waiting = 2, Revealing = 3, NotCompleted = 4 };
  // Visibility classes against the content field.
  enum EVisibility : int { Outside = 0, CutAbove = 1, CutBelow = 2, Inside = 3 };
  // Look tags of the row objects.
  enum ELook : int { AnyLook = 0, ActiveLook = 1, InactiveLook = 2 };
  // Part flags of the row objects.
  enum EPart : int { OtherPart = 0, CoinsPart = 1, GemsPart = 2, CoinsText = 3, XpText = 4, TaskText = 5 };

  struct SEntry {
    std::unique_ptr<CRenderDataArray> array;
    int look;
    int part;
  };

  bool collapseDone = false;
  bool revealStarted = false;
  bool revealFinished = false;
  float collapseFraction = 0.0f;
  float revealFactor = 0.0f;
  std::unique_ptr<CButtonNode> claimButton;
  std::unique_ptr<CButtonNode> helpButton;
  CGameData* gameData = nullptr; // not owned
  STask* task = nullptr;         // the tasks manager's
  int32_t display = NotCompleted;
  int32_t visibility = Inside;
  std::unique_ptr<CTickEffect> tick;
  std::vector<SEntry> entries;
  Vector2 placed; // displacement applied to the arrays and the buttons

  // Moves the row's arrays and buttons to that displacement from where
  // they were built.
  void PlaceAt(const Vector2& displacement);
  // The alpha of an object of that look now; -1: not drawn.
  int LookAlpha(int look) const;
};

} // namespace Ovenfly
