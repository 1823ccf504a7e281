/*
 * Keeps named, typed entries in a singly linked list that owns them, and turns prototypes into
 * parameters. Creation checks the name against the whole list, picks the class from the type code
 * and links the entry in front. Instantiation either hands the work to the prototype's instancer
 * or copies the default value itself. Parameters point back at their prototype, so a list of them
 * has to be cleared while the prototypes and instancers still exist.
 */
#include "ZarN/NamedParams.h"

#include <cstring>

namespace Zarn {

namespace {

const char* KindName(const CNamedParamBase* entry)
{
  return entry->IsPrototype() ? "Prototype" : "Parameter";
}

char* CopyName(const char* name)
{
  const size_t size = std::strlen(name) + 1;
  char* copy = new char[size];
  std::memcpy(copy, name, size);
  return copy;
}

// The flags of 0 keep the destructor from freeing the shared name, so the prototype has to outlive
// the parameter. The cast holds because CreateProto pairs each type code used here with
// CNamedProtoTyped of the same code.
template <uint8_t Type>
CNamedParam* InstantiateTyped(CNamedProto* proto)
{
  // Shares the prototype's name string rather than copying it.
  auto* param = new CNamedParamTyped<Type>(proto->name, 0);
  param->value = static_cast<CNamedProtoTyped<Type>*>(proto)->defaultValue;
  return param;
}

} // namespace

const char* GetParamTypeName(uint8_t type)
{
  switch (type) {
  case paramtype_Float: return "paramtype_Float";
  case paramtype_V2: return "paramtype_V2";
  case paramtype_V3: return "paramtype_V3";
  case paramtype_V4: return "paramtype_V4";
  case paramtype_M4: return "paramtype_M4";
  case paramtype_M4Arr: return "paramtype_M4Arr";
  case paramtype_Tex: return "paramtype_Tex";
  case paramtype_TexRT: return "paramtype_TexRT";
  case paramtype_TexCube: return "paramtype_TexCube";
  default: return "Unknown";
  }
}

// With kOwnsName the caller may free its string afterwards; without it the pointer is kept and the
// string has to outlive the entry.
CNamedParamBase::CNamedParamBase(const char* name, uint8_t type, int32_t flags)
    : name((flags & kOwnsName) ? CopyName(name) : name), type(type), flags(flags)
{
}

CNamedParamBase::~CNamedParamBase()
{
  if (flags & kOwnsName)
    delete[] name;
}

void CNamedParamBase::CheckType(uint8_t requested) const
{
  if (type != requested)
    ZARN_FATAL("%s \"%s\" has type %s instead of requested %s", KindName(this), name, GetParamTypeName(type),
               GetParamTypeName(requested));
}

void FatalWrongParamType(const CNamedParamBase* param, uint8_t requested)
{
  ZARN_FATAL("Wrong type. \"%s\" is %s instead of requested %s.", param->name, GetParamTypeName(param->type),
             GetParamTypeName(requested));
}

CNamedParamBase* CNamedParamList::Find(const char* name) const
{
  for (SNode* node = m_head; node; node = node->next)
    if (std::strcmp(node->entry->name, name) == 0)
      return node->entry;
  return nullptr;
}

// Parameters and prototypes share one set of names, so a list cannot hold one of each under the
// same name.
void CNamedParamList::CheckNotRegistered(const char* name) const
{
  if (const CNamedParamBase* existing = Find(name))
    ZARN_FATAL("%s \"%s\"(%s) was already registered", KindName(existing), existing->name,
               GetParamTypeName(existing->type));
}

// Does not look for duplicates, so callers run CheckNotRegistered before they allocate the entry.
void CNamedParamList::Add(CNamedParamBase* entry)
{
  m_head = new SNode{m_head, entry};
  ++m_count;
}

CNamedParam* CNamedParamList::CreateParam(uint8_t type, const char* name)
{
  CheckNotRegistered(name);
  const int32_t flags = CNamedParamBase::kOwnsName;
  CNamedParam* param = nullptr;
  switch (type) {
  case paramtype_Float: param = new CNamedParamTyped<paramtype_Float>(name, flags); break;
  case paramtype_V2: param = new CNamedParamTyped<paramtype_V2>(name, flags); break;
  case paramtype_V3: param = new CNamedParamTyped<paramtype_V3>(name, flags); break;
  case paramtype_V4: param = new CNamedParamTyped<paramtype_V4>(name, flags); break;
  case paramtype_M4: param = new CNamedParamTyped<paramtype_M4>(name, flags); break;
  case paramtype_Tex: param = new CNamedParamTex(name, flags); break;
  case paramtype_TexCube: param = new CNamedParamTexCube(name, flags); break;
  case paramtype_M4Arr: ZARN_FATAL("Use CreateParamM4Arr and set number of elements");
  default: ZARN_FATAL("Unsupported type %s", GetParamTypeName(type));
  }
  Add(param);
  return param;
}

CNamedProto* CNamedParamList::CreateProto(uint8_t type, const char* name)
{
  CheckNotRegistered(name);
  const int32_t flags = CNamedParamBase::kOwnsName | CNamedParamBase::kPrototype;
  CNamedProto* proto = nullptr;
  switch (type) {
  case paramtype_Float: proto = new CNamedProtoTyped<paramtype_Float>(name, flags); break;
  case paramtype_V2: proto = new CNamedProtoTyped<paramtype_V2>(name, flags); break;
  case paramtype_V3: proto = new CNamedProtoTyped<paramtype_V3>(name, flags); break;
  case paramtype_V4: proto = new CNamedProtoTyped<paramtype_V4>(name, flags); break;
  case paramtype_M4: proto = new CNamedProtoTyped<paramtype_M4>(name, flags); break;
  // Matrix arrays have no default value to copy, so such a prototype needs an instancer; without
  // one, Instantiate ends in its fatal default case.
  case paramtype_M4Arr: proto = new CNamedProto(name, type, flags); break;
  default: ZARN_FATAL("Unsupported type %s", GetParamTypeName(type));
  }
  Add(proto);
  return proto;
}

CNamedParam* CNamedParamList::Instantiate(CNamedProto* proto)
{
  // The list that holds the prototype already has this name, so a parameter can be instantiated
  // only into a different list.
  CheckNotRegistered(proto->name);
  CNamedParam* param = nullptr;
  // An instancer adds the parameter to the list itself. Calling Add for it again would make Clear
  // delete the same entry twice.
  if (proto->instancer) {
    param = proto->instancer->Instantiate(proto, this);
  } else {
    switch (proto->type) {
    case paramtype_Float: param = InstantiateTyped<paramtype_Float>(proto); break;
    case paramtype_V2: param = InstantiateTyped<paramtype_V2>(proto); break;
    case paramtype_V3: param = InstantiateTyped<paramtype_V3>(proto); break;
    case paramtype_V4: param = InstantiateTyped<paramtype_V4>(proto); break;
    case paramtype_M4: param = InstantiateTyped<paramtype_M4>(proto); break;
    default: ZARN_FATAL("Unsupported type %s", GetParamTypeName(proto->type));
    }
    Add(param);
  }
  param->prototype = proto;
  return param;
}

// The result may be a parameter or a prototype, and may belong to another list. If this list lacks
// the name and others[1] has it, that entry is returned and nothing is created; a new prototype
// starts at 0.
CNamedParamBase* CNamedParamList::FindOrCreateFloat(const char* name, CNamedParamList* const* others, int count)
{
  CNamedParamBase* entry = Find(name);
  for (int i = 0; !entry && i < count; ++i)
    entry = others[i]->Find(name);
  if (!entry)
    entry = CreateProto(paramtype_Float, name);
  entry->CheckType(paramtype_Float);
  return entry;
}

void CNamedParamList::Clear()
{
  // Entries go first and nodes afterwards, so during this pass the nodes already visited point at
  // deleted entries. An instancer's Release must therefore not search this list. It runs before
  // the delete because it needs the parameter intact.
  for (SNode* node = m_head; node; node = node->next) {
    CNamedParamBase* entry = node->entry;
    if (!entry->IsPrototype()) {
      auto* param = static_cast<CNamedParam*>(entry);
      if (param->prototype && param->prototype->instancer)
        param->prototype->instancer->Release(param);
    }
    delete entry;
  }
  // Leaves m_head null, so the destructor can call Clear again after an explicit call.
  while (m_head) {
    SNode* next = m_head->next;
    delete m_head;
    m_head = next;
  }
  m_count = 0;
}

} // namespace Zarn
