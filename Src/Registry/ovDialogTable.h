#pragma once
#include "Src/Game/ovDialogIDs.h"

namespace Ovenfly {
class CBaseDialogNode;
class CGameData;
} // namespace Ovenfly

namespace Ovenfly::Registry {

// The dialog manager's maker: the dialog of one table entry by its own
// class, or null for an entry that is a plain dialog over its layout.
CBaseDialogNode* MakeDialog(const SDialogInfo& info, CGameData* gameData);

} // namespace Ovenfly::Registry
