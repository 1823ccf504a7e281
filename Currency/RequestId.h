#pragma once
#include <string>

namespace currency {

// 36 characters of lower-case hexadecimal and four "-" from the monotonic
// clock, a Mersenne Twister and a counter, so that two ids made in the same
// clock tick still differ.
std::string MakeRequestId();

} // namespace currency
