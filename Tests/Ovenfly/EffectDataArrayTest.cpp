/*
 * Checks how effect data arrays share the emitter prototype of one effect file. The first array
 * takes the prototype's own emitter, the second gets a duplicate, and each gives its emitter back
 * when it is destroyed. SetUp writes a particle file and a resource list into the content
 * directory and loads the effect through a resource manager.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Tests/Zarn/RenderTestSupport.h"
#include "Tools/ParticleWriter.h"

namespace {

using namespace Ovenfly;
namespace PP = Platform::Particles;

// The effect "Effect:Line" with one emitter "Line", loaded.
class EffectArrays : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartEngine();
    PP::FileData file;
    PP::EmitterDef emitter;
    emitter.name = "Line";
    emitter.interval2 = 1000.0f;
    emitter.updateTime = 100.0f;
    file.root.emitters.push_back(emitter);
    const std::vector<uint8_t> bytes = Tools::MakeParticleFile(file);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the manager reads it. The resource list below relies on the same.
    std::ofstream(ContentDir() + "/Line.ptc", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(ContentDir() + "/Effects.res") << "<R><Effect Name='Effect:Line' FileName='Line'/></R>";
    manager = std::make_unique<Ulmara::CResourceManager>();
    manager->AddLoader(new Ulmara::CResourceEffect::CLoader(7));
    manager->AddResourceList("Effects.res", nullptr);
    resource = static_cast<Ulmara::CResourceEffect*>(manager->FindResource("Effect:Line"));
    ASSERT_NE(resource, nullptr);
    resource->BeginLoad();
    resource->EndLoad();
    ASSERT_TRUE(resource->IsLoaded());
  }
  void TearDown() override
  {
    // The object refers to the effect resource, so it goes before the manager that provided it.
    object.reset();
    manager.reset();
    RenderTest::TearDown();
  }

  std::unique_ptr<Ulmara::CResourceManager> manager;
  Ulmara::CResourceEffect* resource = nullptr;
  std::unique_ptr<Ulmara::Layout::CEffectObject> object;
};

TEST_F(EffectArrays, TwoArraysTakeThePrototypeAndADuplicateAndGiveThemBack)
{
  // An object on the file that holds no emitter of its own.
  object = std::make_unique<Ulmara::Layout::CEffectObject>(nullptr);
  object->m_pAsset->SetValue(resource);
  object->m_pEmitterName->SetValue("");
  // With an empty emitter name this brings in the effect file but no emitter, so the prototype is
  // still free for the arrays.
  object->ApplyReplacements();
  ASSERT_NE(object->GetEffectFile(), nullptr);
  ASSERT_EQ(object->GetEmitter(), nullptr);
  // The name is set without applying it again, so the object itself still takes no emitter.
  object->m_pEmitterName->SetValue("Line");
  Ulmara::MagicParticles::SEmitterPrototype* prototype = object->GetEffectFile()->m_prototypes.Find("Line")->value;

  auto first = std::make_unique<CEffectDataArray>(1);
  auto second = std::make_unique<CEffectDataArray>(1);
  first->AddElement(object.get(), 0, 0, -1);
  second->AddElement(object.get(), 0, 0, -1);
  EXPECT_EQ(first->GetElement(0)->emitter, prototype->emitter);
  ASSERT_NE(second->GetElement(0)->emitter, nullptr);
  EXPECT_NE(second->GetElement(0)->emitter, prototype->emitter);
  EXPECT_TRUE(prototype->inUse);
  EXPECT_EQ(prototype->duplicates.count, 1);

  // The duplicate goes first: the count drops from 1 to 0 while the first array still keeps the
  // prototype in use. Destroying that array then clears the flag but leaves the emitter in place
  // for a later user.
  second.reset();
  EXPECT_EQ(prototype->duplicates.count, 0) << "the duplicate is destroyed";
  EXPECT_TRUE(prototype->inUse);
  first.reset();
  EXPECT_FALSE(prototype->inUse) << "the prototype is only freed";
  EXPECT_NE(prototype->emitter, nullptr);

  // Anything but an effect object gives an empty element.
  CEffectDataArray other(1);
  Ulmara::Layout::CEffectObject* none = nullptr;
  other.SetElement(0, none, {}, {1, 1}, 0, 0, -1);
  EXPECT_EQ(other.GetElement(0)->emitter, nullptr);
  // Rendering has to cope with an element that has no emitter.
  other.Render();
}

} // namespace
