#pragma once
#include <cstdint>
#include <type_traits>

#include "Framework/Core/ulString.h"
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara {
class CResourceBase;
}

namespace Ulmara::Layout {

class IObject;

// Type codes of layout properties, as the layout files number them.
enum EPropertyType : int {
  PROP_INT = 0,
  PROP_UINT = 1,
  PROP_FLOAT = 2,
  PROP_BOOL = 3,
  PROP_BYTE = 4,
  PROP_STRING = 5,
  PROP_VECTOR2 = 6,
  PROP_VECTOR3 = 7,
  PROP_VECTOR4 = 8,
  PROP_QUAT = 9,
  PROP_RGBA = 10,
  PROP_ANCHOR_TYPE = 11,
  PROP_ANCHOR = 12,
  PROP_OBJECT_LINK = 13,
  PROP_ASSET = 14,
  PROP_UV_CALC_MODE = 15,
  PROP_TEXTURE_WRAP = 16,
  PROP_FONT_ALIGNMENT = 17,
  PROP_TEXT_RENDER_CASE = 18,
  PROP_SCALE_POLICY = 19,
};

// Another object of the same layout, by full path; the pointer is filled in
// when the layout resolves its links.
struct ObjectLink {
  CString path;
  IObject* object = nullptr;
};

// A named, typed value. A property with a link forwards every read and write
// of its value to the linked property (and on along the chain); its own value
// comes back when the link is cleared.
class IProperty {
public:
  IProperty(const char* name, int type) : m_sName(name), m_iType(type) {}
  virtual ~IProperty() = default;
  IProperty(const IProperty&) = delete;
  IProperty& operator=(const IProperty&) = delete;

  int GetType() const { return m_iType; }
  const CString& GetName() const { return m_sName; }

  // The other's own value, its link not followed; this property's link stays.
  virtual void CopyValue(const IProperty* other) = 0;
  // The value at the end of the other's chain.
  void CopyResolvedValue(const IProperty* other) { CopyValue(other->GetLast()); }
  // Null, or this property itself, clears the link.
  void SetLink(IProperty* other) { m_pLink = other == this ? nullptr : other; }
  IProperty* GetLink() const { return m_pLink; }
  // Same class, name, type and own value; no link.
  virtual IProperty* Clone() const = 0;

  // The property holding the effective value.
  const IProperty* GetLast() const;
  IProperty* GetLast() { return const_cast<IProperty*>(static_cast<const IProperty*>(this)->GetLast()); }

  // Enumeration and flag values kept as 32-bit enums on objects and as bytes
  // by the loaders meet on one chain and in merges; they trade as integers.
  virtual bool GetOwnInteger(uint32_t&) const { return false; }
  virtual bool SetOwnInteger(uint32_t) { return false; }

private:
  CString m_sName;
  int m_iType;
  IProperty* m_pLink = nullptr; // not owned
};

template <class T>
class CGenericProperty : public IProperty {
public:
  static constexpr bool kInteger = std::is_enum_v<T> || std::is_same_v<T, unsigned char>;

  CGenericProperty(const char* name, int type) requires(!std::is_same_v<T, int>) : IProperty(name, type) {}
  // The game adds its own int properties this way.
  CGenericProperty(const char* name, int value) requires std::is_same_v<T, int> : IProperty(name, PROP_INT), m_value(value)
  {
  }
  CGenericProperty(const char* name, int type, const T& value) : IProperty(name, type) { Store(value); }
  // The text object's glow colour.
  CGenericProperty(float x, float y, float z, float w) requires std::is_same_v<T, Vector4>
      : IProperty("GlowColor", PROP_VECTOR4), m_value{x, y, z, w}
  {
  }

  T GetValue() const
  {
    const IProperty* last = GetLast();
    if (auto* same = dynamic_cast<const CGenericProperty*>(last))
      return same->m_value;
    uint32_t value;
    if constexpr (kInteger)
      if (last->GetOwnInteger(value))
        return T(value);
    return m_value;
  }

  void SetValue(const T& value)
  {
    IProperty* last = GetLast();
    if (auto* same = dynamic_cast<CGenericProperty*>(last))
      same->Store(value);
    else if constexpr (kInteger)
      last->SetOwnInteger(uint32_t(value));
  }

  const T& GetOwnValue() const { return m_value; }

  void CopyValue(const IProperty* other) override
  {
    if (other == this)
      return;
    if (auto* same = dynamic_cast<const CGenericProperty*>(other))
      Store(same->m_value);
    else if constexpr (kInteger) {
      uint32_t value;
      if (other->GetOwnInteger(value))
        m_value = T(value);
    }
  }

  IProperty* Clone() const override { return new CGenericProperty(GetName().c_str(), GetType(), m_value); }

  bool GetOwnInteger(uint32_t& value) const override
  {
    if constexpr (kInteger) {
      value = uint32_t(m_value);
      return true;
    }
    return false;
  }

  bool SetOwnInteger(uint32_t value) override
  {
    if constexpr (kInteger) {
      m_value = T(value);
      return true;
    }
    return false;
  }

private:
  void Store(const T& value)
  {
    m_value = value;
    if constexpr (std::is_same_v<T, Vector3>)
      m_value.w = 0.0f;
  }

  T m_value{};
};

class CStringProperty : public IProperty {
public:
  CStringProperty(const char* name, int type) : IProperty(name, type) {}

  const char* GetValue() const;
  void SetValue(const char* text);
  const CString& GetOwnValue() const { return m_value; }

  void CopyValue(const IProperty* other) override;
  IProperty* Clone() const override;

private:
  CString m_value;
};

using CResourceProperty = CGenericProperty<CResourceBase*>;

} // namespace Ulmara::Layout
