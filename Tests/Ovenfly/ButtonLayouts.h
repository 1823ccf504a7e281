#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Tools/LayoutWriter.h"

// Button layouts as the layout writer writes them, and a log of the events
// the buttons send.
namespace ButtonLayouts {

using Props = std::vector<Tools::SLayoutProperty>;

inline Tools::SLayoutObject Child(const char* type, int typeId, const char* name, Props properties)
{
  Tools::SLayoutObject object;
  object.type = type;
  object.typeId = typeId;
  object.name = name;
  object.properties = std::move(properties);
  return object;
}

inline Tools::SLayoutObject Sprite(const char* name, const char* size, const char* offset, Props tags)
{
  tags.push_back({"Size", "Vector2", size});
  tags.push_back({"Offset", "Vector2", offset});
  return Child("Sprite2D", 1, name, std::move(tags));
}

inline Tools::SLayoutObject Sound(const char* name, const char* state, const char* asset = "")
{
  Tools::SLayoutObject object = Child("Sound", 7, name, {{"UI_State", "string", state}});
  object.record = Tools::SoundRecord(asset);
  return object;
}

inline Tools::SLayoutObject Effect(const char* name, Props tags)
{
  Tools::SLayoutObject object = Child("Effect", 6, name, std::move(tags));
  object.record = Tools::EffectRecord("Effect:Spark", "Spark");
  return object;
}

// Whether the "Face" of the nested layout a dialog's container shows is
// drawn: a button's look is drawn by the layout, not by the button.
inline bool FaceShown(Ulmara::Layout::CLayout2D* dialog, const char* container)
{
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(
      dialog ? dialog->FindObject((std::string("root/") + container).c_str()) : nullptr);
  Ulmara::Layout::CLayout2D* nested = scene ? scene->GetLayout() : nullptr;
  Ulmara::Layout::IObject* face = nested ? nested->FindObject("root/Face") : nullptr;
  return face && face->IsVisible();
}

// Counts the events the buttons send.
struct EventLog : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    ids.push_back(event->id);
    args.push_back(event->args);
  }
  std::vector<int> ids;
  std::vector<Ulmara::CEventArgs*> args;
};

} // namespace ButtonLayouts
