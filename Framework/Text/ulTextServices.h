#pragma once

namespace Ulmara {

// Creates the engine's text services as the framework uses them: the parser
// with the engine's and the framework's tags and the backslash escape, the
// name tables, the default replacements and the error attribute. The asset
// module calls it at start-up.
void StartTextServices();

} // namespace Ulmara
