/*
 * Builds JSON server answers as starting inputs: a full success, a failure and two odd ones.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include <string>

namespace {

Fuzz::Seed RvsAnswerSeed(const std::string& body) { return Fuzz::Seed(body.begin(), body.end()); }

} // namespace

SR_FUZZ_SEEDS(rvs_answer)
{
  // The third answer has an error inside a successful reply; the last has wrong types for stamp,
  // server and ccrd.
  return {
    RvsAnswerSeed(R"({"status":"ok","data":{"stamp":1700000000000,"refresh":60000,"delay":500,"rl":"r1",)"
                  R"("server":2,"subscriptions":[{"k":1}],"ub":["Offers"],"ccrd":[{"r":1},{"lid":"board"}]}})"),
    RvsAnswerSeed(R"({"status":"fail","data":{"error":{"code":1011,"domain":"basic","msg":"ended",)"
                  R"("stack":"s"}}})"),
    RvsAnswerSeed(R"({"status":"ok","data":{"ccrd":[{},{"error":{"code":42,"domain":"player"}}],"ub":{}}})"),
    RvsAnswerSeed(R"({"status":"ok","data":{"stamp":"x","server":[1],"ccrd":7}})"),
  };
}
