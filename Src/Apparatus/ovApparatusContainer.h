#pragma once
#include "Src/Apparatus/ovApparatus.h"

namespace Ovenfly {

// A counter or station whose upgrade level is bought once and passed to the
// appliances standing on it. It has no places; its leftover layout objects are
// decoration shown by level. The children belong to the restaurant
// (IApparatus::m_children, in file order).
class CApparatusContainer : public CApparatus {
public:
  CApparatusContainer(const char* name, const char* nameId, int kind, CGameData* gameData,
                      Ulmara::CEventDispatcher* dispatcher);
  ~CApparatusContainer() override;

  void ParseUpgrade(const tinyxml2::XMLElement* element) override;
  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshVisuals() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;

  bool m_bChildrenUpgradesSeparate = false;
  int m_eChildKind = 4;
  std::vector<Ulmara::Layout::IObject*> m_lDecorParts;

private:
  // A decoration part whose resource the current level uses.
  bool UsesResource(const Ulmara::Layout::IObject* part) const;
};

} // namespace Ovenfly
