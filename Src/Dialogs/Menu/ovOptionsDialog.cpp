/*
 * Runs the options dialog: two volume sliders, a language button and several plain buttons, all
 * built from a layout. BuildElement sorts objects by type and part name into element groups,
 * buttons and slider pieces. Slider changes from a drag or the wheel go through Apply into the
 * save data, and the owner then applies them from there. The layout may hold one language button
 * per language; SelectLanguageButton shows one and hides the rest. The dialog listens for language
 * changes from construction to destruction, but acts on them only while it is open.
 */
#include "Src/Dialogs/Menu/ovOptionsDialog.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLanguageTexts.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Options = COptionsDialog;

// The button's container, its script sprites and its texts all carry this one name; BuildElement
// tells them apart by object type and depiction.
constexpr const char* kLanguagePart = "Button_LanguageSelection";
// The order must match the text groups from SystemLanguageText on, because BuildElement adds the
// index to that group.
constexpr const char* kLanguageTexts[] = {"SystemLanguage", "GameLanguage", "SameLanguage"};
// In the order of the script sprite groups.
constexpr const char* kScriptSprites[] = {"jp_system_language", "ko_system_language", "hans_system_language",
                                          "hant_system_language"};

// Names the pieces of the full-screen slider, whose sprites BuildElement leaves out.
bool IsFullScreenPart(const char* sliderPart)
{
  return Is(sliderPart, "Slider_FullScreen_Part") || Is(sliderPart, "Slider_FullScreen_Bounds") ||
         Is(sliderPart, "Slider_FullScreen") || Is(sliderPart, "Slider_FullScreen_Bar");
}

// The text's phrase: the one that names a language in its own language.
const L::CPhraseText* PhraseOf(const IObject* object)
{
  const auto* text = dynamic_cast<const L::CTextObject*>(object);
  return text ? dynamic_cast<const L::CPhraseText*>(text->GetTextSource()) : nullptr;
}

// Gives an empty string when there is no phrase or dictionary. A missing tag becomes an empty one,
// since a std::string must not be built from null. Both regional English tags are looked up as
// "en".
std::string PhraseIn(const L::CPhraseText* phrase, int language)
{
  if (!phrase || !phrase->GetDictionary())
    return {};
  std::string tag = Ulmara::GetLanguageTag(language) ? Ulmara::GetLanguageTag(language) : "";
  if (tag == "en-GB" || tag == "en-US")
    tag = "en";
  return PhraseInLanguage(phrase->GetDictionary()->GetDictionary(), phrase->GetPhraseID(), tag);
}

} // namespace

COptionsDialog::COptionsDialog(CGameData* gameData)
  : CGroupedMenuDialog("Options", EDialogID::Options, kLayoutName, gameData)
{
  Subscribe(true);
}

COptionsDialog::~COptionsDialog()
{
  Subscribe(false);
  COptionsDialog::Clear();
}

// The flag makes repeated calls harmless: the constructor subscribes, and the call after each
// build only matters if no dispatcher was there at construction.
void COptionsDialog::Subscribe(bool subscribe)
{
  Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher;
  if (!dispatcher || subscribe == m_bSubscribed)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  if (subscribe)
    dispatcher->AddHandler(this, int(EUserEventType::LanguageChanged));
  else
    dispatcher->RemoveHandler(this);
  m_bSubscribed = subscribe;
}

// Makes the argument once; later calls return the same one and ignore the dialog id. The member
// keeps ownership, so the pointer is good until Clear.
CDialogArg* COptionsDialog::MakeArg(std::unique_ptr<CDialogArg>& arg, int dialog)
{
  if (!arg) {
    arg = std::make_unique<CDialogArg>();
    arg->m_iDialogId = dialog;
  }
  return arg.get();
}

// These must exist before the walk: slider pieces are written straight into the two sliders, and
// the language buttons all share the one language argument.
void COptionsDialog::BeforeBuild()
{
  MakeArg(m_pLanguageArg, EDialogID::LanguageSelection);
  m_pMusic = std::make_unique<SSlider>(m_pOwner);
  m_pSound = std::make_unique<SSlider>(m_pOwner);
}

void COptionsDialog::AfterBuild()
{
  Subscribe(true);
  RefreshLanguageTexts();
  // The volumes are set only after the walk, when the track and the knob have been measured.
  if (const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr) {
    m_pMusic->SetValue(save->musicVolume, true);
    m_pSound->SetValue(save->sfxVolume, true);
  }
}

// Needs both sliders from BeforeBuild. Dummies only supply measurements, while sprites become
// drawn pieces. A part name containing "Music" goes to the music slider and any other name to the
// sound slider.
void COptionsDialog::BuildSliderPart(IObject* object, const char* part, float x, float y, float scaleX,
                                     float scaleY)
{
  const Vector2 at = Placed(object, {x, y}, {scaleX, scaleY});
  const Vector2 half = HalfSize(object, {scaleX, scaleY});
  const bool music = std::strstr(part, "Music") != nullptr;
  SSlider& slider = music ? *m_pMusic : *m_pSound;
  if (object->GetTypeID() == L::OBJECT_DUMMY) {
    if (Is(part, "Slider_Sound_Dummy") || Is(part, "Slider_Music_Dummy")) {
      slider.knobHalf = half;
    } else if (Is(part, "Slider_Sound_Bounds") || Is(part, "Slider_Music_Bounds")) {
      slider.halfLength = half.x;
      slider.halfHeight = half.y;
      slider.trackCentre = slider.boundsAtBuild = at;
    }
    return;
  }
  int piece = -1;
  if (Is(part, "Slider_Music") || Is(part, "Slider_Sound")) {
    const char* state = GetPropertyUIState(object);
    if (Is(state, "Available")) {
      piece = SSlider::KnobIdle;
      // Only the idle knob sets the knob's position; the pressed one is just another picture for
      // the same place.
      slider.knob = slider.knobAtBuild = slider.knobLayout = at;
    } else if (Is(state, "Pressed")) {
      piece = SSlider::KnobPressed;
    }
  } else if (Is(part, "Slider_Sound_Bar") || Is(part, "Slider_Music_Bar")) {
    piece = SSlider::Bar;
  }
  // A knob sprite in some other state is left out.
  if (piece < 0)
    return;
  auto* array = new CSpriteDataArray(1);
  array->SetElement(0, object, {x, y}, {scaleX, scaleY}, piece, 0, -1);
  array->m_iCount = 1;
  slider.AddArray(array, piece);
}

void COptionsDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                  std::vector<SRenderElement>& elements)
{
  const char* part = GetPropertyUIOptionsScreenPart(object);
  const char* sliderPart = GetPropertyUIOptionsSliderPart(object);
  const char* depiction = GetPropertyObjectDepiction(object);
  const auto add = [&](int group) { elements.emplace_back(object, x, y, scaleX, scaleY, group, 0, -1); };
  const auto button = [&](const char* name, int eventId, Ulmara::CEventArgs* arg) {
    return CreateButton(name, object, eventId, arg);
  };
  switch (object->GetTypeID()) {
  case L::OBJECT_DUMMY:
    // An empty slider part marks a dummy that has nothing to do with the sliders.
    if (*sliderPart)
      BuildSliderPart(object, sliderPart, x, y, scaleX, scaleY);
    return;
  case L::OBJECT_SPRITE2D:
    if (Is(sliderPart, "Slider_Music") || Is(sliderPart, "Slider_Sound") || Is(sliderPart, "Slider_Sound_Bar") ||
        Is(sliderPart, "Slider_Music_Bar")) {
      BuildSliderPart(object, sliderPart, x, y, scaleX, scaleY);
      return;
    }
    if (IsFullScreenPart(sliderPart) || Is(part, "Button_Facebook_Logo"))
      return;
    // A language sprite with an unlisted depiction falls through and is drawn as decoration.
    if (Is(part, kLanguagePart))
      for (int i = 0; i < kScriptCount; ++i)
        if (Is(depiction, kScriptSprites[i])) {
          add(ScriptSprite + i);
          return;
        }
    add(Decoration);
    return;
  case L::OBJECT_LAYOUT2D:
  case L::OBJECT_CONTAINER:
    if (Is(part, "Button_Ok")) {
      add(OkButton);
      // A second container of the same name still adds an element, but the button is made only
      // once. The reset, support and privacy buttons follow the same rule.
      if (!m_pOk) {
        m_pOk = button("Button_Ok", int(EUserEventType::CloseDialog), nullptr);
        m_pOk->SelectSet(1);
      }
    } else if (Is(part, "Button_Reset")) {
      add(ResetButton);
      if (!m_pReset)
        m_pReset = button("Button_Reset", int(EUserEventType::ShowDialog), MakeArg(m_pResetArg, EDialogID::ResetConfig));
    } else if (Is(part, "Button_Support")) {
      add(SupportButton);
      if (!m_pSupport)
        m_pSupport = button("Button_Support", int(EUserEventType::ShowDialog), MakeArg(m_pSupportArg, EDialogID::Support));
    } else if (Is(part, "Button_Privacy")) {
      add(PrivacyButton);
      if (!m_pPrivacy)
        m_pPrivacy = button("Button_Privacy", int(EUserEventType::ShowDialog),
                            MakeArg(m_pPrivacyArg, EDialogID::PrivacyPolicy));
    } else if (Is(part, kLanguagePart)) {
      add(LanguageButton);
      CButtonNode* made = button(kLanguagePart, int(EUserEventType::ShowDialog), m_pLanguageArg.get());
      // Here each container makes a button, kept with its language. They share one element group,
      // and ButtonOfGroup answers for it with whichever button is selected.
      m_languageButtons.emplace_back(made, LanguageFromCode(GetPropertyUILangSelectionFlag(object)));
    } else if (!Is(part, "Button_Facebook")) {
      BuildChildren(object, x, y, scaleX, scaleY, elements, [this](IObject* child) { return AcceptLayoutObject(child); });
    }
    return;
  case L::OBJECT_TEXT:
    if (Is(sliderPart, "Slider_FullScreen_Part") || Is(part, "Button_Facebook_Connected") ||
        Is(part, "Button_Facebook_Login"))
      return;
    if (Is(part, kLanguagePart))
      for (int i = 0; i < 3; ++i)
        if (Is(depiction, kLanguageTexts[i])) {
          add(SystemLanguageText + i);
          return;
        }
    add(Decoration);
    return;
  case L::OBJECT_SOUND:
    // The reset button may not exist yet when its sound is met, so the sound is only remembered
    // here and handed over in OnShow.
    if (Is(part, "Button_Reset_Pressed_Sound"))
      m_pResetSound = object;
    return;
  default:
    return;
  }
}

CButtonNode* COptionsDialog::ButtonOfGroup(int group) const
{
  switch (group) {
  case OkButton: return m_pOk;
  case LanguageButton: return m_pSelectedLanguage;
  case SupportButton: return m_pSupport;
  case ResetButton: return m_pReset;
  case PrivacyButton: return m_pPrivacy;
  default: return nullptr;
  }
}

// The phrase comes from the first text of the group that has one, and is then printed in the
// game's language. Without any phrase the text becomes empty. The script sprites and the other two
// texts are always hidden.
void COptionsDialog::RefreshLanguageTexts()
{
  const L::CPhraseText* phrase = nullptr;
  ForEachTextOfGroup(SameLanguageText, [&phrase](STextElement& element) {
    if (!phrase)
      phrase = PhraseOf(element.object);
  });
  // The button names the game's language once, in that language: the
  // system's language beside it only told the player what they had not
  // chosen.
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  // The saved language wins over the running one; the latter is used only when there is no save.
  const int game = NormalizeLanguage(save ? save->language : int(Zarn::g_CurrentLanguage));
  for (int i = 0; i < kScriptCount; ++i)
    SetGroupVisible(ScriptSprite + i, false);
  SetGroupVisible(SystemLanguageText, false);
  SetGroupVisible(GameLanguageText, false);
  SetGroupVisible(SameLanguageText, true);
  SetGroupText(SameLanguageText, PhraseIn(phrase, game).c_str());
}

void COptionsDialog::SelectLanguageButton()
{
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  const int game = save ? save->language : int(Zarn::g_CurrentLanguage);
  m_pSelectedLanguage = nullptr;
  for (const auto& [button, language] : m_languageButtons) {
    // Only the first button for the language is chosen, so duplicates stay hidden.
    const bool chosen = !m_pSelectedLanguage && language == game;
    button->SetState(chosen ? Available : Hidden, true);
    if (chosen)
      m_pSelectedLanguage = button;
  }
  // The player must still be able to reach the language list. With buttons for languages 2, 5 and
  // 7 and game language 4, nothing matches and the button for 2 is shown.
  if (!m_pSelectedLanguage && !m_languageButtons.empty()) {
    m_pSelectedLanguage = m_languageButtons.front().first;
    m_pSelectedLanguage->SetState(Available, true);
  }
}

void COptionsDialog::OnShow()
{
  // The save may have changed since the build, so the sliders are set from it again on each show.
  if (const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr) {
    if (m_pMusic)
      m_pMusic->SetValue(save->musicVolume, false);
    if (m_pSound)
      m_pSound->SetValue(save->sfxVolume, false);
  }
  SelectLanguageButton();
  PlaceAtDialogAnchor();
  if (m_pResetSound && m_pReset)
    m_pReset->m_pPressedSound = m_pResetSound;
}

void COptionsDialog::OnEvent(const Ulmara::SEvent* event)
{
  // While the dialog is closed the event is ignored; OnShow selects the right button again later.
  if (!event || event->id != int(EUserEventType::LanguageChanged) || !m_bOpen)
    return;
  SelectLanguageButton();
  RefreshLanguageTexts();
}

void COptionsDialog::SetOffset(const Vector2& offset)
{
  CGroupedMenuDialog::SetOffset(offset);
  // The sliders are not part of the base's elements. They are null before the first build and
  // after Clear.
  for (SSlider* slider : {m_pMusic.get(), m_pSound.get()})
    if (slider)
      slider->SetOffset(offset);
}

void COptionsDialog::ApplyMusic(const SSlider& slider)
{
  if (SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr) {
    // The save is written first because ApplyMusicSetting takes no value from here.
    save->musicVolume = slider.Value();
    m_pOwner->ApplyMusicSetting();
    // The wheel moves a knob without a drag's release.
    m_pOwner->SetSaveDirty();
  }
}

void COptionsDialog::ApplySound(const SSlider& slider)
{
  if (SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr) {
    save->sfxVolume = slider.Value();
    m_pOwner->GetSoundLoader();
    m_pOwner->ApplySoundVolume();
    m_pOwner->SetSaveDirty();
  }
}

void COptionsDialog::Apply(const SSlider& slider)
{
  // A track without length would divide by zero: the saved value stays.
  if (!slider.HasTrack())
    return;
  // The sliders are told apart by address, so callers must pass the member itself and not a copy.
  if (&slider == m_pMusic.get())
    ApplyMusic(slider);
  else
    ApplySound(slider);
}

bool COptionsDialog::OnPointerDown(const Vector2& point)
{
  m_bPointerDown = true;
  m_lastPointer = point;
  // A press taken by a button is still offered to both sliders, and the result is true if anything
  // took it.
  bool taken = CBaseDialogNode::OnPointerDown(point);
  for (SSlider* slider : {m_pMusic.get(), m_pSound.get()})
    if (slider && slider->Press(point, g_bMouseInput)) {
      SetPointerCaptured(true);
      taken = true;
    }
  return taken;
}

bool COptionsDialog::OnPointerMove(const Vector2& point)
{
  CBaseDialogNode::OnPointerMove(point);
  m_lastPointer = point;
  bool dragging = false;
  for (SSlider* slider : {m_pMusic.get(), m_pSound.get()})
    if (slider && slider->state == SSlider::Dragging) {
      // The grab offset keeps the knob from jumping under the pointer: with an offset of -4, a
      // pointer at 150 asks for a knob position of 146.
      slider->MoveKnobTo(point.x + slider->grabOffset);
      Apply(*slider);
      dragging = true;
    }
  return dragging;
}

bool COptionsDialog::OnPointerUp(const Vector2& point)
{
  m_bPointerDown = false;
  const bool taken = CBaseDialogNode::OnPointerUp(point);
  for (SSlider* slider : {m_pMusic.get(), m_pSound.get()})
    if (slider && slider->state == SSlider::Dragging) {
      // The drag ends before anything else, so later moves no longer reach the knob. The sound
      // volume is applied once more on release; the music already follows each move.
      slider->state = SSlider::Idle;
      SetPointerCaptured(false);
      if (m_pOwner)
        m_pOwner->SetSaveDirty();
      if (slider == m_pSound.get())
        Apply(*slider);
    }
  return taken;
}

// Ends a drag without a release and applies nothing. The knob stays put, and its value was already
// applied by the last move. Without a pointer down there is nothing to cancel.
void COptionsDialog::CancelSliderDrag()
{
  if (!m_bPointerDown)
    return;
  m_bPointerDown = false;
  for (SSlider* slider : {m_pMusic.get(), m_pSound.get()})
    if (slider && slider->state == SSlider::Dragging) {
      slider->state = SSlider::Idle;
      SetPointerCaptured(false);
    }
}

void COptionsDialog::Update(float)
{
  const float notches = GetWheelAmount();
  if (notches == 0.0f)
    return;
  const Vector2 pointer = GetPointerPosition();
  // The wheel acts only on the slider whose track lies under the pointer. The volume is applied
  // only when MoveKnobTo returns true, so a turn it refuses does not touch the save.
  for (SSlider* slider : {m_pMusic.get(), m_pSound.get()})
    if (slider && slider->TrackContains(pointer) && slider->MoveKnobTo(slider->knob.x + notches * SSlider::kWheelStep))
      Apply(*slider);
}

void COptionsDialog::Render()
{
  if (!m_bVisible)
    return;
  CGroupedMenuDialog::Render();
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  for (SSlider* slider : {m_pMusic.get(), m_pSound.get()}) {
    if (!slider)
      continue;
    // Only the bar's part left of the knob shows.
    const float knobPixel = slider->BarClipWidth(width, height);
    // With the knob at pixel 300 in a 1280 by 720 buffer, the bar is cut to 300 by 720 from the
    // corner. A negative height is raised to 0, because as an unsigned number it would become
    // huge.
    Zarn::Render::SetScissor(0, 0, uint32_t(knobPixel), uint32_t(std::max(0, height)));
    slider->RenderPiece(SSlider::Bar);
    // The clipping must end before the knob is drawn, or the knob's right half would be cut off
    // too.
    Zarn::Render::EndScissor();
    // The slider's state doubles as the index of the knob picture to draw.
    slider->RenderPiece(slider->state);
  }
}

// The base goes first, since its buttons point to the arguments freed below. The language
// subscription is left alone and survives a rebuild.
void COptionsDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  m_pLanguageArg.reset();
  m_pSupportArg.reset();
  m_pResetArg.reset();
  m_pPrivacyArg.reset();
  m_pMusic.reset();
  m_pSound.reset();
  m_languageButtons.clear();
  // The base's button list owned these, so they are only set to null.
  m_pOk = m_pSupport = m_pSelectedLanguage = m_pReset = m_pPrivacy = nullptr;
  m_pResetSound = nullptr;
  m_bPointerDown = false;
}

} // namespace Ovenfly
