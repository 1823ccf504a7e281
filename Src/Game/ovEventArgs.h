#pragma once
#include <cstdint>
#include <string>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/ulString.h"

namespace Ovenfly {

class CIngredient;

// Base of the game's event arguments: handlers test the type tag before they
// read an argument. Scripts receive an argument as its own Lua value.
class IBaseArgInterface : public Ulmara::CEventArgs {
public:
  ~IBaseArgInterface() override = default;

  // Calls function(value, eventId, argument), protected, without results;
  // a tutorial handler gets its manager as the value.
  virtual void CallLuaFunction(const Ulmara::CLuaFunction& function, Ulmara::CLuaRef value, int eventId);
  // Pushes the argument's own Lua value.
  virtual void PushToLua(lua_State* L) = 0;

protected:
  explicit IBaseArgInterface(int kind) : CEventArgs(kind) {}

private:
  // The function and its first argument are pushed.
  void FinishCall(lua_State* L, int eventId);
};

// What a notifying manager tells the notification pop-up: the text of a
// value in the current language, and a tap on the pop-up.
class CNotificationArgListener {
public:
  virtual ~CNotificationArgListener() = default;
  virtual Ulmara::CString GetNotificationText(int value) = 0;
  virtual void OnNotificationAction(int /*value*/) {}
};

// One integer; scripts see a plain integer.
class CIntArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 16;
  explicit CIntArg(int32_t value) : IBaseArgInterface(kKind), m_iValue(value) {}
  void PushToLua(lua_State* L) override;
  int32_t m_iValue;
};

// A customer's request or the dish served, with the customer's place.
class CCustomerArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(CCustomerArg, "Ovenfly::CCustomerArg");

public:
  static constexpr int kKind = 11;
  CCustomerArg(const char* request, int place) : IBaseArgInterface(kKind), m_szRequest(request), m_iPlace(place) {}
  void PushToLua(lua_State* L) override;
  const char* GetRequest() const { return m_szRequest; }
  int GetPlaceNr() const { return m_iPlace; }
  const char* m_szRequest;
  int m_iPlace;
};

// One number; scripts see a plain number.
class CFloatArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 18;
  explicit CFloatArg(float value) : IBaseArgInterface(kKind), m_fValue(value) {}
  void PushToLua(lua_State* L) override;
  float m_fValue;
};

// One object; the receiver knows its class from the event.
class CObjectArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(CObjectArg, "Ovenfly::CObjectArg");

public:
  static constexpr int kKind = 15;
  explicit CObjectArg(void* object) : IBaseArgInterface(kKind), m_pObject(object) {}
  void PushToLua(lua_State* L) override;
  void* m_pObject;
};

// One text, the sender's; scripts see a string, or nil for none.
class CStringArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 19;
  explicit CStringArg(const char* text) : IBaseArgInterface(kKind), m_szText(text) {}
  void PushToLua(lua_State* L) override;
  const char* m_szText;
};

// An offer that opened or ended: its id and its kind (22 an occasion).
class COfferArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(COfferArg, "Ovenfly::COfferArg");

public:
  static constexpr int kKind = 20;
  static constexpr int kOccasionOffer = 22;
  COfferArg(std::string id, int offerKind) : IBaseArgInterface(kKind), m_id(std::move(id)), m_iOfferKind(offerKind) {}
  void PushToLua(lua_State* L) override;
  std::string m_id;
  int m_iOfferKind;
};

// A screen or a dialog to show.
class CDialogArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(CDialogArg, "Ovenfly::CDialogArg");

public:
  static constexpr int kKind = 12;
  CDialogArg() : IBaseArgInterface(kKind) {}
  void PushToLua(lua_State* L) override;
  int GetApplicationStateID() const { return m_iStateId; }
  int GetDialogID() const { return m_iDialogId; }
  int m_iStateId = -1;
  int m_iDialogId = -1;
  bool m_bFlag = true;
  int m_iValue = 0;
  // What the dialog shows (the interior item of the info dialog); not owned.
  void* m_pObject = nullptr;
};

// An appliance event: the appliance, its item and the place (-1 for the
// whole appliance). The texts are the sender's.
class CApparatusArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(CApparatusArg, "Ovenfly::CApparatusArg");

public:
  static constexpr int kKind = 9;
  CApparatusArg(const char* apparatus, const char* item, int place)
      : IBaseArgInterface(kKind), m_szApparatus(apparatus), m_szItem(item), m_iPlace(place)
  {
  }
  void PushToLua(lua_State* L) override;
  const char* GetApparatus() const { return m_szApparatus; }
  const char* GetOutputItem() const { return m_szItem; }
  int GetPlaceNr() const { return m_iPlace; }
  const char* m_szApparatus;
  const char* m_szItem;
  int m_iPlace;
};

// An ingredient about to take, or having taken, an upgrade level.
class CUpgradeIngredientArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(CUpgradeIngredientArg, "Ovenfly::CUpgradeIngredientArg");

public:
  static constexpr int kKind = 14;
  explicit CUpgradeIngredientArg(CIngredient* ingredient) : IBaseArgInterface(kKind), m_pIngredient(ingredient) {}
  void PushToLua(lua_State* L) override;
  CIngredient* m_pIngredient;
};

class CEnvironmentItem;

// An interior item at its place, about to complete or having completed an
// upgrade. The name is the item description's.
class CEnvUpgradeArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(CEnvUpgradeArg, "Ovenfly::CEnvUpgradeArg");

public:
  static constexpr int kKind = 13;
  CEnvUpgradeArg(CEnvironmentItem* item, const char* name, int place)
      : IBaseArgInterface(kKind), m_pItem(item), m_szName(name), m_iPlace(place)
  {
  }
  void PushToLua(lua_State* L) override;
  const char* GetName() const { return m_szName; }
  int GetPlaceNr() const { return m_iPlace; }
  CEnvironmentItem* m_pItem;
  const char* m_szName;
  int m_iPlace;
};

// A notification for the pop-up. Managers keep one each and post it again
// for every notification, so scripts see the same proxy each time.
class CNotificationArg : public IBaseArgInterface {
  ULMARA_LUA_EXPOSE(CNotificationArg, "Ovenfly::CNotificationArg");

public:
  static constexpr int kKind = 17;
  CNotificationArg() : IBaseArgInterface(kKind) {}
  void PushToLua(lua_State* L) override;
  int m_iNotificationKind = 3; // ENotificationKind
  Ulmara::CString m_text;
  int m_iShowTime = -1; // whole seconds
  int m_iValue = -1;
  CNotificationArgListener* m_pListener = nullptr; // not owned
};

} // namespace Ovenfly
