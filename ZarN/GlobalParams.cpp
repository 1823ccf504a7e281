#include "ZarN/GlobalParams.h"

#include "ZarN/ZTransform.h"

namespace Zarn {

CNamedParamList g_GlobalParams;

namespace {

// Copies the view x projection matrix whenever its counter moves.
class LUpdater_VP : public CNamedParam::CUpdater {
public:
  void Update(CNamedParam* param) override
  {
    int32_t counter = 0;
    const M4& viewProjection = Render::GetViewProjection(counter);
    if (counter == lastCounter)
      return;
    lastCounter = counter;
    param->CheckType(paramtype_M4);
    ++param->version;
    ParamAs<CNamedParamM4>(param).value = viewProjection;
  }

  int32_t lastCounter = -1;
};

LUpdater_VP g_updaterVP;

// Keeps a parameter at first x second (world x view-projection).
class CMyUpdater : public CNamedParam::CUpdater {
public:
  CMyUpdater(CNamedParam* first, CNamedParam* second) : m_sources{first, second} {}

  void Update(CNamedParam* target) override
  {
    // The sources refresh before their versions are compared, so a change of
    // either one alone (a camera move) reaches the product.
    m_sources[1]->Refresh();
    m_sources[0]->Refresh();
    bool moved = false;
    for (int i = 0; i < 2; ++i) {
      if (m_sources[i]->version != m_seen[i]) {
        m_seen[i] = m_sources[i]->version;
        moved = true;
      }
    }
    if (!moved)
      return;
    const M4 second = ParamAs<CNamedParamM4>(m_sources[1]).value;
    const M4 first = ParamAs<CNamedParamM4>(m_sources[0]).value;
    target->CheckType(paramtype_M4);
    MulM4(ParamAs<CNamedParamM4>(target).value, first, second);
    ++target->version;
  }

private:
  CNamedParam* m_sources[2];
  int32_t m_seen[2] = {-1, -1};
};

CNamedParamBase* FindOrCreateM4(CNamedParamList& list, const char* name)
{
  CNamedParamBase* entry = list.Find(name);
  if (!entry)
    return list.CreateProto(paramtype_M4, name);
  entry->CheckType(paramtype_M4);
  return entry;
}

// Makes a parameter the product of two matrices, instantiating either source
// that is a prototype into the target's list.
class LFromTwoMatrices : public CNamedProto::CInstancer {
public:
  explicit LFromTwoMatrices(CNamedParamList& sourceList)
      : m_sources{FindOrCreateM4(sourceList, "Zarn_W"), FindOrCreateM4(sourceList, "Zarn_VP")}
  {
  }

  CNamedParam* Instantiate(CNamedProto* proto, CNamedParamList* list) override
  {
    CNamedParam* used[2];
    for (int i = 0; i < 2; ++i)
      used[i] = Resolve(m_sources[i], list);
    CNamedParam* param = list->CreateParam(paramtype_M4, proto->name);
    param->updater = new CMyUpdater(used[0], used[1]);
    return param;
  }

  void Release(CNamedParam* param) override
  {
    delete param->updater;
    param->updater = nullptr;
  }

private:
  static CNamedParam* Resolve(CNamedParamBase* source, CNamedParamList* list)
  {
    if (!source->IsPrototype())
      return static_cast<CNamedParam*>(source);
    CNamedParamBase* entry = list->Find(source->name);
    if (!entry)
      return list->Instantiate(static_cast<CNamedProto*>(source));
    if (entry->type != source->type)
      ZARN_FATAL("Parameter %s \"%s\" is already stored with different type %s", GetParamTypeName(source->type),
                 source->name, GetParamTypeName(entry->type));
    // A prototype has no value to read.
    if (entry->IsPrototype())
      ZARN_FATAL("Prototype \"%s\" is stored where a parameter is needed", entry->name);
    entry->CheckType(paramtype_M4);
    return static_cast<CNamedParam*>(entry);
  }

  CNamedParamBase* m_sources[2];
};

LFromTwoMatrices* g_instancer = nullptr;
CNamedProto* g_instancedProto = nullptr;

} // namespace

void RegisterGlobalParams()
{
  CNamedParamList& list = g_GlobalParams;
  g_updaterVP.lastCounter = -1;
  list.CreateParam(paramtype_M4, "Zarn_VP")->updater = &g_updaterVP;
  list.CreateProto(paramtype_M4, "Zarn_W");
  list.CreateProto(paramtype_M4Arr, "Zarn_Bone");
  list.CreateParam(paramtype_V3, "Zarn_CameraPos");
  list.CreateParam(paramtype_V3, "Zarn_CameraDir");
  list.CreateParam(paramtype_V3, "Zarn_ViewUpLt");
  list.CreateParam(paramtype_V3, "Zarn_ViewUpRt");
  list.CreateParam(paramtype_V3, "Zarn_ViewDnLt");
  list.CreateParam(paramtype_V3, "Zarn_ViewDnRt");
  list.CreateParam(paramtype_TexCube, "Zarn_PassClearEnv");
  list.CreateParam(paramtype_TexCube, "Zarn_Env");
  g_instancedProto = list.CreateProto(paramtype_M4, "Zarn_WVP");
  g_instancer = new LFromTwoMatrices(list);
  g_instancedProto->instancer = g_instancer;
}

void ReleaseGlobalParams()
{
  // The prototype may outlive the instancer in the global list; it must not
  // point at freed memory.
  if (g_instancedProto && g_GlobalParams.Find("Zarn_WVP") == g_instancedProto)
    g_instancedProto->instancer = nullptr;
  g_instancedProto = nullptr;
  delete g_instancer;
  g_instancer = nullptr;
}

} // namespace Zarn
