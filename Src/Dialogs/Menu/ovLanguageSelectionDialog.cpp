/*
 * Builds and runs a scrolled list of languages from a layout in two walks. The first, Measure,
 * takes sizes from the dummies; ReadRows then makes a row of that size for each offered language,
 * and the second, BuildElement, hangs pictures and texts on the finished rows. What belongs to no
 * row goes into two array lists, one drawn under the rows and one over them. The dialog owns the
 * rows and hands the scroll bar plain pointers, so Clear drops both together. Presses and releases
 * go to the base's buttons first, then to the scroll bar.
 */
#include "Src/Dialogs/Menu/ovLanguageSelectionDialog.h"

#include <algorithm>
#include <tinyxml2.h>

#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Menu/ovOptionsDialog.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Row = CScrollBarItemLanguage;

// An object whose state is anything but "Idle" counts as part of the selected look.
bool IsIdleLook(const IObject* object) { return Is(GetPropertyUILangSelectionState(object), "Idle"); }

} // namespace

// Collects loose elements during the second walk and lives only as long as BuildFromLayout. There
// are two lists because the rows are drawn between them.
struct CLanguageSelectionDialog::SBuild {
  std::vector<SRenderElement> general;
  std::vector<SRenderElement> background;
};

CLanguageSelectionDialog::CLanguageSelectionDialog(CGameData* gameData)
  : CBaseDialogNode("Language Select", EDialogID::LanguageSelection, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CLanguageSelectionDialog::~CLanguageSelectionDialog() { CLanguageSelectionDialog::Clear(); }

// Reads dummies only and skips the layout filter that the second walk applies. Half sizes are
// taken at scale 1, so the scale of an enclosing layout does not change the row size.
void CLanguageSelectionDialog::Measure(IObject* object)
{
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_DUMMY) {
    const char* scrollPart = GetPropertyUIScrollBoxPart(object);
    const Vector2 half = HalfSize(object, {1.0f, 1.0f});
    if (Is(scrollPart, "ContentField")) {
      // Its own place: enclosing containers do not move it.
      m_pScrollBar->SetContentField(object->GetPosition());
      m_pScrollBar->SetContentSize(half);
    } else if (Is(scrollPart, "MarkerSelectionZone")) {
      m_pScrollBar->m_markerHalf = half;
    } else if (Is(GetPropertyUILangSelectionScreenPart(object), "Offset")) {
      m_rowHalf = half;
    }
  }
  if (IsContainerKind(kind))
    for (IObject* child : ChildrenOf(object))
      Measure(child);
}

// A language without a tag, or a dialog without an owner or a config, counts as not offered, which
// leaves the list empty rather than failing.
bool CLanguageSelectionDialog::IsOffered(int language) const
{
  const char* tag = Ulmara::GetLanguageTag(language);
  const Ulmara::CAppConfig* config = m_pOwner ? m_pOwner->GetAppConfig() : nullptr;
  if (language == kNoLanguage || !tag || !config)
    return false;
  const std::vector<std::string>& offered = config->GetLanguages();
  return std::find(offered.begin(), offered.end(), tag) != offered.end();
}

// Needs m_rowHalf from Measure and an existing scroll bar. Rows follow the order of the XML file,
// and a language the config does not offer leaves no gap.
void CLanguageSelectionDialog::ReadRows()
{
  WithXmlFile(kLanguagesFile, [&](const tinyxml2::XMLElement* root) {
    Xml::ForEachChild(root, "Language", [&](const tinyxml2::XMLElement* element) {
      const std::string code = Xml::Text(element, "ID");
      const int language = LanguageFromCode(code.c_str());
      if (!IsOffered(language))
        return;
      const int state = language == int(Zarn::g_CurrentLanguage) ? Row::Selected : Row::Idle;
      m_rows.push_back(
          std::make_unique<Row>(Xml::Text(element, "NameID"), code, language, state, m_rowHalf, m_pOwner));
      // The bar gets a plain pointer. It stays valid while m_rows grows, because the vector moves
      // the unique_ptrs and not the rows.
      m_pScrollBar->AddItem(m_rows.back().get());
    });
  });
}

void CLanguageSelectionDialog::AddToRows(IObject* object, const Vector2& offset, const Vector2& scale, int flags)
{
  // Every row prints its own name: no mesh is kept on the shared object.
  if (auto* text = dynamic_cast<L::CTextObject*>(object))
    text->SetGeometryCaching(false);
  const float layoutY = object->GetPosition().y * scale.y;
  for (const auto& row : m_rows) {
    CRenderDataArray* array = object->GetTypeID() == L::OBJECT_TEXT
                                  ? static_cast<CRenderDataArray*>(new CTextDataArray(1))
                                  : new CSpriteDataArray(1);
    // The object's own scaled y is taken off so that it lands on the row's centre: with position
    // 40, scale 1 and a row centred at 200, the offset is 160, and 160 + 40 = 200. Only x keeps
    // the layout's offset.
    array->SetElement(0, object, {offset.x, row->m_centre.y - layoutY}, scale, 0, flags, -1);
    array->m_iCount = 1;
    array->m_iId = IsIdleLook(object) ? Row::Idle : Row::Selected;
    array->m_iFlags = flags;
    row->m_elements.PushBack(array);
  }
}

void CLanguageSelectionDialog::BuildSprite(IObject* object, const Vector2& offset, const Vector2& scale,
                                           SBuild& build)
{
  const char* part = GetPropertyUILangSelectionScreenPart(object);
  const char* scrollPart = GetPropertyUIScrollBoxPart(object);
  const Vector2 at = Placed(object, offset, scale);
  if (Is(part, "Line")) {
    AddToRows(object, offset, scale, 0);
  } else if (Is(scrollPart, "ScrollMarker")) {
    auto* marker = new CSpriteDataArray(1);
    marker->SetElement(0, object, offset, scale, 0, 0, -1);
    marker->m_iCount = 1;
    m_pScrollBar->SetMarker(marker, at);
  } else if (Is(scrollPart, "MarkerStartPos")) {
    m_pScrollBar->m_fMarkerStartY = at.y;
  } else if (Is(scrollPart, "MarkerEndPos")) {
    m_pScrollBar->m_fMarkerEndY = at.y;
  } else if (Is(part, "Texture_LanguageName")) {
    // The picture goes to the row with the same language code. A picture whose language has no row
    // is dropped and does not fall through to the general elements.
    const char* code = GetPropertyUILangSelectionFlag(object);
    for (const auto& row : m_rows)
      if (row->GetCode() == code) {
        auto* image = new CSpriteDataArray(1);
        image->SetElement(0, object, {offset.x, offset.y + row->m_centre.y - at.y}, scale, 0, 0, -1);
        image->m_iCount = 1;
        row->SetImage(image, IsIdleLook(object));
      }
  } else if (Is(GetPropertyUIElement(object), "Dialog")) {
    build.background.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
  } else {
    build.general.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
  }
}

void CLanguageSelectionDialog::BuildElement(IObject* object, const Vector2& offset, const Vector2& scale,
                                            SBuild& build)
{
  const char* part = GetPropertyUILangSelectionScreenPart(object);
  switch (object->GetTypeID()) {
  case L::OBJECT_SPRITE2D:
    BuildSprite(object, offset, scale, build);
    return;
  case L::OBJECT_TEXT:
    if (Is(part, "Text_LanguageName"))
      AddToRows(object, offset, scale, Row::kNameFlag);
    else
      build.general.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
    return;
  case L::OBJECT_EFFECT:
    // Only the first tick effect counts. The rows share that one object, and the row already
    // selected shows its tick without waiting for a tap.
    if (Is(part, "Effect_Tick") && !m_pTickObject) {
      m_pTickObject = object;
      for (const auto& row : m_rows) {
        row->SetTick(object);
        if (row->GetState() == Row::Selected)
          row->ShowTickAtOnce();
      }
    }
    return;
  case L::OBJECT_LAYOUT2D:
  case L::OBJECT_CONTAINER: {
    if (Is(part, "Button_Back")) {
      // The element only marks the button's place in the drawing order; RenderList draws the
      // button itself there. The button's children are not walked.
      build.general.emplace_back(object, offset.x, offset.y, scale.x, scale.y, kBackGroup);
      if (!m_pBack) {
        m_pBack = CreateButton("Back", object, int(EUserEventType::CloseDialog), nullptr);
        m_pBack->SelectSet(1);
      }
      return;
    }
    // A nested layout places its children; a plain container's children
    // carry their own places.
    const bool nested = object->GetTypeID() == L::OBJECT_LAYOUT2D;
    const Vector2 own = object->GetScale();
    // Scales multiply on the way down: a layout of scale 0.5 inside a scale of 2 gives its
    // children 1.0.
    const Vector2 childOffset = nested ? Placed(object, offset, scale) : offset;
    const Vector2 childScale = nested ? Vector2{scale.x * own.x, scale.y * own.y} : scale;
    for (IObject* child : ChildrenOf(object))
      if (AcceptLayoutObject(child))
        BuildElement(child, childOffset, childScale, build);
    return;
  }
  default:
    return;
  }
}

bool CLanguageSelectionDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return false;
  // A missing layout returns before this point, so an earlier build stays intact. From here on the
  // old rows, arrays and buttons are gone.
  Clear();
  m_bClosed = false;
  m_pScrollBar = std::make_unique<CLangSelectionScrollBar>(m_pOwner);
  for (IObject* object : layout->GetRoot()->GetChildren())
    Measure(object);
  // The order matters: rows copy the size that Measure found, and BuildElement can only add to
  // rows that exist. One walk would fail if the size dummy came after the row's pictures in the
  // layout.
  ReadRows();
  SBuild build;
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      BuildElement(object, {0.0f, 0.0f}, {1.0f, 1.0f}, build);
  BuildRenderArrays(build.general, m_general);
  BuildRenderArrays(build.background, m_background);
  // The marker and its two end positions may come in any order in the layout, so it is placed only
  // after the whole walk.
  m_pScrollBar->UpdateMarker();
  return true;
}

void CLanguageSelectionDialog::OnShow()
{
  IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  if (m_pScrollBar) {
    m_pScrollBar->UpdateScissor();
    m_pScrollBar->SortItems();
  }
}

// The options dialog may lie under this one and show the language's name. If it is not found,
// nothing is refreshed.
void CLanguageSelectionDialog::OnClosed()
{
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  if (auto* options = dialogs ? dynamic_cast<COptionsDialog*>(dialogs->FindDialog(EDialogID::Options)) : nullptr)
    options->RefreshLanguageTexts();
}

void CLanguageSelectionDialog::Update(float dt)
{
  if (m_pScrollBar)
    m_pScrollBar->Update(dt);
}

// An array of the back group stands for the button, so it is never rendered itself, even while the
// button is hidden.
void CLanguageSelectionDialog::RenderList(Ulmara::CList<CRenderDataArray*>& list)
{
  ForEachArray(list, [this](CRenderDataArray* array) {
    if (IsContainerKind(array->m_iObjectKind) && array->m_iId == kBackGroup) {
      if (m_pBack && m_pBack->IsVisible())
        m_pBack->Draw();
      return;
    }
    array->Render();
  });
}

void CLanguageSelectionDialog::Render()
{
  if (!m_bVisible || !m_pScrollBar)
    return;
  RenderList(m_background);
  m_pScrollBar->RenderRows();
  RenderList(m_general);
  if (CRenderDataArray* marker = m_pScrollBar->GetMarker())
    marker->Render();
}

// The base goes first because it deletes the buttons. The row size is reset too, so a layout
// without the size dummy does not inherit the last one.
void CLanguageSelectionDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_pBack = nullptr; // the base deleted it
  m_rows.clear();
  DeleteArrays(m_general);
  DeleteArrays(m_background);
  m_pTickObject = nullptr;
  m_pScrollBar.reset();
  m_rowHalf = {0.0f, 0.0f};
}

void CLanguageSelectionDialog::SetOffset(const Vector2& offset)
{
  // The arrays move by a step but the scroll bar takes the whole offset: going from y 20 to 50
  // moves the arrays by 30 and passes 50 to the bar. The step is worked out before the base call,
  // while m_offset still holds the old place.
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  ForEachArray(m_general, [d](CRenderDataArray* array) { array->MoveBy(d); });
  ForEachArray(m_background, [d](CRenderDataArray* array) { array->MoveBy(d); });
  if (m_pScrollBar)
    m_pScrollBar->MoveContent(offset);
}

bool CLanguageSelectionDialog::OnPointerDown(const Vector2& point)
{
  if (!m_pScrollBar)
    return false;
  if (m_bVisible && CBaseDialogNode::OnPointerDown(point)) {
    // The bar hears the press even when a button has taken it, but its answer is then ignored.
    m_pScrollBar->OnPointerDown(point);
    return true;
  }
  return m_pScrollBar->OnPointerDown(point);
}

bool CLanguageSelectionDialog::OnPointerUp(const Vector2& point)
{
  if (!m_pScrollBar)
    return false;
  if (m_bVisible)
    CBaseDialogNode::OnPointerUp(point);
  m_pScrollBar->OnPointerUp(point);
  // The release is reported as not taken, whatever the buttons or the bar did with it.
  return false;
}

bool CLanguageSelectionDialog::OnPointerMove(const Vector2& point)
{
  CBaseDialogNode::OnPointerMove(point);
  if (m_pScrollBar)
    m_pScrollBar->OnPointerMove(point);
  return false;
}

} // namespace Ovenfly
