#include "Framework/Layout/ulMaskObject.h"

namespace Ulmara::Layout {

CMaskObjectLoader::CMaskObjectLoader() : CRecordObjectLoader(OBJECT_MASK, {{PROP_ASSET, "Asset"}}) {}

} // namespace Ulmara::Layout
