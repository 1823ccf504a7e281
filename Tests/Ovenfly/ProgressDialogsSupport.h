/*
 * Helpers and a fixture for tests that need a dialog layout read from disk. The Goals functions
 * build layout objects, which LoadLayout writes to the test folder together with a small button
 * layout, registers in a resource list and loads. LoadDemoLayout takes the same path with files
 * copied from the content folder. The names loaded collect in m_demo, and TearDown unloads them
 * before the base fixture is taken down. WalletCommands stands apart and reads the wallet's queue
 * of pending requests.
 */
#pragma once
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"

// Layouts of the achievements, task list and task help dialogs, written by
// the layout writer, over the display's fixture (its effect "Effect:Spark"),
// with a button of two sets ("Layout2D:GoalsButton").
namespace progress_dialogs {

using ButtonLayouts::Child;
using ButtonLayouts::Props;

// Takes the object by value and returns the changed copy, so calls can be nested to give one
// object several properties.
inline Tools::SLayoutObject GoalsTag(Tools::SLayoutObject object, const char* property, const char* value)
{
  object.properties.push_back({property, "string", value});
  return object;
}

// Size and offset are written as "x;y" strings, the form in which the layout stores a Vector2.
inline Tools::SLayoutObject GoalsBox(const char* name, const char* property, const char* value, const char* size,
                                const char* offset = "0;0")
{
  return Child("Dummy", 0, name, {{property, "string", value}, {"Size", "Vector2", size}, {"Offset", "Vector2", offset}});
}

inline Tools::SLayoutObject GoalsLabel(const char* name, Props properties, const char* offset = "0;0")
{
  properties.push_back({"Offset", "Vector2", offset});
  Tools::SLayoutObject object = Child("Text", 4, name, std::move(properties));
  // An empty source, not a missing one: a test can fill in the text afterwards.
  object.textSource = Tools::SLayoutTextSource{};
  return object;
}

inline Tools::SLayoutObject GoalsNested(const char* name, Props properties, const char* offset = "0;0")
{
  properties.push_back({"Offset", "Vector2", offset});
  Tools::SLayoutObject object = Child("Layout2D", 3, name, std::move(properties));
  // The record refers to the button by its resource name. LoadLayout writes and lists a layout
  // under that name, so an object made here resolves when loaded that way.
  object.record = Tools::AssetRecord("Layout2D:GoalsButton");
  return object;
}

// The fields of the wallet commands of that name waiting to go out.
inline std::vector<std::string> WalletCommands(Ovenfly::CGameData& game, const char* name)
{
  // Stays empty both when the game has no wallet manager and when no command of that name is
  // waiting.
  std::vector<std::string> found;
  Ovenfly::CCurrencyManager* wallet = game.GetCurrencyManager();
  if (!wallet)
    return found;
  Ovenfly::Currency::RequestQueue& queue = wallet->GetRequestQueue();
  // Held until the function returns, so the queue cannot change under the loop; the fields are
  // collected in a vector of their own.
  auto lock = queue.Lock();
  // The kind has to be tested before the cast, because the queue holds requests of several kinds
  // and static_cast checks nothing at run time.
  for (const auto& request : queue.GetPending())
    if (request->m_eKind == Ovenfly::Currency::kRequestCommand &&
        static_cast<const Ovenfly::Currency::CommandRequest&>(*request).m_sCommandName == name)
      found.push_back(static_cast<const Ovenfly::Currency::CommandRequest&>(*request).m_sFields);
  return found;
}

// A display fixture whose dialog layout is written and loaded under name.
class ProgressDialogFixture : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    HUDFixture::SetUp();
    // The flag is global, so its value is kept here and put back in TearDown; the tests themselves
    // run with mouse input off.
    m_wasMouse = Ovenfly::g_bMouseInput;
    Ovenfly::g_bMouseInput = false;
  }
  void TearDown() override
  {
    Ovenfly::g_bMouseInput = m_wasMouse;
    // Added even if no test layout was loaded; in that case FindResource may give null and the
    // loop passes over it.
    m_demo.push_back("Layout2D:GoalsButton");
    for (const std::string& name : m_demo)
      if (Ulmara::CResourceBase* resource = name.empty() ? nullptr : Manager()->FindResource(name.c_str()))
        resource->Unload();
    HUDFixture::TearDown();
  }
  // After Build: the layout loads as the dialog manager would load it.
  void LoadLayout(const std::string& name, std::vector<Tools::SLayoutObject> objects)
  {
    m_layout = name;
    Tools::SLayoutFile button;
    // Two faces of the same size and place that differ only in their set id, 0 and 1, so a test
    // can tell which set the button shows.
    button.xmlObjects = {ButtonLayouts::Sprite("Face0", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}}),
                         ButtonLayouts::Sprite("Face1", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}})};
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the resource manager reads it.
    std::ofstream(TestDir() + "/GoalsButton.2dl") << Tools::MakeLayoutDescriptor(button);
    Tools::SLayoutFile file;
    file.xmlObjects = std::move(objects);
    std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/" + name + ".res") << "<R><Layout2D Name='Layout2D:GoalsButton' FileName='GoalsButton'/>"
                                                  << "<Layout2D Name='" << name << "' FileName='" << name << "'/></R>";
    Manager()->AddResourceList((name + ".res").c_str(), nullptr);
    // Noted before loading, so TearDown also unloads it when a check below stops this function
    // halfway.
    m_demo.push_back(name);
    // The nested button is loaded first, so it is ready when the layout that refers to it loads.
    for (const std::string& loaded : {std::string("Layout2D:GoalsButton"), name}) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(loaded.c_str());
      // A failed ASSERT leaves this function but not the test that called it, so the caller goes
      // on without its layout.
      ASSERT_NE(resource, nullptr) << loaded;
      // Both halves of the load run here one after the other, so the layout is ready on return and
      // no loading thread is involved.
      resource->BeginLoad();
      resource->EndLoad();
    }
  }
  // The demo's layout file and the nested layouts it names (resource name,
  // file name), copied from the content sources and loaded.
  void LoadDemoLayout(const std::string& name, const std::vector<std::pair<std::string, std::string>>& nested)
  {
    m_layout = name;
    const std::string demo = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";
    std::string list = "<R>";
    std::vector<std::string> names;
    // The nested layouts are listed and loaded ahead of the layout that names them, for the same
    // reason as in LoadLayout.
    for (const auto& [resource, file] : nested) {
      std::ofstream(TestDir() + "/" + file + ".2dl") << std::ifstream(demo + file + ".2dl").rdbuf();
      list += "<Layout2D Name='" + resource + "' FileName='" + file + "'/>";
      names.push_back(resource);
    }
    std::ofstream(TestDir() + "/" + name + ".2dl") << std::ifstream(demo + name + ".2dl").rdbuf();
    list += "<Layout2D Name='" + name + "' FileName='" + name + "'/></R>";
    // The list gets a "Demo" prefix: a layout named Tasks is listed in DemoTasks.res, while
    // LoadLayout would write Tasks.res.
    std::ofstream(TestDir() + "/Demo" + name + ".res") << list;
    Manager()->AddResourceList(("Demo" + name + ".res").c_str(), nullptr);
    names.push_back(name);
    for (const std::string& loaded : names) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(loaded.c_str());
      ASSERT_NE(resource, nullptr) << loaded;
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << loaded;
      m_demo.push_back(loaded);
    }
  }
  // Press and release at the point.
  template <class D>
  static void Tap(D& dialog, const Ovenfly::Vector2& point)
  {
    dialog.OnPointerDown(point);
    dialog.OnPointerUp(point);
  }

private:
  std::string m_layout;
  std::vector<std::string> m_demo; // loaded here, unloaded at the end
  bool m_wasMouse = true;
};

} // namespace progress_dialogs
