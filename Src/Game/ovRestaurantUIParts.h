#pragma once
#include <memory>

#include "Framework/Layout/ulUserObject.h"

namespace Ulmara {
class CEventArgs;
class ISceneNode;
struct Vector2;
} // namespace Ulmara
namespace Ulmara::Layout {
class IObject;
class IObjectRenderer;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CButton;
class CButtonNode;

// Draws a restaurant's customer nodes where a layout user object stands.
class ICustomersLayer : public Ulmara::Layout::CUserObject::Delegate {
public:
  // The layout's delegate base has no virtual destructor; the restaurant
  // deletes the layer through this one.
  virtual ~ICustomersLayer() = default;
  virtual void Clear() = 0;
  // Only nodes that draw themselves as the kit's nodes do are taken.
  virtual void Add(Ulmara::ISceneNode* node) = 0;
  virtual int Count() const = 0;
};

// The refill button over the cupcake heap, a kit button the restaurant layout
// draws in the place of its own object.
class IRefillButton {
public:
  virtual ~IRefillButton() = default;
  // Built again from its object, then its extra zones.
  virtual void Rebuild() = 0;
  virtual void SetVisible(bool visible) = 0;
  // A selection zone besides its object.
  virtual void AddZone(Ulmara::Layout::IObject* zone) = 0;
  // What the layout's user object draws.
  virtual Ulmara::Layout::CUserObject::Delegate* AsDelegate() = 0;
  // The button itself, for the screens and tutorials above.
  virtual CButtonNode* AsButtonNode() = 0;
};

// A plain kit button of a panel the game layer builds; it switches the
// layout's objects, the layout draws them.
class IPanelButton {
public:
  virtual ~IPanelButton() = default;
  virtual void SetVisible(bool visible) = 0;
  virtual bool OnPointerDown(const Ulmara::Vector2& point) = 0;
  virtual bool OnPointerUp(const Ulmara::Vector2& point) = 0;
  virtual void AddZone(Ulmara::Layout::IObject* zone) = 0;
  // Sent on a click; the argument is not owned.
  virtual void SetEvent(int id, Ulmara::CEventArgs* arg) = 0;
  // The button itself, for the tutorials above.
  virtual CButton* AsButton() = 0;
};

// The parts of the restaurant screen whose classes belong to the dialog kit,
// above the game layer; the registry hands in the kit's own.
class IRestaurantUIParts {
public:
  virtual ~IRestaurantUIParts() = default;
  virtual std::unique_ptr<ICustomersLayer> MakeCustomersLayer() = 0;
  // "ButtonRefill" on its object.
  virtual std::unique_ptr<IRefillButton> MakeRefillButton(Ulmara::Layout::IObject* object) = 0;
  // The part's button on its object.
  virtual std::unique_ptr<IPanelButton> MakePanelButton(const char* part, Ulmara::Layout::IObject* object) = 0;
  // Gives a customer's Spine object the lighten shader and a renderer that
  // draws it with the brightness as it is at each draw. The object's owner
  // deletes the renderer.
  virtual void DressCustomerSpine(Ulmara::Layout::IObject* spine, const float& lighten) = 0;
};

} // namespace Ovenfly
