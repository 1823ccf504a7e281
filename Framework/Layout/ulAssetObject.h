#pragma once
#include "Framework/Layout/ulIObject.h"

namespace Ulmara::Layout {

// Base of the kinds bound to the one resource their "Asset" property names
// (the first property after the standard ones): they listen to it, request
// and release it, and follow a new "Asset" at each Update.
class CAssetObject : public IObject {
public:
  ~CAssetObject() override;

  bool ResourcesAvailable() override { return AssetAvailable(m_pResource); }
  void RequestResources() override { RequestAsset(m_pResource); }
  void ReleaseResources() override { ReleaseAsset(m_pResource); }
  // The base Update, then the asset binding.
  void Update() override;

  // The resource listened to; null before the first Update.
  CResourceBase* GetResource() const { return m_pResource; }

  CResourceProperty* m_pAsset;

protected:
  CAssetObject(int type, CAppContext* context);
  // The clone protocol for a kind without state of its own to copy.
  template <class T>
  IObject* CloneAs() const
  {
    auto* copy = new T(GetContext());
    CopyBaseInto(copy);
    FinishClone(copy);
    return copy;
  }
  // This object's local position scaled and turned by the extra angle about
  // a base point: where a shared drawable posed at this object goes.
  Vector2 PlaceRelative(const Vector2& base, const Vector2& scale, float angle) const;
  // Listens to the effective "Asset"; true when it changed the resource.
  bool BindAsset() { return FollowAsset(m_pResource); }
  // Stops listening, for kinds that must hear nothing more while they go.
  void UnbindAsset() { FollowResource(this, nullptr, m_pResource); }

private:
  CResourceBase* m_pResource = nullptr; // not owned
};

} // namespace Ulmara::Layout
