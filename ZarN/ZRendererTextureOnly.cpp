// The built-in renderers "TextureOnly" and "TextureOnlySkin", and the
// renderer creation of engine start-up. The initialisers live here so that
// linking start-up links them.
#include "ZarN/NamedParams.h"
#include "ZarN/VideoMemory/ZVM_TextureRequests.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZRenderer.h"
#include "ZarN/ZShaderProgram.h"

#include <cstring>
#include <memory>

namespace Zarn::Render {

namespace {

// Skin 0 builds the plain variant, Skin 1 the one with bone fields, a bone constant and its own
// vertex shader. Materials and objects keep their settings in separate data objects, while one
// program per renderer holds the constants, so each Apply overwrites what the previous one left
// there.
template <int Skin>
class CTextureOnly : public CRenderer {
public:
  // Sizes the bone constant in CreateProgram and caps the copy in SetBonePalette, so the two must
  // stay equal.
  static constexpr int kMaxBones = 59;

  struct LMyCommonData : CCommonData {
    explicit LMyCommonData(int32_t group) : groupId(group) {}
    ~LMyCommonData() override
    {
      // Only a texture loaded by SetTextureFile is released, under the group it was loaded with;
      // one handed to SetTexture is borrowed.
      if (ownsTexture && texture)
        VideoMemory::ReleaseTexture(groupId, texture);
    }
    int32_t groupId;
    bool ownsTexture = false;
    VideoMemory::CTextureBase* texture = nullptr;
    uint8_t flags = 0; // bit 1 linear filtering, bit 2 wrap U, bit 3 wrap V
  };

  struct LMyInstanceData : CInstanceData {
    CNamedParam* transform = nullptr;
    CNamedParam* bones = nullptr;
    // Borrowed from the bone parameter by ApplyInstanceData, not copied, so it is good only while
    // that parameter's array stays in place.
    const M4* bonePalette = nullptr;
    int32_t bonePaletteCount = 0;
  };

  CTextureOnly() : CRenderer(Skin ? "TextureOnlySkin" : "TextureOnly")
  {
    DeclareField("POS", "a_Position", 2, 2);
    DeclareField("UV", "a_TexCoord", 1, 1);
    if (Skin) {
      DeclareField("BI8", "a_BoneIndex", 4, 15);
      DeclareField("BW8", "a_BoneWeight", 5, 16);
    }
    CreateProgram();
  }

  ~CTextureOnly() override { m_program.reset(); }

  int GetMaxBones() const override { return kMaxBones; }

  CCommonData* CreateCommonData(int32_t groupId) override
  {
    // Does nothing while the program made by the constructor exists.
    CreateProgram();
    return new LMyCommonData(groupId);
  }
  void DestroyCommonData(CCommonData* data) override { delete data; }

  void SetTexture(CCommonData* base, const char* name, VideoMemory::CTextureBase* texture, uint8_t flags) override
  {
    if (std::strcmp(name, "smpDiffuse") != 0)
      return;
    // The cast is unchecked: data must come from this renderer's CreateCommonData.
    auto* data = static_cast<LMyCommonData*>(base);
    data->ownsTexture = false;
    data->texture = texture;
    data->flags = flags;
  }

  void SetTextureFile(CCommonData* base, const char* name, const char* fileName, uint8_t flags) override
  {
    if (std::strcmp(name, "smpDiffuse") != 0)
      return;
    auto* data = static_cast<LMyCommonData*>(base);
    data->ownsTexture = true;
    data->texture = VideoMemory::LoadTexture(data->groupId, fileName);
    data->flags = flags;
  }

  CInstanceData* CreateInstanceData(void*) override { return new LMyInstanceData; }
  void DestroyInstanceData(CInstanceData* data) override { delete data; }

  void SetMatrixParam(CInstanceData* data, const char* name, CNamedParam* param) override
  {
    if (std::strcmp(name, "mxWVP") == 0)
      static_cast<LMyInstanceData*>(data)->transform = param;
  }

  void SetBoneParam(CInstanceData* data, const char* name, CNamedParam* param) override
  {
    if (std::strcmp(name, "mxBone") == 0)
      static_cast<LMyInstanceData*>(data)->bones = param;
  }

  void ApplyCommonData(CCommonData* base) override
  {
    auto* data = static_cast<LMyCommonData*>(base);
    VideoMemory::CTextureBase* texture = data->texture;
    // Looked up at each apply and followed one step only. The material keeps its original pointer,
    // which is also the one its destructor releases.
    if (texture && texture->substitute)
      texture = texture->substitute;
    m_diffuse->texture = texture;
    m_diffuse->filtered = (data->flags & 0x02) != 0;
    // With flags 0x06, filtering is on, addressU becomes 0 (wrap) and addressV becomes 2.
    m_diffuse->addressU = (data->flags & 0x04) ? 0 : 2;
    m_diffuse->addressV = (data->flags & 0x08) ? 0 : 2;
    m_program->MarkDirty(m_diffuse);
  }

  void ApplyInstanceData(CInstanceData* base) override
  {
    auto* data = static_cast<LMyInstanceData*>(base);
    if (!data->transform)
      ZARN_FATAL("%s: no \"mxWVP\" parameter set", GetName());
    // Refresh comes before the read, so the constant gets the parameter's current value.
    data->transform->Refresh();
    m_program->SetConstant(m_transform, ParamAs<CNamedParamM4>(data->transform).value);
    if (!Skin)
      return;
    if (!data->bones)
      ZARN_FATAL("%s: no \"mxBone\" parameter set", GetName());
    data->bones->Refresh();
    const CNamedParamM4Arr& bones = ParamAs<CNamedParamM4Arr>(data->bones);
    data->bonePalette = bones.value;
    // A null array counts as zero bones, so SetBonePalette then treats every index as unknown and
    // never reads the pointer.
    data->bonePaletteCount = bones.value ? bones.count : 0;
  }

  // Fills the bone constant for one draw from the palette that ApplyInstanceData stored, so that
  // must run first for the same object. Slot i receives the matrix of bone indices[i], which lets
  // a mesh part use a small set of a larger skeleton.
  void SetBonePalette(CInstanceData* base, const int32_t* indices, int count) override
  {
    // Without skinning m_bones stays null, so this must return before it is dereferenced.
    if (!Skin)
      return;
    auto* data = static_cast<LMyInstanceData*>(base);
    uint8_t* out = m_bones->address;
    if (count <= 0) {
      // With no indices only slot 0 is set, to the identity; the other slots keep their earlier
      // matrices.
      std::memcpy(out, &GetUnitScaleMatrix(), sizeof(M4));
    } else {
      // A count of 70 copies 59 matrices and ignores the last 11 indices; more would run past the
      // constant.
      if (count > kMaxBones)
        count = kMaxBones;
      for (int i = 0; i < count; ++i) {
        // A bone the palette does not have stays unmoved.
        const bool known = indices[i] >= 0 && indices[i] < data->bonePaletteCount;
        // With 50 bones in the palette, indices 4, -1 and 70 give bone 4, identity, identity.
        const M4& bone = known ? data->bonePalette[indices[i]] : GetUnitScaleMatrix();
        std::memcpy(out + i * sizeof(M4), &bone, sizeof(M4));
      }
    }
    // The matrices were written straight into the constant's memory, so the program has to be told
    // of the change.
    m_program->MarkDirty(m_bones);
  }

  CShaderProgram* GetProgram() const override { return m_program.get(); }

private:
  void CreateProgram()
  {
    if (m_program)
      return;
    std::vector<CShaderProgram::SInputBinding> bindings = {{"a_Position", "POS", 0}, {"a_TexCoord", "UV", 0}};
    if (Skin) {
      bindings.push_back({"a_BoneIndex", "BN", 0});
      bindings.push_back({"a_BoneWeight", "BW", 0});
    }
    m_program = std::make_unique<CShaderProgram>(
        Skin ? "Shader_TextureOnlySkin_VS.cso" : "Shader_TextureOnly_VS.cso", "Shader_TextureOnly_PS.cso", bindings);
    // The transform and the bones are closed off as separate constant buffers, in this order.
    m_transform = m_program->AddVertexConstantM4();
    m_program->EndConstantBuffer();
    if (Skin) {
      m_bones = m_program->AddVertexConstant(kMaxBones * int(sizeof(M4)));
      m_program->EndConstantBuffer();
    }
    m_diffuse = m_program->AddTexture();
    m_program->EndConstantBuffer();
  }

  std::unique_ptr<CShaderProgram> m_program;
  CShaderProgram::SConstantField* m_transform = nullptr;
  CShaderProgram::SConstantField* m_bones = nullptr;
  CShaderProgram::STextureBinding* m_diffuse = nullptr;
};

// Each puts itself in front of the list: "TextureOnlySkin" ends up first.
CRenderer::CInit<CTextureOnly<0>> g_initTextureOnly;
CRenderer::CInit<CTextureOnly<1>> g_initTextureOnlySkin;

} // namespace

// Each call overwrites the stored renderer pointers without deleting, so a second call belongs
// after DestroyRenderersForTests.
void CreateRenderers()
{
  for (CRenderer::CInitBase* init = CRenderer::GetFirstInit(); init; init = init->next)
    init->renderer = init->Create();
}

void DestroyRenderersForTests()
{
  for (CRenderer::CInitBase* init = CRenderer::GetFirstInit(); init; init = init->next) {
    init->Destroy(init->renderer);
    // The initialisers are globals and outlive their renderers; clearing the pointer makes a
    // repeated destroy a harmless delete of null.
    init->renderer = nullptr;
  }
}

} // namespace Zarn::Render
