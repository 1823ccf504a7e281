#pragma once
#include <cstdint>
#include <string>

#include "Framework/Core/Application/ulEvents.h"

namespace Ovenfly {

class CIngredient;

// Base of the game's event arguments: handlers test the type tag before they
// read an argument.
class IBaseArgInterface : public Ulmara::CEventArgs {
public:
  ~IBaseArgInterface() override = 0;

protected:
  explicit IBaseArgInterface(int kind) : CEventArgs(kind) {}
};

inline IBaseArgInterface::~IBaseArgInterface() = default;

// One integer.
class CIntArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 16;
  explicit CIntArg(int32_t value) : IBaseArgInterface(kKind), m_iValue(value) {}
  int32_t m_iValue;
};

// A customer's request or the dish served, with the customer's place.
class CCustomerArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 11;
  CCustomerArg(const char* request, int place) : IBaseArgInterface(kKind), m_szRequest(request), m_iPlace(place) {}
  const char* m_szRequest;
  int m_iPlace;
};

// One number.
class CFloatArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 18;
  explicit CFloatArg(float value) : IBaseArgInterface(kKind), m_fValue(value) {}
  float m_fValue;
};

// One object; the receiver knows its class from the event.
class CObjectArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 15;
  explicit CObjectArg(void* object) : IBaseArgInterface(kKind), m_pObject(object) {}
  void* m_pObject;
};

// One text.
class CStringArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 19;
  explicit CStringArg(std::string text) : IBaseArgInterface(kKind), m_text(std::move(text)) {}
  std::string m_text;
};

// An offer that opened or ended: its id and its kind (22 an occasion).
class COfferArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 20;
  static constexpr int kOccasionOffer = 22;
  COfferArg(std::string id, int offerKind) : IBaseArgInterface(kKind), m_id(std::move(id)), m_iOfferKind(offerKind) {}
  std::string m_id;
  int m_iOfferKind;
};

// A screen or a dialog to show.
class CDialogArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 12;
  CDialogArg() : IBaseArgInterface(kKind) {}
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
public:
  static constexpr int kKind = 9;
  CApparatusArg(const char* apparatus, const char* item, int place)
      : IBaseArgInterface(kKind), m_szApparatus(apparatus), m_szItem(item), m_iPlace(place)
  {
  }
  const char* m_szApparatus;
  const char* m_szItem;
  int m_iPlace;
};

// An ingredient about to take, or having taken, an upgrade level.
class CUpgradeIngredientArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 14;
  explicit CUpgradeIngredientArg(CIngredient* ingredient) : IBaseArgInterface(kKind), m_pIngredient(ingredient) {}
  CIngredient* m_pIngredient;
};

class CEnvironmentItem;

// An interior item at its place, about to complete or having completed an
// upgrade. The name is the item description's.
class CEnvUpgradeArg : public IBaseArgInterface {
public:
  static constexpr int kKind = 13;
  CEnvUpgradeArg(CEnvironmentItem* item, const char* name, int place)
      : IBaseArgInterface(kKind), m_pItem(item), m_szName(name), m_iPlace(place)
  {
  }
  CEnvironmentItem* m_pItem;
  const char* m_szName;
  int m_iPlace;
};

} // namespace Ovenfly
