#pragma once
#include "Framework/Core/Assets/ulResourceBase.h"
#include "ZarN/ZMath.h"

namespace Zarn::VideoMemory {
class CTextureBase;
}

namespace Ulmara {
class IShaderInterface;
struct SShaderProgram;
} // namespace Ulmara

namespace Ulmara::Layout {

class IObject;

// Feeds one object's matrix, texture and shader-parameter properties into the
// interface of the shader it is drawn with. Listens to the shader resource so
// it follows its loads and unloads.
class ShaderHelper : public ResourceLoadingListener {
public:
  ShaderHelper() { m_matrix.SetIdentity(); }
  ~ShaderHelper() override;
  ShaderHelper(const ShaderHelper&) = delete;
  ShaderHelper& operator=(const ShaderHelper&) = delete;

  void OnLoadBegin(CResourceBase*) override {}
  void OnLoadEnd(CResourceBase* resource) override;
  void OnUnloadBegin(CResourceBase* resource) override;
  void OnUnloadEnd(CResourceBase*) override {}

  // Looks the object's parameter properties up, once: properties added later
  // are seen after the next Bind.
  virtual void Bind(IObject* object, CResourceBase* shader);
  // Writes matrix, texture and parameters into the interface; the renderer
  // sets matrix and texture first.
  virtual void Apply() = 0;

  SShaderProgram* GetBinding() const { return m_pBinding; }
  IObject* GetObject() const { return m_pObject; }

  Zarn::M4 m_matrix;
  Zarn::VideoMemory::CTextureBase* m_pTexture = nullptr;

protected:
  // Kinds take their interface from the binding.
  virtual void OnBindingChanged() {}

  IObject* m_pObject = nullptr;         // not owned
  CResourceBase* m_pShader = nullptr;   // not owned, listened to
  SShaderProgram* m_pBinding = nullptr; // the shader's loaded program
};

// Makes the helper that fits a shader interface. Stateless; one per layout
// resource loader, shared by every object of its layouts.
class ShaderHelperFactory {
public:
  virtual ~ShaderHelperFactory() = default;
  // Null for an interface kind without helper; the caller owns the helper.
  virtual ShaderHelper* Create(const IShaderInterface* shaderInterface) const;
};

// The loaded program of a shader resource; null for anything else or while
// not loaded.
SShaderProgram* GetShaderBinding(CResourceBase* shader);

} // namespace Ulmara::Layout
