#pragma once
#include <string>
#include <vector>

#include "Framework/Layout/ulResourceLayout2D.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tools/LayoutWriter.h"

// Layouts that the layout writer puts into the content folder, registered
// with the manager as "Layout2D:<name>"; the test adds the layout loader.
class LayoutResourceTest : public ResourceTest {
protected:
  // Writes descriptor and body and registers the layout.
  Ulmara::CResourceLayout2D* Register(const std::string& name, const Tools::SLayoutFile& file)
  {
    Write(name + ".2dl", Tools::MakeLayoutDescriptor(file));
    if (!file.binaryFile.empty()) {
      const std::vector<uint8_t> body = Tools::MakeLayoutBody(file);
      Write(file.binaryFile, std::string(body.begin(), body.end()));
    }
    Write(name + ".res", "<R><Layout2D Name='Layout2D:" + name + "' FileName='" + name + "'/></R>");
    manager->AddResourceList((name + ".res").c_str(), nullptr);
    return static_cast<Ulmara::CResourceLayout2D*>(manager->FindResource(("Layout2D:" + name).c_str()));
  }
  // Registered and loaded; its document.
  Ulmara::Layout::CLayout2D* Load(const std::string& name, const Tools::SLayoutFile& file)
  {
    Ulmara::CResourceLayout2D* resource = Register(name, file);
    resource->BeginLoad();
    resource->EndLoad();
    return resource->GetLayout();
  }
};
