#pragma once

namespace Ovenfly {

class CItemData;

// The place accepts a component for as long as it holds fewer of that item
// (in any condition) than some candidate dish needs. An entry already
// offered is offered again only for a stacking level above the highest
// held one. Restaurants 35 and 36 share this rule.
void RebuildAcceptedByCount(CItemData& item);

} // namespace Ovenfly
