#pragma once
#include <array>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location25/ovLoc25SodaMachine.h"

namespace Ovenfly {

// Levels 0 and 1: one filling animation of the "Apparatus" part; the drink
// is ready when it completes.
class CLoc25SodaMachine::DefaultApparatusImpl : public ApparatusDelegate {
public:
  explicit DefaultApparatusImpl(CLoc25SodaMachine& machine) : m_machine(machine) {}
  void OnTaken() override;
  void Setup() override;
  void OnReturned() override;
  void OnUsed() override;

private:
  void OnAnimationComplete(const SpineParams& params);
  void OnSquirt(const SpineParams& params);
  void OnSquirtStop(const SpineParams& params);
  CLoc25SodaMachine& m_machine;
};

// Level 2: bottles run along the "Track" and stop one after another at
// their positions, where they are filled; the last bottle to start stops
// first.
class CLoc25SodaMachine::Lvl2ApparatusImpl : public ApparatusDelegate {
public:
  explicit Lvl2ApparatusImpl(CLoc25SodaMachine& machine) : m_machine(machine) {}
  void OnTaken() override;
  void Setup() override;
  void OnReturned() override;
  void OnUsed() override;
  virtual void OnSquirt(const SpineParams& params);
  virtual void OnSquirtStop(const SpineParams& params);
  virtual void StartBottle(int place);
  virtual void ShiftBottles();

  std::array<int, kPositions> m_aiPasses{};
  bool m_bMoving = false;

protected:
  void OnPosition(const SpineParams& params);
  // The listeners and poses both levels set up alike.
  void SetupBottles(const char* const* positionEvents, int count);
  bool IsReady(int place) const;
  // The bottle's progress through its current animation, 0 to 1.
  float Progress(int place) const;
  CLoc25SodaMachine& m_machine;
};

// Level 3: a filling "Base" fills the bottles, which a "BackTrack" brings
// back; taking, returning and using are level 2's.
class CLoc25SodaMachine::Lvl3ApparatusImpl : public Lvl2ApparatusImpl {
public:
  using Lvl2ApparatusImpl::Lvl2ApparatusImpl;
  void Setup() override;
  void OnSquirt(const SpineParams& params) override;
  void OnSquirtStop(const SpineParams& params) override;
  void StartBottle(int place) override;
  void ShiftBottles() override;

  bool m_bBaseRunning = false;

private:
  void OnBottleStop(const SpineParams& params);
};

} // namespace Ovenfly
