#pragma once
#include <memory>
#include <vector>

#include "Src/Game/ovManagers.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Ovenfly {

class CGameData;
struct SAutomaticMachine;

// The special-offer machines of the restaurants, read from each restaurant's
// file "Loc%02d" and kept in reading order. The offer state itself lives in
// the save's special-machine slots.
class CSpecialOfferMachines : public ISpecialOfferMachines {
public:
  explicit CSpecialOfferMachines(CGameData* gameData);
  ~CSpecialOfferMachines() override;

  std::vector<SSpecialOfferMachine*> GetMachines(int location) const override;
  // Appends the restaurant's machines; an offer already kept is not read
  // twice (the restaurant loader and the cloud load ask again).
  void Load(int location) override;
  void AttachToCurrentLocation() override;
  // -1 for every restaurant.
  void ExpireOffers(int location) override;
  std::vector<SSpecialOffer> GetOffers() const override;
  void Clear() override;

  SAutomaticMachine* FindByLocation(int location) const;

private:
  // Stores a running offer whose end has come as not started; true then.
  bool ExpireIfOver(int location, int type);
  bool IsKept(int location, int type) const;
  void ReadOffer(int location, const tinyxml2::XMLElement* offer);

  std::vector<std::unique_ptr<SAutomaticMachine>> m_machines;
  CGameData* m_pGameData;
};

} // namespace Ovenfly
