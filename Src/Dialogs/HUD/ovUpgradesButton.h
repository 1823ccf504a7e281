#pragma once
#include "Src/Dialogs/Kit/ovButtonNode.h"

namespace Ulmara::MagicParticles {
class CEffectFile;
class CEmitter;
} // namespace Ulmara::MagicParticles

namespace Ovenfly {

// Flags of the upgrades button's render elements, from "UI_UpgradesButton_Part".
enum EUpgradesButtonPart : int {
  Effect_Tick = 1,
  Sprite_StarYellow = 2,
  Sprite_StarGrey = 4,
  Sprite_DiscountIcon = 8,
  Sprite_NewListed = 16,
  Text_New = 32,
  Sprite_StarSpecial = 64,
};

// The part flag a "UI_UpgradesButton_Part" value names; 0 for anything else.
int UpgradesButtonPart(const char* name);

// One row of the kitchen-upgrade dialog: stays pressed once clicked (press
// mode 2), hit-tested against its Available sprites' box, with stars, a
// discount icon, a new-item mark and a tick effect the dialog switches by
// element flags and "PlaceNR".
class CUpgradesButton : public CButtonNode {
public:
  CUpgradesButton();
  ~CUpgradesButton() override;

  bool HitTest(const Vector2& point) override;
  void AddLayoutObject(IObject* object) override;
  void Update(float seconds) override;
  void CollectElements(IObject* object, const Vector2& position, const Vector2& scale,
                       std::vector<SRenderElement>& list, int stateBit, int setId) override;

  // Plays the tick to 90 % of its length and holds it there, fully drawn.
  void PlayTick();

  Ulmara::MagicParticles::CEmitter* m_pTick = nullptr;     // owned
  Ulmara::MagicParticles::CEffectFile* m_pTickFile = nullptr; // where the tick goes back
  // Written together: a tick is wanted once the emitter has stopped.
  bool m_bTickRequested = false;
  bool m_bTickShown = false;
  float m_fTickDuration = 0.0f;
};

} // namespace Ovenfly
