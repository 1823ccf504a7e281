#pragma once
#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"

namespace Ovenfly {

class CGameData;
class IApparatus;

// The man who walks in from the left edge to a broken appliance, repairs it
// for the appliance's repair time and walks out again; the appliance owns
// him and drives him from its update.
class CRepairman final : public Ulmara::Layout::CUserObject::Delegate {
public:
  enum EState : int { WALKING_IN = 0, WALKING_OUT = 1, IDLE = 2, REPAIRING = 4, FINISHING = 6 };

  explicit CRepairman(CGameData* gameData) : m_pGameData(gameData) {}
  ~CRepairman();
  CRepairman(const CRepairman&) = delete;
  CRepairman& operator=(const CRepairman&) = delete;

  // The appliance layout's "Repairman" object: a scene whose Spine objects
  // he copies; he stands at its position while repairing.
  void Bind(Ulmara::Layout::IObject* object);
  void Start();
  void Update(float dt);
  void Reset();
  void Render() override;
  void OnSpineEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  Ulmara::CSpineAnimation* GetAnimation() const;

  int m_iState = IDLE;
  bool m_bBound = false;
  float m_fRepairTime = 0.0f;
  float m_fRepairElapsed = 0.0f;
  CGameData* m_pGameData;                       // not owned
  Ulmara::Layout::IObject* m_pSpine = nullptr;  // owned copy
  Ulmara::Layout::IObject* m_pBound = nullptr;  // the layout's
  IApparatus* m_pApparatus = nullptr;           // the caller, set before Start
  float m_fStartX = 0.0f;
  Ulmara::Vector2 m_current;
  Ulmara::Vector2 m_target;
  float m_fFactors[2] = {1.0f, 1.0f};
  float m_fSpeed = 3.2f; // scene units per second
  float m_fExitX = 0.0f;

private:
  // The listener is dropped after the animation update that called it.
  bool m_bDropListener = false;
  void MoveTo(float x, float y);
  void Play(const char* name, bool loop);
};

} // namespace Ovenfly
