#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovItemObject.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CCustomer;
class CDish;
class CGameData;
class CLocationData;
class CRequestBubble;

// One request drawn in a bubble.
struct SRequestVisual {
  SRequestVisual() = default;
  ~SRequestVisual();
  SRequestVisual(const SRequestVisual&) = delete;
  SRequestVisual& operator=(const SRequestVisual&) = delete;

  // A new scale has every record laid out again.
  void SetScale(float scale);

  // First: visible; fourth: laid out.
  bool flags[4] = {true, false, false, false};
  int state = 0;
  Ulmara::Layout::IObject* object = nullptr;
  bool ownsObject = false; // ordinary requests draw a clone of their own
  CDish* dish = nullptr;
  std::vector<std::unique_ptr<SItemObject>> records;
  int slot = 0;
  float scale = 1.0f;
  // The customer node's order entry: popped up, taken by a serve, served
  // (closing), and the pop or close timer.
  bool shown = false;
  bool taken = false;
  bool served = false;
  float timer = 0.0f;
};

// The customer at one counter place, with what it pays and the requests its
// bubble shows.
struct SCustomerState {
  enum EState : int { STATE_PAID = 1, STATE_PAID_WITH_TIP = 2, STATE_IDLE = 6, GONE_COINS_WAITING = 7 };
  // Per entry of a bubble's layout list, slots the customer nodes fill.
  using VisualTable = std::vector<std::array<void*, 5>>;

  SCustomerState(float dishTimeIncrement, float pairValue, int pairWord, const std::vector<SMoodTime>* moodTimes,
                 int place);
  ~SCustomerState();
  SCustomerState(const SCustomerState&) = delete;
  SCustomerState& operator=(const SCustomerState&) = delete;

  void Pay(bool withTip);
  void Reset();
  // One visual per open request that the dish bubble has a placement for.
  void BuildRequestVisuals();
  void BuildSpecialVisual();
  void ClearRequestVisuals();
  // A scene adds its children, which stand where it places them; other
  // objects add one record, shown when matching and a component of the dish
  // fits it.
  void AddDishVisual(SRequestVisual& visual, Ulmara::Layout::IObject* object, bool matching, float x, float y,
                     float scaleX, float scaleY);
  void ArrangeVisualPositions(SRequestVisual& visual);
  void AllocateVisualTables();
  void FreeVisualTables();

  VisualTable* m_pDishTable = nullptr;    // owned
  VisualTable* m_pCupcakeTable = nullptr; // owned
  bool m_bUnpaid = true;
  bool m_bNoRequestVisuals = false;
  int m_iCoins = 0;
  int m_iTip = 0;
  int m_iState = STATE_IDLE;
  int m_iStateWord = STATE_IDLE;
  CGameData* m_pGameData = nullptr;       // not owned
  CLocationData* m_pLocation = nullptr;   // not owned
  CRequestBubble* m_pDishBubble = nullptr;    // the restaurant's
  CRequestBubble* m_pCupcakeBubble = nullptr; // the restaurant's
  Ulmara::RGBA m_colors[2] = {{0, 150, 0, 255}, {0, 150, 0, 255}};
  float m_fDishTimeIncrement;
  int m_iPlace;
  std::string m_sName;
  // Coins selection zone, dish bubble, cupcake bubble, character selection
  // zone size, (unused), character selection zone position.
  Ulmara::Vector2 m_positions[6] = {};
  float m_fPairValue;
  int m_iPairWord;
  float m_bounds[4] = {99.0f, 99.0f, -99.0f, -99.0f};
  const std::vector<SMoodTime>* m_pMoodTimes; // the restaurant's
  std::vector<std::unique_ptr<SRequestVisual>> m_requestVisuals;
  std::vector<std::unique_ptr<SRequestVisual>> m_specialVisuals;
  bool m_flags[4] = {false, false, true, false}; // the fourth: the tables exist
  CCustomer* m_pCustomer = nullptr;
  // What the customer nodes keep of the customer in play. Walk side: 0 from
  // the left, 1 from the right.
  enum ESide : int { LEFT_SCR = 0, RIGHT_SCR = 1 };
  int m_iWalkSide = LEFT_SCR;
  float m_fWalkSpeed = 1.0f; // screen units per second
  bool m_bActive = false;
  bool m_bPaused = false; // by a tutorial, while waiting
  bool m_bAcceptsDishes = true;
  bool m_bLeaveAtOnce = false;
  // Set when the coins of the place's table were credited; Pay clears it.
  bool m_bCoinsTaken = false;
  bool m_bSatisfied = false;
  int m_iMoodFlags = 0;

private:
  // Whether a component of the dish fits the object.
  bool Matches(const CDish* dish, const Ulmara::Layout::IObject* object) const;
};

} // namespace Ovenfly
