// Every dialog of the demo on the narrowest screen the game allows (4:3),
// laid out as the dialog manager lays it out before building it: what it
// draws stands on the screen (a dialog wider than it is shown smaller about
// its centre), and each of its buttons is hit where its face is drawn. The
// heads-up display keeps every part on screen at every shape the game
// allows, on the map and in a level.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovDialogFit.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace DemoDialogFit {

using namespace Ovenfly;
namespace L = Ulmara::Layout;

constexpr float kNarrowAspect = 960.0f / 720.0f, kSlack = 0.01f;

struct SDrawnRect {
  float left = 99.0f, bottom = 99.0f, right = -99.0f, top = -99.0f;
  bool Empty() const { return left > right; }
  void Add(const SDrawnRect& r)
  {
    left = std::min(left, r.left);
    bottom = std::min(bottom, r.bottom);
    right = std::max(right, r.right);
    top = std::max(top, r.top);
  }
  bool Holds(Ulmara::Vector2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

// Where the renderer draws a picture or a text: its box about its world
// place, at its world scale.
SDrawnRect Drawn(const L::IObject& object)
{
  const L::STransform2D& world = object.GetWorldTransform();
  const float halfX = object.GetSize().x * std::fabs(world.scaleX) / 2.0f;
  const float halfY = object.GetSize().y * std::fabs(world.scaleY) / 2.0f;
  return {world.x - halfX, world.y - halfY, world.x + halfX, world.y + halfY};
}

bool CoversTheScreen(const SDrawnRect& r)
{
  return r.left <= -kNarrowAspect && r.right >= kNarrowAspect && r.bottom <= -1.0f && r.top >= 1.0f;
}

// Every picture and text a layout draws, nested layouts' included, with the
// name of the top-level object it belongs to; the entries of a scrolled
// list, which are clipped to it, are left out.
void CollectDrawn(const L::CLayout2D& layout, const std::string& owner,
                  std::vector<std::pair<std::string, SDrawnRect>>& out)
{
  for (const L::IObject* object : layout.GetRoot()->GetChildren()) {
    if (GetPropertyScrollableObject(object))
      continue;
    const std::string name = owner.empty() && object->GetName() ? object->GetName() : owner;
    if (const auto* scene = dynamic_cast<const L::CSceneObject*>(object)) {
      if (scene->GetLayout())
        CollectDrawn(*scene->GetLayout(), name, out);
    } else if (object->GetTypeID() == L::OBJECT_SPRITE2D || object->GetTypeID() == L::OBJECT_TEXT) {
      out.emplace_back(name, Drawn(*object));
    }
  }
}

class DemoDialogsAtFourToThree : public DemoContent::DemoRestaurant {
protected:
  void SetUpDemo() override
  {
    screen = std::make_unique<HeadlessDevice>(960.0f, 720.0f);
    manager->AddResourceList("Configs/Common.res", nullptr);
    // The dialogs: the layouts the game registers at start, but for the
    // display and the sounds.
    tinyxml2::XMLDocument common;
    ASSERT_EQ(common.Parse(DemoContent::ReadDemo("Configs/Common.res").c_str()), tinyxml2::XML_SUCCESS);
    Collect(common.RootElement());
  }
  void Collect(const tinyxml2::XMLElement* e)
  {
    for (; e; e = e->NextSiblingElement()) {
      if (std::string(e->Name()) == "Layout2D" && e->Attribute("Name")) {
        const std::string name = e->Attribute("Name");
        if (name != "HUD" && name != "UISounds" && name != "Notification")
          dialogs.push_back(name);
      }
      Collect(e->FirstChildElement());
    }
  }
  L::CLayout2D* Loaded(const std::string& name)
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(manager->FindResource(name.c_str()));
    if (!resource)
      return nullptr;
    RequestResource(resource, true);
    QueueRequestedResources();
    CommitQueuedLoads(manager);
    return resource->GetLayout();
  }

  std::vector<std::string> dialogs;
};

// The parts of the display a screen shows: the general part everywhere
// (its menu and task buttons, their caption and the task badge not on the
// map), the game part in a level, the menu part elsewhere.
bool ShownOn(const L::IObject& object, bool map)
{
  const std::string type = GetPropertyUIHUDType(&object), part = GetPropertyUIHUDPart(&object);
  const std::string name = object.GetName() ? object.GetName() : "";
  if (type == "HUD_General")
    return !map || (part != "BagdeIcon" && part != "Text_Menu" && name.find("Button_") == std::string::npos);
  return type == (map ? "HUD_Menu" : "HUD_Game");
}

TEST_F(DemoDialogsAtFourToThree, TheHeadsUpDisplayKeepsEveryPartOnScreenAtEveryShapeOnTheMapAndInALevel)
{
  for (const auto& [width, height] : {std::pair{960, 720}, {1152, 720}, {1280, 720}})
    for (const bool map : {true, false}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + (map ? " on the map" : " in a level"));
      screen.reset();
      screen = std::make_unique<HeadlessDevice>(float(width), float(height));
      const float aspect = float(width) / float(height);
      CHUD hud(game.get());
      hud.SetScreenMode(map ? RestaurantSelection : GameScreen, true);
      // Where the display settles on that screen.
      hud.SetPosition({hud.GetHorizontalOffset(), CHUD::kDropOffset});
      auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(manager->FindResource("HUD"));
      ASSERT_TRUE(resource && resource->GetLayout());
      // The display is drawn moved by its offsets: sideways on the map, and
      // down from where it is laid out.
      const float dx = hud.GetHorizontalOffset(), dy = CHUD::kDropOffset;
      int counted = 0;
      for (const L::IObject* object : resource->GetLayout()->GetRoot()->GetChildren()) {
        if (!ShownOn(*object, map))
          continue;
        std::vector<std::pair<std::string, SDrawnRect>> drawn;
        if (const auto* scene = dynamic_cast<const L::CSceneObject*>(object); scene && scene->GetLayout())
          CollectDrawn(*scene->GetLayout(), object->GetName(), drawn);
        else if (object->GetTypeID() == L::OBJECT_SPRITE2D)
          drawn.emplace_back(object->GetName(), Drawn(*object));
        for (const auto& [owner, rect] : drawn) {
          ++counted;
          EXPECT_TRUE(rect.left + dx >= -aspect - kSlack && rect.right + dx <= aspect + kSlack &&
                      rect.top + dy <= 1.0f + kSlack)
              << owner << " is drawn from " << rect.left + dx << ";" << rect.bottom + dy << " to "
              << rect.right + dx << ";" << rect.top + dy;
        }
      }
      EXPECT_GT(counted, 5);
      // In a level the menu's caption, drawn where it lies, stays on its button.
      if (!map) {
        SDrawnRect menu;
        Ulmara::Vector2 caption{99.0f, 99.0f};
        for (const L::IObject* object : resource->GetLayout()->GetRoot()->GetChildren()) {
          const std::string name = object->GetName() ? object->GetName() : "";
          if (std::string(GetPropertyUIHUDPart(object)) == "Text_Menu")
            caption = {object->GetWorldTransform().x, object->GetWorldTransform().y};
          const auto* scene = dynamic_cast<const L::CSceneObject*>(object);
          if (name.find("Button_Menu") == std::string::npos || !scene || !scene->GetLayout())
            continue;
          std::vector<std::pair<std::string, SDrawnRect>> parts;
          CollectDrawn(*scene->GetLayout(), name, parts);
          for (const auto& part : parts)
            menu.Add({part.second.left + dx, part.second.bottom + dy, part.second.right + dx, part.second.top + dy});
        }
        EXPECT_TRUE(menu.Holds({caption.x, caption.y - 0.03f}) && menu.Holds({caption.x, caption.y + 0.03f}))
            << "the caption at " << caption.x << ";" << caption.y << ", the button from " << menu.bottom << " to "
            << menu.top;
      }
      for (const unsigned part : {ButtonMenu, ButtonTasks, ButtonAddCoins, ButtonAddGems}) {
        CButtonNode* button = hud.GetButton(part);
        ASSERT_NE(button, nullptr) << part;
        Ulmara::Vector2 tap;
        if (!button->m_bVisible || !button->GetTapPoint(tap))
          continue;
        EXPECT_LE(std::fabs(tap.x), aspect) << "button " << part << " is tapped off the screen at " << tap.x << ";" << tap.y;
      }
    }
}

TEST_F(DemoDialogsAtFourToThree, EveryDialogStandsOnTheScreenAndEachButtonIsHitWhereItIsDrawn)
{
  ASSERT_GT(dialogs.size(), 40u);
  std::vector<std::string> fitted;
  for (const std::string& dialog : dialogs) {
    SCOPED_TRACE(dialog);
    L::CLayout2D* layout = Loaded(dialog);
    ASSERT_NE(layout, nullptr);
    if (DialogHalfWidth(*layout, kNarrowAspect) > kNarrowAspect + kSlack)
      fitted.push_back(dialog);
    FitDialogToScreen(layout);

    std::vector<std::pair<std::string, SDrawnRect>> drawn;
    CollectDrawn(*layout, "", drawn);
    for (const auto& [owner, rect] : drawn) {
      // A backdrop, or a strip across the whole width, may reach past the
      // sides: it is made to bleed off the 16:9 screen's too.
      if (rect.left <= -kNarrowAspect && rect.right >= kNarrowAspect)
        continue;
      EXPECT_TRUE(rect.left >= -kNarrowAspect - kSlack && rect.right <= kNarrowAspect + kSlack)
          << owner << " stands off the screen, from x " << rect.left << " to " << rect.right;
    }

    // Each top-level nested layout built into a button as the dialogs build
    // theirs is hit on the screen, inside the face it draws.
    for (L::IObject* object : layout->GetRoot()->GetChildren()) {
      auto* scene = dynamic_cast<L::CSceneObject*>(object);
      if (!scene || !scene->GetLayout() || GetPropertyScrollableObject(object))
        continue;
      std::vector<std::pair<std::string, SDrawnRect>> parts;
      CollectDrawn(*scene->GetLayout(), "", parts);
      SDrawnRect face;
      for (const auto& part : parts)
        face.Add(part.second);
      if (face.Empty() || CoversTheScreen(face))
        continue;
      CButtonNode button(object->GetName());
      button.Build(scene, scene->GetPosition(), scene->m_pScale->GetValue());
      button.SetVisible(true);
      Ulmara::Vector2 tap;
      if (!button.GetTapPoint(tap))
        continue; // a face without a hit area is no button
      EXPECT_LE(std::fabs(tap.x), kNarrowAspect) << object->GetName() << " is tapped off the screen";
      EXPECT_TRUE(face.Holds(tap)) << object->GetName() << " is hit at " << tap.x << ";" << tap.y
                                   << ", away from its face from " << face.left << ";" << face.bottom << " to "
                                   << face.right << ";" << face.top;
    }
  }
  // The restaurant information ("Statistics") is among those made for the
  // wider screen.
  EXPECT_NE(std::find(fitted.begin(), fitted.end(), "Statistics"), fitted.end());
}

} // namespace DemoDialogFit
