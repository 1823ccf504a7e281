#pragma once
#include <memory>
#include <string>

#include "Src/Dialogs/Menu/ovLangSelectionScrollBarItem.h"

namespace Ovenfly {

class CGameData;
class CTickEffect;

// One language of the list: its name, a tick while it is the chosen one,
// and the choice itself (save record, fonts, texts, server).
class CScrollBarItemLanguage : public CLangSelectionScrollBarItem {
public:
  enum EState : int { Selected = 1, Idle = 2 };
  // The array flag of the name text among a row's elements.
  static constexpr int kNameFlag = 1;
  // The tick is drawn this far below its layout place, from the row's y.
  static constexpr float kTickDrop = 0.285f;

  CScrollBarItemLanguage(const std::string& nameId, const std::string& code, int language, int state,
                         const Vector2& half, CGameData* gameData);
  ~CScrollBarItemLanguage() override;

  void Render() override;
  void Update(float dt) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void Select() override;
  void Deselect() override;

  // The name in the game's current language.
  void RefreshName();
  // Exchanges what the rows show; places stay.
  void Swap(CScrollBarItemLanguage& other);
  // The chosen row's tick stands finished at once.
  void ShowTickAtOnce();
  // Each row gets its own emitter of the layout's tick effect.
  void SetTick(IObject* effect);
  // A look's image, placed at this row.
  void SetImage(CRenderDataArray* image, bool idleLook);

  int GetState() const { return m_iState; }
  int GetLanguage() const { return m_iLanguage; }
  const std::string& GetCode() const { return m_sCode; }
  CTickEffect* GetTick() const { return m_pTick.get(); }

private:
  int m_iState;
  std::unique_ptr<CTickEffect> m_pTick;
  IObject* m_pTickObject = nullptr; // not owned
  int m_iLanguage;
  std::string m_sCode;
  std::string m_sNameId;
  float m_fTickTime = 0.0f;
  CGameData* m_pGameData; // not owned
};

} // namespace Ovenfly
