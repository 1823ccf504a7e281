/*
 * Takes a promo code by keyboard or paste, has the wallet server validate it, and shows the reward
 * or an error. Input and keyboard events mostly change m_code and set flags; Update then applies
 * the keyboard state, blinks the caret, submits and redraws the code texture. m_bWaiting is set
 * when a code is sent and blocks another submit until the answer is handled. The box, its picture
 * and its buttons form a group that stays hidden in the layout and is shown only while it is being
 * drawn.
 */
#include "Src/Dialogs/Wallet/ovRedeemEnterCodeDialog.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/Companion/Communicator.h"
#include "Platform/System/Clipboard.h"
#include "Platform/System/CriticalSection.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Wallet/ovRedeemCodeTexture.h"
#include "Src/Dialogs/Wallet/ovRedeemErrorDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemPasteButton.h"
#include "Src/Dialogs/Wallet/ovRedeemRewardDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemWords.h"
#include "Src/Dialogs/Kit/ovTypedDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "ZarN/ZTextConvert.h"
#include "ZarN/ZTextInput.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr char16_t kCaret = u'|';
constexpr int kRedeemEnterCodeDialogEvents[] = {int(EUserEventType::DialogLoaded), int(EUserEventType::OSKTextChanged),
                           int(EUserEventType::OSKVisibilityChanged), int(EUserEventType::DialogClosed)};

std::u16string FromUtf8(const char* utf8)
{
  char16_t units[Zarn::kTextInputLineSize];
  // Null is read as an empty text, and the output is bounded by the buffer's size.
  Zarn::Utf8ToUtf16(utf8 ? utf8 : "", units, Zarn::kTextInputLineSize);
  return units;
}

std::string ToUtf8(const std::u16string& text)
{
  // Zeroed and filled to at most one less than its size, so the list keeps a terminating zero.
  // Each UTF-16 unit is passed on as one code point.
  uint32_t points[Zarn::kTextInputLineSize] = {};
  const size_t count = std::min(text.size(), size_t(Zarn::kTextInputLineSize - 1));
  for (size_t i = 0; i < count; ++i)
    points[i] = text[i];
  char utf8[Zarn::kTextInputLineSize];
  Zarn::CodePointsToUtf8(points, utf8);
  return utf8;
}

const char* RedeemEnterCodeDialogOwnText(const IObject* object)
{
  const auto* text = dynamic_cast<const L::CTextObject*>(object);
  return text && text->GetText() ? text->GetText() : "";
}

Ulmara::CSceneManager* Scene()
{
  return Ulmara::g_pRenderModule ? &Ulmara::g_pRenderModule->GetSceneManager() : nullptr;
}

void Post(CGameData* game, int dialog, bool keepBelow)
{
  // Without a game or dispatcher nothing is sent.
  CDialogArg arg;
  arg.m_iDialogId = dialog;
  arg.m_bFlag = keepBelow;
  if (Ulmara::CEventDispatcher* dispatcher = game ? game->GetDispatcher() : nullptr)
    dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
}

} // namespace

CRedeemEnterCodeDialog::CRedeemEnterCodeDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::RedeemEnterCode, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  GetWalletHost().AddListener(&m_listener);
  // Without a session token no request is made here; RequestCodesWhenEnabled can make the same one
  // later.
  if (GetWalletHost().HasSessionToken())
    GetWalletHost().SendRedeem("get", "", 2, false, &m_codes);
}

CRedeemEnterCodeDialog::~CRedeemEnterCodeDialog()
{
  // The scene refers to the node and the dispatcher and wallet host to this dialog, so all three
  // let go before the members are destroyed.
  RemoveTextBoxNode();
  AddHandlers(false);
  GetWalletHost().RemoveListener(&m_listener);
}

void CRedeemEnterCodeDialog::OnWalletHostChanging(IWalletDialogHost& from, IWalletDialogHost& to)
{
  // The listener follows the host, so the destructor removes it from the one it is registered
  // with.
  from.RemoveListener(&m_listener);
  to.AddListener(&m_listener);
}

void CRedeemEnterCodeDialog::RequestCodesWhenEnabled()
{
  if (CRedeemWords(m_pOwner).IsRedeemEnabled())
    GetWalletHost().SendRedeem("get", "", 2, false, &m_codes);
}

void CRedeemEnterCodeDialog::AddHandlers(bool add)
{
  // Repeated calls with the same value do nothing, so OnClosed and the destructor may both remove
  // the handlers.
  if (!m_pDispatcher || add == m_bHandlersAdded)
    return;
  Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
  if (add)
    for (int id : kRedeemEnterCodeDialogEvents)
      m_pDispatcher->AddHandler(this, id);
  else
    m_pDispatcher->RemoveHandler(this);
  m_bHandlersAdded = add;
}

// Building.

CButton* CRedeemEnterCodeDialog::MakeButton(IObject* object)
{
  CButton* button = nullptr;
  // Only the paste button has its own class, and it is stored in m_pPaste here because the
  // caller's copy is a plain CButton pointer.
  if (Is(GetPropertyUIRedeemCode(object), "Button_Paste"))
    button = m_pPaste = new CRedeemPasteButton(object->GetName(), object);
  else
    button = new CButton(object->GetName(), object);
  button->SetState(Available, true);
  // The dialog decides what a tap does.
  button->SetCallback(MakeButtonCallback([] {}));
  m_buttons.PushBack(button);
  return button;
}

void CRedeemEnterCodeDialog::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  const char* rewardType = GetPropertyUIRedeemRewardType(object);
  // Grouped by campaign number, so that ShowStoredCode can show one campaign's objects and hide
  // the rest. The object goes on to the role checks too.
  if (*rewardType)
    m_rewardTypes[CRedeemWords::CampaignNumber(rewardType)].push_back(object);
  const char* role = GetPropertyUIRedeemCode(object);
  const int kind = object->GetTypeID();
  const bool container = kind == L::OBJECT_LAYOUT2D;
  const bool zone = kind == L::OBJECT_DUMMY;
  // The first container with a role makes its button, and dummies add hit zones to it. A zone that
  // comes before its container is ignored, as is a second container.
  const auto bind = [&](CButton*& button, bool hidden) {
    if (container && !button) {
      button = MakeButton(object);
      if (hidden)
        button->SetVisible(false);
    } else if (zone && button) {
      button->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    }
  };
  if (Is(role, "Button_Ok")) {
    bind(m_pOk, false);
  } else if (Is(role, "Button_Close")) {
    bind(m_pClose, false);
  } else if (Is(role, "Button_Delete")) {
    if (container && !m_pDelete) {
      object->SetVisible(false);
      // The group draws this object itself, so it joins before bind makes the button from it. The
      // check for an existing button keeps a second container out.
      m_group.push_back(object);
    }
    bind(m_pDelete, true);
  } else if (Is(role, "Button_Paste")) {
    // A local copy, since bind takes a reference to a CButton pointer and m_pPaste has a derived
    // type; MakeButton sets the member.
    CButton* paste = m_pPaste;
    if (container && !paste) {
      m_fPasteY = object->GetPosition().y;
      object->SetVisible(false);
      m_group.push_back(object);
    }
    bind(paste, true);
  } else if (Is(role, "TextBox_Zone")) {
    const Vector2 centre = object->GetPosition(), size = object->GetSize();
    // An object's position is its centre: centre (400, 300) and size (200, 60) give the corners
    // (300, 270) and (500, 330).
    m_zoneMin = {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f};
    m_zoneMax = {centre.x + size.x / 2.0f, centre.y + size.y / 2.0f};
    m_bHasZone = true;
  } else if (Is(role, "FAQLink")) {
    object->SetVisible(false);
  } else if (Is(role, "Code")) {
    m_pCode = object;
  } else if (Is(role, "TextBox")) {
    m_pTextBox = object;
    // The box's home height, from which RepositionGroup works out where the group belongs.
    m_fBoxLayoutY = object->GetPosition().y;
    m_group.push_back(object);
    // One "RT_Text" at a time: the old one leaves first.
    m_pCodeTexture.reset();
    m_pCodeTexture = std::make_unique<CRedeemCodeTexture>(object);
  } else if (Is(role, "TextBox_Text")) {
    // The layout's own text becomes the placeholder and its colour the drawing colour; the object
    // is hidden because the texture shows the text instead.
    m_placeholder = FromUtf8(RedeemEnterCodeDialogOwnText(object));
    m_textColor = object->GetColor();
    object->SetVisible(false);
  }
}

bool CRedeemEnterCodeDialog::BuildFromLayout()
{
  if (!CBaseDialogNode::BuildFromLayout())
    return false;
  // Not while the root's children were being walked.
  if (m_pTextBox)
    AttachSubstituteDelegate(GetLayout(), m_pTextBox, &m_textBoxDrawer);
  return true;
}

Ulmara::Layout::CUserObject* CRedeemEnterCodeDialog::GetSubstitute() const
{
  L::CLayout2D* layout = GetLayout();
  if (!layout || !m_pTextBox)
    return nullptr;
  // Looked up by path at each use, so no pointer to the substitute is kept that could outlive it.
  const std::string path = std::string(m_pTextBox->GetFullPath()) + ".Substitute";
  return dynamic_cast<L::CUserObject*>(layout->FindObject(path.c_str()));
}

// The text-box group.

CShadeNode* CRedeemEnterCodeDialog::Shade() const
{
  return m_pOwner ? dynamic_cast<CShadeNode*>(m_pOwner->GetScreenShade()) : nullptr;
}

void CRedeemEnterCodeDialog::DrawTextBoxGroup()
{
  if (!m_pLayoutNode || !m_bVisible)
    return;
  // The node draws beside the dialogs, with the dialogs' unscrolled matrix.
  Ulmara::CSceneManager* scene = Scene();
  Zarn::M4 saved;
  if (scene) {
    // The group is drawn under an identity world matrix, and the saved one is put back afterwards
    // so that later nodes are not shifted.
    saved = scene->m_world;
    scene->m_world.SetIdentity();
    scene->ApplyMatrices();
  }
  for (IObject* object : m_group) {
    // Visible just for this one draw. The objects stay hidden otherwise, so the layout's ordinary
    // pass does not draw them a second time.
    object->SetVisible(true);
    m_pLayoutNode->RenderObject(object);
    object->SetVisible(false);
  }
  if (scene) {
    scene->m_world = saved;
    scene->ApplyMatrices();
  }
}

void CRedeemEnterCodeDialog::ShowTextBoxOnTop(bool onTop)
{
  // The box is drawn either by the scene node above the shade or by the substitute in its place in
  // the layout. The two are switched against each other, so that it appears once.
  if (m_pTextBoxNode) {
    if (onTop)
      m_pTextBoxNode->Show();
    else
      m_pTextBoxNode->Hide();
  }
  if (L::CUserObject* substitute = GetSubstitute())
    substitute->SetVisible(!onTop);
  if (CShadeNode* shade = Shade())
    shade->m_bShown = onTop;
  RepositionGroup();
}

void CRedeemEnterCodeDialog::RepositionGroup()
{
  if (!m_pTextBox)
    return;
  const float target = std::max(m_fBoxLayoutY, kLowestBoxY);
  // Measured from where the box stands now, so a call with the box already in place does nothing.
  // With a layout height of 200 and a limit of, say, 260, a box at 200 moves by 60 and one at 260
  // by 0.
  const float dy = target - m_pTextBox->GetPosition().y;
  if (dy == 0.0f)
    return;
  // Read before the buttons move, because MoveTo shifts objects that belong to this group as well.
  std::vector<Vector2> offsets;
  for (IObject* object : m_group)
    offsets.push_back(object->GetOffset());
  // Only the hit zones are the buttons' to move: MoveTo also puts the
  // button's object on the zone's centre, which the loop below undoes.
  for (CButton* button : {m_pDelete, static_cast<CButton*>(m_pPaste)})
    if (button) {
      const Vector2 centre = button->GetCenter();
      button->MoveTo({centre.x - button->m_position.x, centre.y + dy - button->m_position.y});
    }
  for (size_t i = 0; i < m_group.size(); ++i)
    PlaceLayoutObject(m_group[i], {offsets[i].x, offsets[i].y + dy});
  // The touch zone and the paste button's height are kept as plain numbers and have to follow the
  // box, or taps would be tested at its old place.
  m_zoneMin.y += dy;
  m_zoneMax.y += dy;
  m_fPasteY += dy;
}

void CRedeemEnterCodeDialog::RemoveTextBoxNode()
{
  if (!m_pTextBoxNode)
    return;
  // Takes the node out of the scene but keeps the object, which OnShow uses again.
  if (Ulmara::CSceneManager* scene = Scene())
    scene->RemoveNode(m_pTextBoxNode.get());
}

// Showing and closing.

void CRedeemEnterCodeDialog::ShowStoredCode()
{
  CRedeemWords words(m_pOwner);
  if (m_pCode && !words.GetCode().empty())
    SetPlainText(m_pCode, words.GetCode().c_str());
  for (auto& [campaign, objects] : m_rewardTypes)
    for (IObject* object : objects)
      object->SetVisible(false);
  // A stored campaign below 1 shows the objects of campaign 1.
  const int campaign = std::max(words.GetCampaign(), 1);
  for (IObject* object : m_rewardTypes[campaign])
    object->SetVisible(true);
}

void CRedeemEnterCodeDialog::OnShow()
{
  if (m_pOk)
    m_pOk->SetVisible(true);
  ShowStoredCode();
  Zarn::SetTextInputVisible(false);
  SetCaret(false);
  m_fCaretTimer = kCaretPeriod;
  // Makes the first Update after this show look for a reward that is still unclaimed.
  m_bShowChecked = false;
  AddHandlers(true);
  if (CShadeNode* shade = Shade()) {
    shade->UpdateHole(true);
    shade->m_bShown = false;
  }
  RepositionGroup();
  if (!m_pTextBoxNode)
    m_pTextBoxNode = std::make_unique<Ulmara::CQuickNode>(kTextBoxNodeName, &m_textBoxDrawer);
  m_pTextBoxNode->Hide();
  // Removed before it is added, so that a repeated show does not leave the node in the scene
  // twice.
  RemoveTextBoxNode();
  if (Ulmara::CSceneManager* scene = Scene())
    scene->AddNode("GameDialogsHUD", m_pTextBoxNode.get(), 0);
  if (L::CUserObject* substitute = GetSubstitute())
    substitute->SetVisible(true);
}

void CRedeemEnterCodeDialog::OnClosed()
{
  m_code.clear();
  // The code is emptied first; SetCaret, reached through CloseKeyboard, checks for an empty text
  // before it takes off a character.
  m_bEmpty = true;
  CloseKeyboard();
  Zarn::SetTextInputText("");
  m_bKeyboardActive = m_bKeyboardRequested = false;
  m_fDebounce = 0.0f;
  AddHandlers(false);
  if (CShadeNode* shade = Shade())
    shade->m_bShown = false;
  RepositionGroup();
  RemoveTextBoxNode();
}

void CRedeemEnterCodeDialog::Clear()
{
  // The box's sprite gets its own picture back while the layout is there.
  m_pCodeTexture.reset();
  CBaseDialogNode::Clear();
  // The substitute is found through m_pTextBox, so this has to come before that pointer is
  // cleared.
  if (L::CUserObject* substitute = GetSubstitute()) {
    // The table entry goes first, while the object is still there to give its path.
    GetLayout()->GetObjectTable().Remove(substitute->GetFullPath());
    GetLayout()->GetRoot()->RemoveChild(substitute, true);
  }
  RemoveTextBoxNode();
  m_pTextBoxNode.reset();
  m_group.clear();
  // The keyboard's line is emptied only if something was typed, not for a placeholder.
  if (!m_code.empty() && !m_bEmpty)
    Zarn::SetTextInputText("");
  m_pOk = m_pClose = m_pDelete = m_pPaste = nullptr;
  m_pCode = m_pTextBox = nullptr;
  m_bHasZone = false;
  m_rewardTypes.clear();
  m_bEmpty = true;
  m_bWaiting = false;
  m_bSubmitRequested = false;
  m_iBlinkSteps = 0;
}

// The typed code.

std::string CRedeemEnterCodeDialog::CodeUtf8() const { return ToUtf8(m_code); }

std::string CRedeemEnterCodeDialog::GetCodeText() const { return CodeUtf8(); }

// m_bEmpty can be true while m_code holds the placeholder's letters, so the length alone does not
// tell whether a code was entered. A code typed exactly like the placeholder counts as one.
bool CRedeemEnterCodeDialog::IsPlaceholder() const { return m_bEmpty || m_code == m_placeholder; }

void CRedeemEnterCodeDialog::SetBoxText() { Zarn::SetTextInputText(CodeUtf8().c_str()); }

void CRedeemEnterCodeDialog::SetCaret(bool shown)
{
  if (shown == m_bCaretShown)
    return;
  m_bCaretShown = shown;
  // The caret is a real last character of m_code, not something drawn over it. Code that appends
  // to the text has to take it off first, as InsertText does, or it would end up in the middle.
  if (shown)
    m_code += kCaret;
  else if (!m_code.empty() && m_code.back() == kCaret)
    m_code.pop_back();
  m_bRedrawRequested = true;
}

void CRedeemEnterCodeDialog::PutBackPlaceholder()
{
  // The placeholder goes into m_code only; the keyboard's line stays empty, so typing does not
  // continue from it.
  Zarn::SetTextInputText("");
  m_code = m_placeholder;
  m_bEmpty = true;
  m_bRedrawRequested = true;
}

void CRedeemEnterCodeDialog::OnTextChanged(const char* utf8)
{
  HidePaste();
  // The new text replaces m_code together with its caret, so the flag is cleared to match and the
  // caret is put back at the end if typing goes on.
  const bool caret = m_bCaretShown;
  m_bCaretShown = false;
  m_code = FromUtf8(utf8);
  if (m_code.size() > kMaxCodeLength) {
    m_code.resize(kMaxCodeLength);
    // The cut text is written back, so that the keyboard's line and m_code agree.
    SetBoxText();
  }
  bool submit = false;
  // A line break at the end means the enter key: "ABC" followed by two breaks becomes "ABC" and
  // asks for a submit.
  if (!m_code.empty() && m_code.back() == u'\n') {
    while (!m_code.empty() && m_code.back() == u'\n')
      m_code.pop_back();
    SetBoxText();
    submit = true;
    if (m_fCooldown <= 0.0f) {
      CloseKeyboard();
      m_fCooldown = kTapCooldown;
    }
    // Only noted here; Update does the submit in its own turn.
    m_bSubmitRequested = true;
  }
  if (m_pDelete)
    m_pDelete->SetVisible(!m_code.empty());
  m_bEmpty = m_code.empty();
  if (caret && !submit && m_bKeyboardActive)
    SetCaret(true);
  m_bRedrawRequested = true;
}

void CRedeemEnterCodeDialog::InsertText(const char* utf8)
{
  SetCaret(false);
  // m_code may hold the placeholder at this point, and the pasted text must replace it, not follow
  // it.
  if (m_bEmpty)
    m_code.clear();
  m_code += FromUtf8(utf8);
  if (m_pDelete && !m_code.empty())
    m_pDelete->SetVisible(true);
  if (m_code.size() > kMaxCodeLength)
    m_code.resize(kMaxCodeLength);
  m_bEmpty = m_code.empty();
  SetBoxText();
  m_bRedrawRequested = true;
}

// The keyboard.

void CRedeemEnterCodeDialog::OpenKeyboard()
{
  // Stops a running blink and makes the box opaque, as the blink may have been in its hidden
  // phase.
  m_iBlinkSteps = 0;
  SetTextBoxAlpha(255);
  if (m_bEmpty) {
    m_code.clear();
    Zarn::SetTextInputText("");
  }
  // This only asks for the keyboard. m_bKeyboardActive changes later, in ApplyKeyboardState, once
  // the visibility event has come and its debounce has run out.
  Zarn::SetTextInputVisible(true);
}

void CRedeemEnterCodeDialog::CloseKeyboard()
{
  Zarn::SetTextInputVisible(false);
  SetCaret(false);
  m_fCaretTimer = kCaretPeriod;
}

void CRedeemEnterCodeDialog::ApplyKeyboardState()
{
  m_bKeyboardActive = m_bCaretVisible = m_bKeyboardRequested;
  // With the timer at zero, Update shows the caret right after it has applied an opened keyboard.
  m_fCaretTimer = 0.0f;
  if (!m_bKeyboardActive) {
    SetCaret(false);
    // An untouched placeholder is still in m_code and needs nothing; a text emptied by typing gets
    // it back.
    if (m_code.empty())
      PutBackPlaceholder();
  } else if (m_bEmpty) {
    m_code.clear();
  }
  ShowTextBoxOnTop(m_bKeyboardActive);
}

void CRedeemEnterCodeDialog::HidePaste()
{
  if (m_pPaste)
    m_pPaste->SetVisible(false);
}

void CRedeemEnterCodeDialog::ShowPaste()
{
  // Needs m_pPaste, which OnPointerDown checks before the call.
  SetCaret(false);
  m_pPaste->SetVisible(true);
  if (!m_pTextBox || !m_pCodeTexture || m_pCodeTexture->GetWidth() <= 0)
    return;
  // Its pointer at the end of the typed code, never past the box.
  const Vector2 box = m_pTextBox->GetPosition(), size = m_pTextBox->GetSize();
  const float left = box.x - size.x / 2.0f, right = box.x + size.x / 2.0f;
  // Turns texture pixels into layout units: a box 300 wide with its left edge at 250 and a text
  // end of 256 in a 512 pixel texture gives 250 + 300 * 256 / 512 = 400.
  const float end = left + size.x * float(m_pCodeTexture->GetTextEnd()) / float(m_pCodeTexture->GetWidth());
  m_pPaste->MoveTo({std::min(end, right), m_fPasteY});
}

void CRedeemEnterCodeDialog::StartBlink()
{
  m_iBlinkSteps = kBlinkSteps;
  m_fBlinkTimer = kBlinkDelay;
}

void CRedeemEnterCodeDialog::SetTextBoxAlpha(int alpha)
{
  if (m_pTextBox)
    m_pTextBox->SetAlphaI(uint8_t(alpha));
}

void CRedeemEnterCodeDialog::StepBlink(float seconds)
{
  if (m_iBlinkSteps <= 0)
    return;
  m_fBlinkTimer -= seconds;
  if (m_fBlinkTimer > 0.0f)
    return;
  m_fBlinkTimer = kBlinkStep;
  --m_iBlinkSteps;
  const bool shown = m_pTextBox && m_pTextBox->GetAlphaI() == 255;
  // Each step flips the box, but the last one makes it opaque whatever came before. Four steps
  // from a visible box give the alphas 0, 255, 0, 255.
  SetTextBoxAlpha(m_iBlinkSteps == 0 || !shown ? 255 : 0);
}

bool CRedeemEnterCodeDialog::InTextBoxZone(const Vector2& point) const
{
  // The zone is kept in layout coordinates, so the dialog's own offset is taken off the point
  // first.
  const Vector2 at{point.x - m_offset.x, point.y - m_offset.y};
  return m_bHasZone && at.x >= m_zoneMin.x && at.x <= m_zoneMax.x && at.y >= m_zoneMin.y && at.y <= m_zoneMax.y;
}

// Input.

bool CRedeemEnterCodeDialog::OnPointerDown(const Vector2& point)
{
  if (CBaseDialogNode::OnPointerDown(point))
    return true;
  if (!InTextBoxZone(point)) {
    HidePaste();
    // The cooldown, shared by opening and closing, keeps quick taps from toggling the keyboard
    // back and forth.
    if (m_bKeyboardActive && m_fCooldown <= 0.0f) {
      CloseKeyboard();
      m_fCooldown = kTapCooldown;
    }
    return false;
  }
  // With the keyboard up, a tap in the box shows or hides the paste button.
  if (m_bKeyboardActive) {
    if (m_pPaste && !m_pPaste->IsVisible())
      ShowPaste();
    else
      HidePaste();
    return true;
  }
  if (m_fCooldown <= 0.0f) {
    OpenKeyboard();
    m_fCooldown = kTapCooldown;
  }
  return true;
}

bool CRedeemEnterCodeDialog::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible)
    return false;
  if (m_pOk && m_pOk->OnPointerUp(point)) {
    if (m_fCooldown <= 0.0f) {
      CloseKeyboard();
      m_fCooldown = kTapCooldown;
    }
    // The blink points at the box that still needs a code. The submit is requested all the same,
    // and Submit returns early for an empty or placeholder text.
    if (m_code.empty() || IsPlaceholder())
      StartBlink();
    m_bSubmitRequested = true;
    return true;
  }
  if (m_pClose && m_pClose->OnPointerUp(point)) {
    Close(false);
    return true;
  }
  if (m_pPaste && m_pPaste->OnPointerUp(point)) {
    HidePaste();
    InsertText(Platform::System::GetClipboardText().c_str());
    return true;
  }
  if (m_pDelete && m_pDelete->OnPointerUp(point)) {
    HidePaste();
    m_code.clear();
    Zarn::SetTextInputText("");
    m_bEmpty = true;
    m_bRedrawRequested = true;
    // With the keyboard up the box stays empty for typing; otherwise the placeholder comes back.
    if (!m_bKeyboardActive)
      PutBackPlaceholder();
    m_pDelete->SetVisible(false);
  }
  return false;
}

void CRedeemEnterCodeDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event)
    return;
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  switch (event->id) {
  case int(EUserEventType::DialogLoaded):
    // Any dialog shown over this one closes the keyboard.
    if (m_bKeyboardActive)
      CloseKeyboard();
    // A pending debounce is dropped and the closed state applied at once, so the box leaves the
    // top without waiting for the keyboard's event.
    m_fDebounce = -1.0f;
    m_bKeyboardRequested = false;
    ApplyKeyboardState();
    HidePaste();
    return;
  case int(EUserEventType::DialogClosed): {
    const bool onTop = dialogs && dialogs->IsTopDialog(m_iKind);
    if (m_bWaiting && onTop)
      return;
    const auto* arg = dynamic_cast<const CDialogArg*>(event->args);
    // When the error dialog closes and this one is on top again, the keyboard reopens for another
    // try.
    if (onTop && arg && arg->m_iDialogId == EDialogID::RedeemError && m_fCooldown <= 0.0f) {
      OpenKeyboard();
      m_fCooldown = kTapCooldown;
    }
    return;
  }
  case int(EUserEventType::OSKTextChanged):
    if (const auto* arg = dynamic_cast<const CStringArg*>(event->args))
      OnTextChanged(arg->m_szText);
    return;
  case int(EUserEventType::OSKVisibilityChanged):
    if (const auto* arg = dynamic_cast<const CIntArg*>(event->args))
      m_bKeyboardRequested = arg->m_iValue != 0;
    // Each visibility event restarts the debounce, so of several quick changes only the last one
    // is applied.
    m_fDebounce = kKeyboardDebounce;
    return;
  default:
    return;
  }
}

// Each frame.

void CRedeemEnterCodeDialog::Update(float seconds)
{
  IWalletDialogHost& wallet = GetWalletHost();
  if (m_bWaiting) {
    m_fAnswerCheck -= seconds;
    if (m_fAnswerCheck <= 0.0f) {
      m_fAnswerCheck = kAnswerCheck;
      // While an answer is awaited the connection is tested at intervals, but only if the server
      // is not authoritative and no other wallet dialog is up.
      if (!wallet.IsServerAuthoritative() && wallet.GetActiveCurrencyDialog() == 0 &&
          !(IsInternetAvailable() && wallet.IsHostReachable()))
        wallet.ShowNoInternetDialog(nullptr);
    }
  }
  if (!m_bShowChecked) {
    m_bShowChecked = true;
    CRedeemWords words(m_pOwner);
    if (words.HasUnclaimedReward()) {
      // A reward left over from an earlier answer is shown in place of the entry box, and the rest
      // of this frame is skipped.
      const CRedeemWords::SReward reward = words.GetReward();
      Close(true);
      ShowReward(CRedeemWords::RewardTypeName(reward.type), CRedeemWords::CampaignName(reward.campaign), reward.coins,
                 reward.gems, reward.restaurant, reward.upgradeLevel, reward.itemKind, reward.itemIndex);
      return;
    }
  }
  if (m_fDebounce >= 0.0f) {
    m_fDebounce -= seconds;
    if (m_fDebounce <= 0.0f) {
      // A negative value means that nothing is pending.
      m_fDebounce = -1.0f;
      ApplyKeyboardState();
    }
  }
  if (m_bKeyboardActive) {
    m_fCaretTimer -= seconds;
    if (m_fCaretTimer <= 0.0f) {
      m_fCaretTimer = kCaretPeriod;
      SetCaret(!m_bCaretShown);
    }
  }
  StepBlink(seconds);
  if (m_bSubmitRequested) {
    m_bSubmitRequested = false;
    Submit();
  }
  // Several changes in one frame lead to a single redraw, after the caret and submit steps.
  if (m_bRedrawRequested && m_pCodeTexture)
    m_pCodeTexture->Draw(m_code, m_textColor);
  m_bRedrawRequested = false;
  m_fCooldown -= seconds;
}

void CRedeemEnterCodeDialog::Submit()
{
  if (m_bWaiting)
    return;
  if (m_code.empty() || IsPlaceholder())
    return;
  IWalletDialogHost& wallet = GetWalletHost();
  // Old answers are dropped, so that a stale error or reward is not read as the reply to this
  // code.
  wallet.ClearRedeemAnswers();
  if (!wallet.IsServerAuthoritative() && !IsInternetAvailable()) {
    wallet.ShowNoInternetDialog(nullptr);
    return;
  }
  if (wallet.IsIntegrityProblem()) {
    wallet.ShowIntegrityError();
  } else if (wallet.HasSessionToken()) {
    // Set before the request goes out, so that an answer finds the dialog already waiting.
    m_bWaiting = true;
    m_fAnswerCheck = kAnswerCheck;
    wallet.SendRedeem("validate", CodeUtf8(), 2, wallet.IsServerAuthoritative(), &m_validate);
  } else {
    wallet.ShowTimeoutDialog(nullptr);
  }
}

// The answers.

void CRedeemEnterCodeDialog::UpdateRedeemButton()
{
  if (auto* map = m_pOwner ? dynamic_cast<CRestaurantSelection*>(m_pOwner->GetCurrentAppState()) : nullptr)
    map->RefreshRedeemButton();
}

void CRedeemEnterCodeDialog::OnCodesAnswer()
{
  IWalletDialogHost& wallet = GetWalletHost();
  const int end = ParseInt(wallet.GetRedeemAnswer("end"), 0);
  const bool partner = wallet.GetRedeemAnswer("name") == CRedeemWords::kPartnerCampaign;
  std::string code = wallet.GetRedeemAnswer("code");
  CRedeemWords words(m_pOwner);
  // Cleared first, so an answer without a usable code leaves none announced.
  words.ClearAnnouncedCode();
  const uint32_t now = uint32_t(Platform::Companion::Communicator::GetServerTime());
  // A code is announced only while it is still running and no reward waits to be claimed: with an
  // end of 2000, a server time of 1999 passes and 2000 does not.
  if (end > 0 && now < uint32_t(end) && !code.empty() && !words.HasUnclaimedReward()) {
    if (code.size() > size_t(CRedeemWords::kMaxCodeLength))
      code.resize(CRedeemWords::kMaxCodeLength);
    words.SetAnnouncedCode(partner ? 2 : 1, end, code);
  }
  UpdateRedeemButton();
  wallet.ClearRedeemAnswers();
}

void CRedeemEnterCodeDialog::OnValidateAnswer()
{
  IWalletDialogHost& wallet = GetWalletHost();
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  // The answer can come after the dialog was closed. A reward is then still stored, while an error
  // is dropped.
  const bool open = dialogs && dialogs->IsDialogOpen(m_iKind);
  if (open)
    if (const int verdict = wallet.GetActiveCurrencyDialog())
      dialogs->CloseDialog(verdict, true);
  const std::string error = wallet.GetRedeemAnswer("error");
  if (!error.empty()) {
    if (open && m_bWaiting) {
      if (error == "Version") {
        Post(m_pOwner, EDialogID::UpdateRequired, true);
      } else {
        if (auto* shown = dynamic_cast<CRedeemErrorDialog*>(dialogs->FindDialog(EDialogID::RedeemError)))
          shown->SetError(error, -1);
        // A code that has expired or been used cannot succeed on another try, so the entry closes
        // and the stored code words are cleared. Other errors leave the dialog open.
        if (error == "Expired" || error == "Used") {
          Close(true);
          CRedeemWords(m_pOwner).ClearCodeWords();
          UpdateRedeemButton();
        }
        Post(m_pOwner, EDialogID::RedeemError, true);
      }
    }
    m_bWaiting = false;
    return;
  }
  CRedeemWords::SReward reward;
  reward.id = ParseInt(wallet.GetRedeemAnswer("id"), 0);
  const std::string type = wallet.GetRedeemAnswer("type");
  const std::string campaign = wallet.GetRedeemAnswer("name");
  reward.type = CRedeemWords::RewardTypeIndex(type);
  reward.campaign = CRedeemWords::CampaignNumber(campaign);
  reward.coins = ParseInt(wallet.GetRedeemAnswer("coins"), 0);
  reward.gems = ParseInt(wallet.GetRedeemAnswer("gems"), 0);
  reward.restaurant = ParseInt(wallet.GetRedeemAnswer("location"), -1);
  reward.upgradeLevel = ParseInt(wallet.GetRedeemAnswer("upgradeLevel"), -1);
  std::string item = wallet.GetRedeemAnswer("item");
  const int place = ParseInt(wallet.GetRedeemAnswer("place"), -1);
  // The place number becomes part of the item's name: item "table" with place 2 is looked up as
  // "table2".
  if (place != -1)
    item += std::to_string(place);
  // Only the current restaurant's name tables are at hand.
  ILocationData* location = m_pOwner ? m_pOwner->GetLocationData() : nullptr;
  if (location && !item.empty() && reward.restaurant > 0 && reward.upgradeLevel >= 0 &&
      reward.restaurant == m_pOwner->m_iCurrentLocation) {
    // Apparatus names are tried before ingredient names. If neither matches, the item kind and
    // index keep their defaults.
    if (const int index = location->GetApparatusIndex(item.c_str()); index >= 0)
      reward.itemKind = 1, reward.itemIndex = index;
    else if (const int ingredient = location->GetIngredientIndex(item.c_str()); ingredient >= 0)
      reward.itemKind = 2, reward.itemIndex = ingredient;
  }
  // Stored and marked for saving before it is shown, so that a reward not yet claimed can be found
  // again by the first Update of a later show.
  CRedeemWords(m_pOwner).SetReward(reward);
  if (m_pOwner)
    m_pOwner->SetSaveDirty();
  if (open)
    ShowReward(type, campaign, reward.coins, reward.gems, reward.restaurant, reward.upgradeLevel, reward.itemKind,
               reward.itemIndex);
  else
    UpdateRedeemButton();
  m_bWaiting = false;
}

void CRedeemEnterCodeDialog::OnValidateFailed(bool willRetry)
{
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  if (!dialogs || !dialogs->IsDialogOpen(m_iKind))
    return;
  IWalletDialogHost& wallet = GetWalletHost();
  // A wallet dialog already on screen is not covered by another. Otherwise the integrity error
  // comes first, then a timeout if the host is reachable and the probe quick enough, and else the
  // missing connection.
  if (m_bWaiting && wallet.GetActiveCurrencyDialog() == 0) {
    if (wallet.IsIntegrityProblem())
      wallet.ShowIntegrityError();
    else if (IsInternetAvailable() && wallet.IsHostReachable() &&
             wallet.GetBestProbeTime() <= IWalletDialogHost::kSlowProbeMs)
      wallet.ShowTimeoutDialog(nullptr);
    else
      wallet.ShowNoInternetDialog(nullptr);
  }
  // While the wallet is going to retry, the dialog keeps waiting, which holds back a second
  // submit.
  if (!willRetry)
    m_bWaiting = false;
}

void CRedeemEnterCodeDialog::ShowReward(const std::string& type, const std::string& campaign, int32_t coins,
                                        int32_t gems, int32_t restaurant, int32_t upgradeLevel, int32_t itemKind,
                                        int32_t itemIndex)
{
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  if (auto* shown = dynamic_cast<CRedeemRewardDialog*>(dialogs ? dialogs->FindDialog(EDialogID::RedeemReward) : nullptr))
    shown->SetReward({type, campaign, coins, gems, restaurant, upgradeLevel, itemKind, itemIndex});
  Post(m_pOwner, EDialogID::RedeemReward, false);
}

} // namespace Ovenfly
