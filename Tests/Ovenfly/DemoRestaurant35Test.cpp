// Restaurant 35, the samovar cafe, read from the content sources by the
// real restaurant loader: its samovar and table are the restaurant's own
// kinds, bound to their kitchen parts, and carried items are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location35/ovLoc35Combiner.h"
#include "Src/Apparatus/Location35/ovLoc35Samovar.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovOutputItem.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kSamovarCafe = 35;

TEST_F(DemoRestaurant, RestaurantThirtyFiveLoadsWithoutAWarningWithItsSamovarAndTableBoundToTheirParts)
{
  Load(1, kSamovarCafe);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* samovar = dynamic_cast<CLoc35Samovar*>(Appliance("Samovar"));
  ASSERT_NE(samovar, nullptr);
  EXPECT_NE(samovar->m_pSamovarAnimation, nullptr);
  EXPECT_NE(samovar->m_pLidAnimation, nullptr);
  EXPECT_NE(samovar->m_zones.Machine(), nullptr);
  auto* table = dynamic_cast<CLoc35Combiner*>(Appliance("Table"));
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table->m_zones.Machine(), nullptr);
  EXPECT_NE(Appliance("Trash"), nullptr);
  const struct {
    const char* name;
    const CLoc35Zones& zones;
  } zoned[] = {{"Samovar", samovar->m_zones}, {"Table", table->m_zones}};
  for (const auto& a : zoned) {
    CApparatus* apparatus = Appliance(a.name);
    EXPECT_TRUE(apparatus->m_bAvailable) << a.name;
    const std::vector<CItemNode*> places = Places(apparatus);
    for (CItemNode* item : places) {
      EXPECT_NE(a.zones.Place(item->m_iPlace), nullptr) << a.name << " place " << item->m_iPlace;
      EXPECT_FALSE(item->GetItemData().m_objects.empty()) << a.name << " place " << item->m_iPlace;
      // The samovar's glasses are Spine pictures of the kitchen itself.
      if (apparatus != samovar) {
        EXPECT_TRUE(IsDrawnInKitchen(item)) << a.name << " place " << item->m_iPlace;
      }
    }
    EXPECT_EQ(int(places.size()), 2) << a.name;
    EXPECT_TRUE(DrawsCarriedItem(a.name)) << a.name;
  }
  // Each glass is a Spine picture of its own place that the samovar plays.
  for (int cup = 1; cup <= 2; ++cup) {
    int spines = 0;
    for (const SItemObject* record : samovar->FindPlaceNode(cup)->GetItemData().m_objects)
      spines += record->object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM;
    EXPECT_EQ(spines, 1) << "glass " << cup;
  }
  // A plate shows nothing before its blini is laid: its pictures are its
  // own, hidden until an ingredient picks them.
  for (CItemNode* plate : table->m_lPlates)
    for (const SItemObject* record : plate->GetItemData().m_objects)
      EXPECT_FALSE(record->visible || record->object->IsVisible())
          << "plate " << plate->m_iPlace << " shows " << record->object->GetName();
  // The samovar makes the glass of tea, the table the tea set.
  ExpectMakers({{"GlassOfTea", "Samovar"}, {"TeaSet", "Table"}});
}

} // namespace
