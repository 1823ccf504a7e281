#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovEventArgs.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class IPanelButton;
class CGameData;
class CLocationData;
class IApparatus;
class ILocationData;

// Gives a restaurant cupcakes: its saved stock and, while that restaurant is
// on screen, its cupcake heap (the refill panel put away). Answers the
// restaurant's data when it was on screen, else null.
ILocationData* GiveCupcakes(CGameData& game, int restaurant, int count);

// The small panel of a level that sells a refill of the restaurant's cupcake
// heap for gems: a refill button with the price, the gem count, a button to
// the shop and a close button, built from the panel's "UI_RefillCupcakesPart"
// objects while it is shown. Its root object's visible flag is its state.
class CRefillCupcakesPanel {
public:
  CRefillCupcakesPanel(CGameData* gameData, Ulmara::Layout::IObject* panel);
  ~CRefillCupcakesPanel();
  CRefillCupcakesPanel(const CRefillCupcakesPanel&) = delete;
  CRefillCupcakesPanel& operator=(const CRefillCupcakesPanel&) = delete;

  // Showing loads the panel's resources and builds its parts; hiding drops
  // them again. Asking for the current state does nothing.
  bool SetShown(bool show);
  bool IsShown() const;
  // Sorts the object's parts (a scene's children first, depth first).
  void Bind(Ulmara::Layout::IObject* object);
  void Unbind();
  void RefreshTexts();
  bool OnPointerDown(const Ulmara::Vector2& point);
  bool OnPointerUp(const Ulmara::Vector2& point);
  // Refills the heap for its price and hides the panel; without a refillable
  // heap or a refill for its ingredient's level nothing happens.
  void Refill();

  IPanelButton* m_pAddGemsButton = nullptr; // owned, these three while shown
  IPanelButton* m_pCloseButton = nullptr;
  IPanelButton* m_pRefillButton = nullptr;
  std::vector<IPanelButton*> m_buttons; // in creation order, not owned
  CDialogArg m_dialogArg;              // the add-gems button's: the shop
  CGameData* m_pGameData;
  Ulmara::Layout::IObject* m_pGemsCountText = nullptr; // not owned
  Ulmara::Layout::IObject* m_pRefillPriceText = nullptr;
  Ulmara::Layout::IObject* m_pPanel; // not owned
  Ulmara::Vector2 m_hitQuad[4];

private:
  CLocationData* Location() const;
  // The refillable heap when it limits its portions; null otherwise.
  IApparatus* LimitedHeap() const;
  // The button a "...SelectionZone" part belongs to, when it exists.
  IPanelButton* ButtonOfZone(const char* zone) const;
  // Makes nothing without the game's UI parts.
  void MakeButton(IPanelButton*& slot, Ulmara::Layout::IObject* object, const char* part);
  void SetHitQuad(const Ulmara::Layout::IObject* zone);
  void Close();
  void BuyRefill();
};

} // namespace Ovenfly
