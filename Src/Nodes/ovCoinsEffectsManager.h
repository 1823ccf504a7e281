#pragma once
#include <vector>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulUserObject.h"
#include "Src/Game/ovRestaurantParts.h"

namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

using Ulmara::Vector2;

class CGameData;
class CLocationData;
class CRenderDataArray;

// One kitchen table's coins: what lies on it, its tap zone and its four
// effects.
struct SCoinsTable {
  bool coinsShown = false;
  bool pressed = false;
  bool coinsWaiting = false;
  bool counterStepped = false;
  bool tipShown = false;
  // Progress of the coins-taken effect at which the counter steps.
  float counterThreshold = 0.0f;
  Ulmara::MagicParticles::CEmitter* coinsEffect = nullptr;   // not owned
  Ulmara::MagicParticles::CEmitter* takenEffect = nullptr;   // not owned
  Ulmara::MagicParticles::CEmitter* touchedEffect = nullptr; // not owned
  Ulmara::MagicParticles::CEmitter* tipsEffect = nullptr;    // not owned
  // Layout units; empty (min above max) until a zone is set.
  float minX = 99.0f, minY = 99.0f, maxX = -99.0f, maxY = -99.0f;
  // Left, right and centre of the pile in the 4096-unit effect space.
  Vector2 anchors[3] = {};
  int coins = 0;
  int tip = 0;

  bool Contains(const Vector2& point) const
  {
    return minX <= point.x && point.x <= maxX && minY <= point.y && point.y <= maxY;
  }
};

// The coin piles, tips and their tap effects on the kitchen tables, drawn from
// the restaurant layout's "CoinsEffect" object. The restaurant data embeds
// one; the level drives it.
class CCoinsEffectsManager : public ICoinsEffects {
public:
  static constexpr int kTables = 4;
  // Role bits of "UI_CoinsEffectsLayoutPart".
  enum ERole : int { ROLE_COINS = 1, ROLE_COINS_TAKEN = 2, ROLE_COINS_TOUCHED = 4, ROLE_TIPS = 8 };
  static constexpr float kHoldThreshold = 0.67f;

  // Draws the arrays inside a layout, through a substitute user object.
  class CoinsRenderer : public Ulmara::Layout::CUserObject::Delegate {
  public:
    explicit CoinsRenderer(CCoinsEffectsManager* owner) : m_pOwner(owner) {}
    void OnTick(Ulmara::Layout::CUserObject::STickParams*) override {}
    void Render() override;

  private:
    CCoinsEffectsManager* m_pOwner;
  };
  // Draws the arrays as a scene node.
  class EffectRenderer : public Ulmara::CQuickNode::Delegate {
  public:
    explicit EffectRenderer(CCoinsEffectsManager* owner) : m_pOwner(owner) {}
    void Draw() override;

  private:
    CCoinsEffectsManager* m_pOwner;
  };

  // The game data gives the dispatcher, the tasks and the display; the
  // restaurant its number of customer places. Either may be null.
  CCoinsEffectsManager(CGameData* game, const CLocationData* location);
  ~CCoinsEffectsManager() override;
  CCoinsEffectsManager(const CCoinsEffectsManager&) = delete;
  CCoinsEffectsManager& operator=(const CCoinsEffectsManager&) = delete;

  // What the restaurant data and the paying customers call.
  void SetLayoutRoot(Ulmara::Layout::IObject* root) override { m_pLayoutRoot = root; }
  void SetTableZone(int table, Ulmara::Layout::IObject* zone) override;
  void RequestLayoutResource() override;
  void BindLayout() override;
  void ShowCoins(int table, int coins) override;
  void ShowTips(int table, int tip) override;
  void Reset() override;

  // What the level calls. Table numbers are 1 to 4.
  void CollectTable(int table);
  // True when the press hit coins on some table.
  bool OnPress(const Vector2& point);
  // The table whose coins the release collected (the highest), 0 for none.
  int OnRelease(const Vector2& point);
  void Update(float dt);
  bool AreAllSettled() const;
  void Clear();
  void DeleteRenderArrays();

  // Progress of an emitter through its working interval.
  static float Progress(const Ulmara::MagicParticles::CEmitter* emitter);

  SCoinsTable& Table(int table) { return m_tables[table - 1]; }

  float m_fFullTablesTimer = 0.0f;
  int m_iLastReportedSeconds = 0;
  std::vector<CRenderDataArray*> m_renderArrays; // owned, in drawing order
  Ulmara::Layout::IObject* m_pLayoutRoot = nullptr; // not owned
  SCoinsTable m_tables[kTables];
  CoinsRenderer m_coinsRenderer{this};
  EffectRenderer m_effectRenderer{this};

private:
  void RenderArrays();
  void SendTableEvent(int id, int value);

  CGameData* m_pGameData;
  const CLocationData* m_pLocation;
};

} // namespace Ovenfly
