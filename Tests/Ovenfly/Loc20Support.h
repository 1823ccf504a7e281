#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovItemData.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpineFixture.h"

// Restaurant 20, whose appliances are built like restaurant 7's, with Spine
// objects over real skeleton files and effects over a real particle file.
class Loc20Kitchen : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 20;
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
  }
  void TearDown() override
  {
    carried.reset();
    objects.clear();
    spark.reset();
    Loc7Kitchen::TearDown();
  }

  // A Spine object of a skeleton with those clips and skins, with game properties.
  Ulmara::Layout::CSpineAnimObject* Spine(const std::string& skeleton, const std::vector<SpineClip>& clips,
                                          std::vector<std::pair<const char*, const char*>> texts,
                                          std::vector<std::pair<const char*, int>> ints,
                                          const std::vector<std::string>& skins = {})
  {
    auto* spine = MakeSpineObject(LoadSpineResource(TestDir(), skeleton, clips, skins));
    for (const auto& [name, value] : texts)
      AddText(*spine, name, value);
    for (const auto& [name, value] : ints)
      AddInt(*spine, name, value);
    objects.emplace_back(spine);
    return spine;
  }
  // An effect object over the "Spark" emitter.
  Ulmara::Layout::CEffectObject* Effect(std::vector<std::pair<const char*, const char*>> texts,
                                        std::vector<std::pair<const char*, int>> ints)
  {
    if (!spark)
      spark = OvenflyTest::LoadSpark(TestDir());
    auto* effect = Object<Ulmara::Layout::CEffectObject>(std::move(texts), std::move(ints));
    effect->m_pEmitterName->SetValue("Spark");
    effect->m_pAsset->SetValue(spark.get());
    effect->Update();
    return effect;
  }
  // The one item the player carries, of an appliance, in its Dragged state
  // and cook stage (0 raw, 1 combined, 2 cooked, 3 burned).
  Ovenfly::CItemNode* Carried(Ovenfly::CApparatus* owner, Ovenfly::COutputItem* item, int stage = 0)
  {
    if (!carried || carried->GetOwner() != owner)
      carried = std::make_unique<Ovenfly::CItemNode>("Carried", owner, true);
    Ovenfly::CItemData& data = carried->GetItemData();
    data.Clear();
    data.SetOutputItem(item, true);
    data.m_iCookStage = stage;
    data.m_eNodeState = Ovenfly::ITEM_NODE_DRAGGED;
    carried->m_bTakeable = false;
    carried->m_bActive = carried->m_bShown = true;
    return carried.get();
  }
  static bool Playing(const Ulmara::Layout::CEffectObject* effect)
  {
    return effect->GetEmitter() && effect->GetEmitter()->m_iState == Ulmara::MagicParticles::CEmitter::kPlaying;
  }
  static std::string Track(const Ulmara::Layout::IObject* spine, int track)
  {
    const char* name = static_cast<const Ulmara::Layout::CSpineAnimObject*>(spine)->GetAnimation()->GetCurrentAnimationName(track);
    return name ? name : "";
  }

  std::unique_ptr<Ulmara::CResourceEffect> spark;
  std::unique_ptr<Ovenfly::CItemNode> carried;
};
