#pragma once
#include <memory>
#include <vector>

#include "Src/Apparatus/Location24/ovLoc24PotCooker.h"
#include "Src/Game/ovGlowHelper.h"

namespace Ovenfly {

// Restaurant 24's rice cooker: every place is a pot that glows while its
// rice is done, the rice taking the pot's colour, with sounds for its states.
class CLoc24RiceCooker : public CLoc24PotCooker {
public:
  CLoc24RiceCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                   Ulmara::CEventDispatcher* dispatcher);
  ~CLoc24RiceCooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void ResomeCooker(int place) override;
  void TakeItem(CItemNode* place) override;

  // The place's "Active" parts hide and its "Burning" ones show.
  void RefreshStateParts(int place);
  Ulmara::Layout::IObject* FindStateSound(const char* state) const;
  Ulmara::Layout::IObject* FindOutputSprite(int place) const;

  std::vector<Ulmara::Layout::IObject*> m_vecStateSounds;
  std::vector<Ulmara::Layout::IObject*> m_vecAcquiredObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecOutputSprites;
  std::unique_ptr<CGlowHelper> m_pGlow;

private:
  void PlayStateSound(const char* state);
  void Glow(int place, bool on);
};

} // namespace Ovenfly
