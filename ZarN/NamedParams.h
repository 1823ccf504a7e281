#pragma once
#include <cstdint>

#include "ZarN/ZFatal.h"
#include "ZarN/ZMath.h"

// Typed values that engine objects look up by name, and prototypes: named
// templates that become real parameters of another list on demand.
namespace Zarn {

namespace VideoMemory {
class CTextureBase;
}

enum EParamType : uint8_t {
  paramtype_Float = 1,
  paramtype_V2 = 2,
  paramtype_V3 = 3,
  paramtype_V4 = 4,
  paramtype_M4 = 16,
  paramtype_M4Arr = 17,
  paramtype_Tex = 32,
  paramtype_TexRT = 33,
  paramtype_TexCube = 38,
};

// "Unknown" for codes without a name.
const char* GetParamTypeName(uint8_t type);

class CNamedParamBase {
public:
  enum : int32_t {
    kOwnsName = 1,
    kPrototype = 2,
  };

  CNamedParamBase(const char* name, uint8_t type, int32_t flags);
  CNamedParamBase(const CNamedParamBase&) = delete;
  CNamedParamBase& operator=(const CNamedParamBase&) = delete;
  virtual ~CNamedParamBase();

  bool IsPrototype() const { return (flags & kPrototype) != 0; }
  // Fatal when the entry has another type.
  void CheckType(uint8_t requested) const;

  const char* name;
  uint8_t type;
  int32_t flags;
};

class CNamedProto;

class CNamedParam : public CNamedParamBase {
public:
  class CUpdater {
  public:
    virtual ~CUpdater() = default;
    // Brings the parameter's value up to date.
    virtual void Update(CNamedParam* param) = 0;
  };

  using CNamedParamBase::CNamedParamBase;

  // Runs the updater, if any.
  void Refresh()
  {
    if (updater)
      updater->Update(this);
  }

  CNamedProto* prototype = nullptr;
  int32_t version = 0; // whoever changes the value increments it
  CUpdater* updater = nullptr;
};

class CNamedProto : public CNamedParamBase {
public:
  class CInstancer {
  public:
    virtual ~CInstancer() = default;
    // Makes the parameter, adds it to the list and returns it.
    virtual CNamedParam* Instantiate(CNamedProto* proto, class CNamedParamList* list) = 0;
    // Frees what it attached to a parameter it made.
    virtual void Release(CNamedParam* param) = 0;
  };

  CNamedProto(const char* name, uint8_t type, int32_t flags)
      : CNamedParamBase(name, type, flags | kPrototype)
  {
  }

  CInstancer* instancer = nullptr; // not owned
};

// Value storage per type code; a V3 keeps a fourth float.
template <uint8_t Type> struct SParamValue;
template <> struct SParamValue<paramtype_Float> { using type = float; };
template <> struct SParamValue<paramtype_V2> { using type = V2; };
template <> struct SParamValue<paramtype_V3> { using type = V4; };
template <> struct SParamValue<paramtype_V4> { using type = V4; };
template <> struct SParamValue<paramtype_M4> { using type = M4; };

template <uint8_t Type>
class CNamedParamTyped : public CNamedParam {
public:
  static constexpr uint8_t kType = Type;
  CNamedParamTyped(const char* name, int32_t flags) : CNamedParam(name, Type, flags) {}
  typename SParamValue<Type>::type value{};
};

template <uint8_t Type>
class CNamedProtoTyped : public CNamedProto {
public:
  CNamedProtoTyped(const char* name, int32_t flags) : CNamedProto(name, Type, flags) {}
  typename SParamValue<Type>::type defaultValue{};
};

class CNamedParamTex : public CNamedParam {
public:
  static constexpr uint8_t kType = paramtype_Tex;
  CNamedParamTex(const char* name, int32_t flags) : CNamedParam(name, kType, flags) {}
  VideoMemory::CTextureBase* texture = nullptr;
};

class CNamedParamTexCube : public CNamedParam {
public:
  static constexpr uint8_t kType = paramtype_TexCube;
  CNamedParamTexCube(const char* name, int32_t flags) : CNamedParam(name, kType, flags) {}
  VideoMemory::CTextureBase* texture = nullptr;
};

// A matrix array held elsewhere (a skeleton's bone palette).
class CNamedParamM4Arr : public CNamedParam {
public:
  static constexpr uint8_t kType = paramtype_M4Arr;
  CNamedParamM4Arr(const char* name, int32_t flags) : CNamedParam(name, kType, flags) {}
  M4* value = nullptr; // not owned
  int32_t count = 0;
};

using CNamedParamFloat = CNamedParamTyped<paramtype_Float>;
using CNamedParamV3 = CNamedParamTyped<paramtype_V3>;
using CNamedParamM4 = CNamedParamTyped<paramtype_M4>;

[[noreturn]] void FatalWrongParamType(const CNamedParamBase* param, uint8_t requested);

// Typed access: the parameter read as T (one of the parameter classes above);
// fatal when its type differs.
template <typename T>
T& ParamAs(CNamedParam* param)
{
  if (param->type != T::kType)
    FatalWrongParamType(param, T::kType);
  return *static_cast<T*>(param);
}

// Owns its entries; new entries go in front.
class CNamedParamList {
public:
  struct SNode {
    SNode* next;
    CNamedParamBase* entry;
  };

  CNamedParamList() = default;
  CNamedParamList(const CNamedParamList&) = delete;
  CNamedParamList& operator=(const CNamedParamList&) = delete;
  ~CNamedParamList() { Clear(); }

  // Exact, case-sensitive name match; null when absent.
  CNamedParamBase* Find(const char* name) const;
  CNamedParam* CreateParam(uint8_t type, const char* name);
  CNamedProto* CreateProto(uint8_t type, const char* name);
  // The new parameter's prototype is set to proto.
  CNamedParam* Instantiate(CNamedProto* proto);
  // Looks in this list, then in the others in order; creates a float
  // prototype here when nothing is found. The result must be a float.
  CNamedParamBase* FindOrCreateFloat(const char* name, CNamedParamList* const* others, int count);
  // Parameters made by an instancer are released through it first.
  void Clear();

  SNode* Head() const { return m_head; }
  int Count() const { return m_count; }

private:
  void Add(CNamedParamBase* entry);
  void CheckNotRegistered(const char* name) const;

  SNode* m_head = nullptr;
  int32_t m_count = 0;
};

} // namespace Zarn
