#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZarN/ZMath.h"

namespace Zarn {
class CNamedParam;
class CShaderProgram;
namespace VideoMemory {
class CTextureBase;
}
} // namespace Zarn

// Named mesh renderers: each turns per-material and per-object data into
// its shader program's constants and texture binding. Renderers register
// themselves by name while they live.
namespace Zarn::Render {

class CRenderer;

// A named render pass; nothing adds passes yet, so renderers find none.
struct SRenderPass {
  const char* name;
  SRenderPass* next;
};
extern SRenderPass* g_pFirstRenderPass;

struct SRendererEntry {
  std::string key; // the name upper-cased (ASCII letters only)
  SRendererEntry* nextInBucket = nullptr;
  SRendererEntry* bucketLast = nullptr; // in a bucket's first entry only
  SRendererEntry* previous = nullptr;   // insertion order
  SRendererEntry* next = nullptr;
  CRenderer* renderer = nullptr; // not owned
};

// Duplicate names are kept, behind the earlier ones.
SRendererEntry* RegisterRenderer(const char* name, CRenderer* renderer);
void UnregisterRenderer(SRendererEntry* entry);
// The first renderer registered under the name (any letter case); only the
// first 255 characters of the name count. Null when none.
SRendererEntry* FindRenderer(const char* name);
// Entries in registration order.
SRendererEntry* GetFirstRendererEntry();
int GetRendererCount();
// The registry starts empty before main; at exit its entries are freed
// (the renderers are not).
void InitRendererRegistry();
void ClearRendererRegistry();

// The identity, made once.
const M4& GetUnitScaleMatrix();

class CRenderer {
public:
  // A vertex field the renderer accepts. tag: four characters, blank padded,
  // in memory order; layoutFormat: a vertex-layout format code; dataFormat: a
  // code of the vertex-data converter table.
  struct SVertexField {
    uint32_t tag;
    const char* name;
    int32_t layoutFormat;
    bool flag;
    int32_t dataFormat;
  };

  class CCommonData {
  public:
    virtual ~CCommonData() = default;
  };
  class CInstanceData {
  public:
    virtual ~CInstanceData() = default;
  };

  // One renderer kind. Initialisers are globals that put themselves in front
  // of the list while globals are constructed; engine start-up creates one
  // renderer through each.
  class CInitBase {
  public:
    CInitBase();
    virtual ~CInitBase() = default;
    CInitBase(const CInitBase&) = delete;
    CInitBase& operator=(const CInitBase&) = delete;
    virtual CRenderer* Create() = 0;
    virtual void Destroy(CRenderer* renderer) = 0;

    CInitBase* next;
    CRenderer* renderer = nullptr;
  };

  template <class T>
  class CInit : public CInitBase {
  public:
    CRenderer* Create() override { return new T(); }
    void Destroy(CRenderer* created) override { delete created; }
  };

  static CInitBase* GetFirstInit() { return s_pFirstInit; }

  explicit CRenderer(const char* name);
  virtual ~CRenderer();
  CRenderer(const CRenderer&) = delete;
  CRenderer& operator=(const CRenderer&) = delete;

  virtual CCommonData* CreateCommonData(int32_t /*groupId*/) { return nullptr; }
  virtual void DestroyCommonData(CCommonData* /*data*/) {}
  virtual void SetTexture(CCommonData* /*data*/, const char* /*name*/, VideoMemory::CTextureBase* /*texture*/,
                          uint8_t /*flags*/)
  {
  }
  virtual void SetTextureFile(CCommonData* /*data*/, const char* /*name*/, const char* /*fileName*/,
                              uint8_t /*flags*/)
  {
  }
  virtual CInstanceData* CreateInstanceData(void* /*owner*/) { return nullptr; }
  virtual void DestroyInstanceData(CInstanceData* /*data*/) {}
  virtual void SetMatrixParam(CInstanceData* /*data*/, const char* /*name*/, CNamedParam* /*param*/) {}
  virtual void SetBoneParam(CInstanceData* /*data*/, const char* /*name*/, CNamedParam* /*param*/) {}
  virtual void ApplyCommonData(CCommonData* /*data*/) {}
  virtual void ApplyInstanceData(CInstanceData* /*data*/) {}
  virtual void SetBonePalette(CInstanceData* /*data*/, const int32_t* /*indices*/, int /*count*/) {}
  virtual int GetMaxBones() const { return -1; }
  // The program the Apply operations fill; bind it to draw with them.
  virtual CShaderProgram* GetProgram() const { return nullptr; }

  const char* GetName() const { return m_name.c_str(); }
  const std::vector<SVertexField>& GetFields() const { return m_fields; }
  const char* GetPassName() const { return m_passName; }
  SRenderPass* GetPass() const { return m_pass; }

protected:
  void DeclareField(const char tag[5], const char* name, int32_t layoutFormat, int32_t dataFormat);

private:
  static CInitBase* s_pFirstInit;

  std::string m_name;
  std::vector<SVertexField> m_fields;
  const char* m_passName = "Solids";
  SRenderPass* m_pass = nullptr;
};

// Creates one renderer through every initialiser, from the list's head (a
// step of engine start-up).
void CreateRenderers();
// Destroys what CreateRenderers made; only tests need a second engine life.
void DestroyRenderersForTests();

} // namespace Zarn::Render
