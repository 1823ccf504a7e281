/*
 * Passes the per-frame poll straight on to the social networks' poll.
 */
#include "Src/Game/ovPlatformResults.h"

#include "Src/Game/ovSocialBridges.h"

namespace Ovenfly {

void PollPlatformResults() { PollSocialResults(); }

} // namespace Ovenfly
