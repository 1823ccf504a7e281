#pragma once
#include <array>
#include <vector>

#include "Framework/Layout/ulUserObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Nodes/ovFloatingText.h"

namespace Ulmara {
class CTexAnim;
}

namespace Ovenfly {

class CApparatusNode;

// The bin a dragged item is thrown into: it costs the item's discard coins,
// shows them as a rising "-amount" text drawn in place of the "TrashBinText"
// object, counts for achievements and opens its lid while an item hovers.
// A bin is never bought and has no upgrades.
class CTrashBin : public CApparatus, public Ulmara::Layout::CUserObject::Delegate {
public:
  enum ELidState : int { LID_CLOSED = 0, LID_HALF_OPEN = 1, LID_OPEN = 2 };
  static constexpr int kTextCount = 3;

  CTrashBin(const char* name, const char* nameId, int kind, CGameData* gameData, Ulmara::CEventDispatcher* dispatcher);
  ~CTrashBin() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool UpgradeToNextLevel() override { return false; }
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;

  // The user object's delegate: the floating texts.
  void OnTick(Ulmara::Layout::CUserObject::STickParams*) override {}
  void Render() override;

  // Throws the node's item away at the point: the level loses the item's
  // discard coins, shown by a floating text.
  void DiscardItem(CApparatusNode& node, const Vector2& point, bool playSound, bool animateLid);

  Ulmara::Layout::IObject* m_pLidObject = nullptr; // the layout's
  std::vector<std::array<Vector2, 4>> m_lSelectionQuads;
  int m_eState = LID_CLOSED;
  SFloatingText m_aTexts[kTextCount];

protected:
  // The lid's animation; null without a lid or while its picture is not
  // loaded.
  Ulmara::CTexAnim* LidAnimation() const;
  // Plays the lid towards open or closed, from the end when it stood still.
  void PlayLid(bool open);

private:
  void UpdateLid(float dt);
  // The discard coins of every item the node's item holds, at their
  // current levels.
  static int DiscardCost(const CItemData& item);
};

} // namespace Ovenfly
