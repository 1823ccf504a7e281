#pragma once
#include <cstdint>
#include <initializer_list>

// Queryable engine objects. A concrete class derives Interface first and one
// or two feature kinds after it; its constructor calls RegisterClass, which
// sets its class id and records where each feature sits in the object.
// Query then finds a feature from a (feature kind, class) table instead of
// language type information.
namespace Zarn {

class Feature {
public:
  virtual ~Feature() = default;
};

namespace FeatureRegistry {
struct Placement {
  int32_t featureId, offset;
};
// Records the byte offsets of a class's feature sub-objects unless the class
// did so since the last release (*registeredIn keeps the generation it did it
// in). Any thread may construct objects, so this and Find are locked.
void AddOnce(int32_t classId, uint32_t* registeredIn, std::initializer_list<Placement> placements);
// False when the class never registered the feature.
bool Find(int32_t featureId, int32_t classId, int32_t* offset);
// Frees the table (text services shutdown). Classes register again on their
// next construction.
void Release();
// Changes at each release, so classes know to register again.
uint32_t Generation();
} // namespace FeatureRegistry

int32_t NextClassId();
int32_t NextFeatureId();

// Ids follow the order of first use; never persisted.
template <class C> int32_t ClassId()
{
  static const int32_t id = NextClassId();
  return id;
}

template <class F> int32_t FeatureId()
{
  static const int32_t id = NextFeatureId();
  return id;
}

class Interface {
public:
  virtual ~Interface() = default;

  template <class F> F* Query()
  {
    int32_t offset;
    if (!FeatureRegistry::Find(FeatureId<F>(), classId, &offset))
      return nullptr;
    return reinterpret_cast<F*>(reinterpret_cast<char*>(this) + offset);
  }
  template <class F> const F* Query() const { return const_cast<Interface*>(this)->Query<F>(); }

  // The most-derived class's id; -1 until its constructor ran.
  int32_t classId = -1;
};

// Called by the constructor of a concrete class with the feature kinds it
// carries.
template <class Self, class... Features> void RegisterClass(Self* self)
{
  Interface* object = self;
  object->classId = ClassId<Self>();
  static uint32_t registeredIn = 0;
  [[maybe_unused]] const char* start = reinterpret_cast<const char*>(object);
  FeatureRegistry::AddOnce(
      object->classId, &registeredIn,
      {FeatureRegistry::Placement{FeatureId<Features>(),
                                  int32_t(reinterpret_cast<const char*>(static_cast<Features*>(self)) - start)}...});
}

} // namespace Zarn
