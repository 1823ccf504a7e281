#pragma once
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/ZRenderDevice.h"

// A render module, so that objects made meanwhile take its renderers.
struct RenderModuleScope {
  RenderModuleScope() { Ulmara::g_pRenderModule = &module; }
  ~RenderModuleScope() { Ulmara::g_pRenderModule = nullptr; }
  Ulmara::CRenderModule module;
};

// Layout files written by the layout writer into the content folder and
// loaded by the layout loader, on a 1920 x 1080 screen; over a ResourceTest
// or a fixture derived from it.
template <class Base>
class WithLayoutFiles : public Base {
protected:
  void SetUp() override
  {
    Base::SetUp();
    this->manager->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    Zarn::g_Device.backBufferWidth = 1920;
    Zarn::g_Device.backBufferHeight = 1080;
  }
  void TearDown() override
  {
    Base::TearDown();
    Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
  }

  // Writes descriptor and body and registers the layout "Layout2D:<name>".
  Ulmara::CResourceLayout2D* Register(const std::string& name, const Tools::SLayoutFile& file)
  {
    this->Write(name + ".2dl", Tools::MakeLayoutDescriptor(file));
    if (!file.binaryFile.empty()) {
      const std::vector<uint8_t> body = Tools::MakeLayoutBody(file);
      this->Write(file.binaryFile, std::string(body.begin(), body.end()));
    }
    this->Write(name + ".res", "<R><Layout2D Name='Layout2D:" + name + "' FileName='" + name + "'/></R>");
    this->manager->AddResourceList((name + ".res").c_str(), nullptr);
    return static_cast<Ulmara::CResourceLayout2D*>(this->manager->FindResource(("Layout2D:" + name).c_str()));
  }
  Ulmara::Layout::CLayout2D* Load(const std::string& name, const Tools::SLayoutFile& file)
  {
    Ulmara::CResourceLayout2D* resource = Register(name, file);
    resource->BeginLoad();
    resource->EndLoad();
    return resource->GetLayout();
  }

  // A layout of that one object, written in the binary body (of the body
  // version) or the descriptor (of the version text); the object as loaded,
  // or null.
  Ulmara::Layout::IObject* LoadSingle(const std::string& name, const Tools::SLayoutObject& object, bool binary,
                                      const char* version = "1.8", int bodyVersion = 8)
  {
    Tools::SLayoutFile file;
    file.version = version;
    if (binary) {
      file.binaryFile = name + ".bil";
      file.bodyVersion = bodyVersion;
      file.binaryObjects = {object};
    } else {
      file.xmlObjects = {object};
    }
    Ulmara::Layout::CLayout2D* layout = Load(name, file);
    return layout ? layout->FindObject(("root/" + object.name).c_str()) : nullptr;
  }

  static Tools::SLayoutObject Object(const char* name, std::vector<Tools::SLayoutProperty> properties = {})
  {
    Tools::SLayoutObject object;
    object.name = name;
    object.properties = std::move(properties);
    return object;
  }
  // An object of a kind with its own record.
  static Tools::SLayoutObject KindObject(const char* type, int typeId, const char* name,
                                         std::vector<Tools::SLayoutProperty> record,
                                         std::vector<Tools::SLayoutProperty> properties = {})
  {
    Tools::SLayoutObject object = Object(name, std::move(properties));
    object.type = type;
    object.typeId = typeId;
    object.record = std::move(record);
    return object;
  }

  Ulmara::CAppContext context = MakeContext(1920, 1080);
  Ulmara::CEventDispatcher dispatcher;
};

using LayoutFileTest = WithLayoutFiles<ResourceTest>;
