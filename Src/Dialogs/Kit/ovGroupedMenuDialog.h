#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

struct STextElement;

// A menu built as a list of render groups: every element carries the group
// of the role its layout gives it; a button's container is drawn by the
// button, other containers through their children, and a group can be
// hidden as a whole. The dialogs say which objects become which group.
class CGroupedMenuDialog : public CBaseDialogNode {
public:
  ~CGroupedMenuDialog() override;

  bool BuildFromLayout() override;
  void Render() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;

  // Groups 0 to 63; all are shown after building.
  void SetGroupVisible(int group, bool visible);
  bool IsGroupVisible(int group) const;
  const Ulmara::CList<CRenderDataArray*>& GetElements() const { return m_elements; }
  // Every text element of the group.
  void ForEachTextOfGroup(int group, const std::function<void(STextElement&)>& visit) const;
  // Gives every text element of the group its own text.
  void SetGroupText(int group, const char* text);

protected:
  CGroupedMenuDialog(const char* nodeName, int kind, const char* layoutName, CGameData* gameData);

  // Adds what the object becomes to the elements. Root objects have passed
  // the layout-object filter.
  virtual void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                            std::vector<SRenderElement>& elements) = 0;
  // The button that draws a container of that group; null for none.
  virtual CButtonNode* ButtonOfGroup(int group) const = 0;
  // Whether a sprite or text element of the group is drawn.
  virtual bool ShowsGroup(int group) const { return IsGroupVisible(group); }
  // Drawn after the elements.
  virtual void RenderOverElements() {}
  // Before the layout's objects are built.
  virtual void BeforeBuild() {}
  // After the elements are built.
  virtual void AfterBuild() {}

  static bool IsContainer(const IObject* object);
  // Children of a container's nested layout at the container's accumulated
  // place; filter picks which children are built.
  template <class F>
  void BuildChildren(IObject* container, float x, float y, float scaleX, float scaleY,
                     std::vector<SRenderElement>& elements, F filter)
  {
    const SChildPlace place = ChildPlace(container, x, y, scaleX, scaleY);
    for (IObject* child : ChildrenOf(container))
      if (filter(child))
        BuildElement(child, place.x, place.y, place.scaleX, place.scaleY, elements);
  }
  // Where the container's own origin lands in the dialog.
  static Vector2 PlaceOf(const IObject* container, float x, float y, float scaleX, float scaleY);
  // At x 0 and the display's dialog anchor.
  void PlaceAtDialogAnchor();

private:
  struct SChildPlace {
    float x, y, scaleX, scaleY;
  };
  static SChildPlace ChildPlace(const IObject* container, float x, float y, float scaleX, float scaleY);
  static const std::vector<IObject*>& ChildrenOf(const IObject* object);
  void RenderGroup(CRenderDataArray* array);
  void DeleteElements();

  Ulmara::CList<CRenderDataArray*> m_elements; // owned
  uint64_t m_hiddenGroups = 0;
};

} // namespace Ovenfly
