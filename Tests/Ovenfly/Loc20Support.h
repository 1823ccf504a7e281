#pragma once
#include <map>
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
  // A 0.4 square selection zone of that place, for the appliance's first
  // level.
  Ulmara::Layout::CDummyObject* PlaceZone(Ulmara::Vector2 at, int place)
  {
    Ulmara::Layout::CDummyObject* zone = Zone(at, {0.4f, 0.4f});
    AddText(*zone, "ApparatusPart", "SelectionZone");
    AddInt(*zone, "PlaceNR", place);
    AddInt(*zone, "ApparatusUpgrade", 0);
    return zone;
  }
  // A place's "Idle", "DraggedOn" and "Active" parts, bound to the appliance
  // in that order.
  std::map<std::string, Ulmara::Layout::IObject*> BindStateParts(Ovenfly::CApparatus* apparatus, int place)
  {
    std::map<std::string, Ulmara::Layout::IObject*> made;
    for (const char* state : {"Idle", "DraggedOn", "Active"}) {
      made[state] = Sprite({{"ApparatusState", state}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}});
      EXPECT_FALSE(apparatus->BindLayoutObject(made[state], nullptr)) << state;
    }
    return made;
  }
  // Which of those parts show, by their initials (I, D, A), or - for none.
  static std::string ShownStates(const std::map<std::string, Ulmara::Layout::IObject*>& parts)
  {
    std::string shown;
    for (const auto& [state, part] : parts)
      if (part->IsVisible())
        shown += state[0];
    return shown.empty() ? "-" : shown;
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

// A grill of two places side by side at y 0.5, grilling the mackerel,
// potato and pita of its plate for 2 s, beside a shelf that hands them.
template <class TGrill>
class GrillPlateKitchen : public Loc20Kitchen {
protected:
  // The grill of that kind over so many levels.
  void MakeGrill(const char* kind, int levels)
  {
    int index = 0;
    for (const char* name : {"Mackerel", "Potato", "Pita"})
      ingredients[name] = LevelledIngredient(name, 1, index++);
    plate = Dish("GrillPlate", {ingredients["Mackerel"], ingredients["Potato"], ingredients["Pita"]});
    Tools::ApparatusXml xml{{{"Name", "Grill"}}, {{"Dish", "GrillPlate"}}};
    Levels(xml, levels, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    grill = Create<TGrill>(kind, xml);
    for (int place = 1; place <= 2; ++place)
      EXPECT_FALSE(grill->BindLayoutObject(
          Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}), nullptr));
    grill->RefreshVisuals();
    grill->ResetAll();
    shelf = Add(new Ovenfly::CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
  }
  static Ulmara::Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  Ovenfly::CItemNode& Place(int place) { return *grill->FindPlaceNode(place); }

  std::map<std::string, Ovenfly::CIngredient*> ingredients;
  Ovenfly::CDish* plate = nullptr;
  TGrill* grill = nullptr;
  Ovenfly::CGenericApparatus* shelf = nullptr;
};
