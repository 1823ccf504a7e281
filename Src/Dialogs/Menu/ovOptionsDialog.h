#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

namespace Ovenfly {

class CDialogArg;

// The options: sound and music volume sliders, the language button that
// names the current language and opens the language list, support, the
// progress reset, the terms and privacy notice and OK. The sliders show and write the first two words of
// the save record.
class COptionsDialog : public CGroupedMenuDialog, public Ulmara::IEventHandler, public IOptionsDialog {
public:
  static constexpr const char* kLayoutName = "Options";
  // Element groups of the layout's roles.
  enum EGroup : int {
    Decoration = 0,
    OkButton = 1,
    LanguageButton = 2,
    SupportButton = 4,
    ResetButton = 8,
    SystemLanguageText = 10,
    GameLanguageText = 11,
    SameLanguageText = 12,
    // The system language's script, one group each: jp, ko, hans, hant.
    ScriptSprite = 13,
    kScriptCount = 4,
    PrivacyButton = 17,
  };

  // A volume slider: a knob moved along a track, its bar drawn up to the
  // knob. Positions are scene units; the value runs 0 at the left end to 1
  // at the right end.
  struct SSlider {
    enum EPiece : int { KnobIdle = 0, KnobPressed = 1, Bar = 2 };
    enum EState : int { Idle = 0, Dragging = 1 };
    static constexpr float kTickDistance = 0.15f;
    static constexpr float kMaxTickStep = 0.03f;
    static constexpr float kWheelStep = 0.01f;
    // Values below this read as 0.
    static constexpr float kOffBelow = 0.01f;

    explicit SSlider(CGameData* owner) : owner(owner) {}
    ~SSlider();
    SSlider(const SSlider&) = delete;
    SSlider& operator=(const SSlider&) = delete;

    // A track without length has no value: nothing is applied from it.
    bool HasTrack() const { return halfLength > 0.0f; }
    float Value() const;
    // The knob at the value; at build the knob's pictures move with it.
    void SetValue(float value, bool atBuild);
    void SetOffset(const Vector2& offset);
    // Starts a drag on the knob or the track; the knob zone is halved for
    // a mouse.
    bool Press(const Vector2& point, bool mouse);
    // The knob to x within the track, ticking the slider sound with the
    // travel; whether it moved.
    bool MoveKnobTo(float x);
    bool TrackContains(const Vector2& point) const;
    void AddArray(CRenderDataArray* array, int piece);
    void RenderPiece(int piece);
    // Pixels of a screen that the bar shows: those left of the knob.
    float BarClipWidth(int width, int height) const;

    Ulmara::CList<CRenderDataArray*> arrays; // owned
    int state = Idle;
    Vector2 knobHalf;
    Vector2 trackCentre;
    float halfLength = 0.0f;
    float halfHeight = 0.0f;
    Vector2 knob;
    CGameData* owner; // not owned
    Vector2 knobAtBuild;
    Vector2 boundsAtBuild;
    // The knob picture's own layout place.
    Vector2 knobLayout;
    float grabOffset = 0.0f;
    float travelled = 0.0f;

  private:
    // Where the knob pictures are drawn from their layout place.
    void PlaceKnobs();
    Vector2 m_knobShift;
    Vector2 m_barShift;
    float m_fOffsetY = 0.0f;
  };

  explicit COptionsDialog(CGameData* gameData);
  ~COptionsDialog() override;

  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;
  void Update(float dt) override;
  void Render() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void OnShow() override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // The language button's texts for the system and the game language.
  void RefreshLanguageTexts();
  // Shows the language button of the game language, else the first one.
  void SelectLanguageButton();
  // Ends a drag without applying its value (the application lost focus).
  void CancelSliderDrag() override;

  SSlider* GetMusicSlider() const { return m_pMusic.get(); }
  SSlider* GetSoundSlider() const { return m_pSound.get(); }
  CButtonNode* GetOkButton() const { return m_pOk; }
  CButtonNode* GetSupportButton() const { return m_pSupport; }
  CButtonNode* GetResetButton() const { return m_pReset; }
  CButtonNode* GetPrivacyButton() const { return m_pPrivacy; }
  CButtonNode* GetSelectedLanguageButton() const { return m_pSelectedLanguage; }
  const std::vector<std::pair<CButtonNode*, int>>& GetLanguageButtons() const { return m_languageButtons; }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;
  void BeforeBuild() override;
  void AfterBuild() override;

private:
  void BuildSliderPart(IObject* object, const char* part, float x, float y, float scaleX, float scaleY);
  CDialogArg* MakeArg(std::unique_ptr<CDialogArg>& arg, int dialog);
  void ApplyMusic(const SSlider& slider);
  void ApplySound(const SSlider& slider);
  void Apply(const SSlider& slider);
  void Subscribe(bool subscribe);

  std::unique_ptr<SSlider> m_pMusic;
  std::unique_ptr<SSlider> m_pSound;
  std::vector<std::pair<CButtonNode*, int>> m_languageButtons; // buttons in the base list
  CButtonNode* m_pOk = nullptr;
  CButtonNode* m_pSupport = nullptr;
  CButtonNode* m_pSelectedLanguage = nullptr;
  CButtonNode* m_pReset = nullptr;
  CButtonNode* m_pPrivacy = nullptr;
  std::unique_ptr<CDialogArg> m_pLanguageArg;
  std::unique_ptr<CDialogArg> m_pSupportArg;
  std::unique_ptr<CDialogArg> m_pResetArg;
  std::unique_ptr<CDialogArg> m_pPrivacyArg;
  IObject* m_pResetSound = nullptr; // not owned
  Vector2 m_lastPointer;
  bool m_bPointerDown = false;
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
