/*
 * Builds starting inputs for the reward answer reader, two through the answer writer and one by
 * hand as a lone object.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/RewardAnswerWriter.h"

#include <string>

namespace {

Fuzz::Seed RewardSeed(const std::string& text) { return Fuzz::Seed(text.begin(), text.end()); }

} // namespace

SR_FUZZ_SEEDS(reward_answer)
{
  using Tools::RewardAnswer;
  RewardAnswer gems{"Gems"};
  gems.change = 300;
  RewardAnswer apparatus{"Apparatus", "D:12:A:4", 5, 2, 40};
  // The subset contains the reward's own item as well.
  apparatus.subset = {"D:12:A:4", "D:3:A:1", "D:7:A:0"};
  RewardAnswer cupcakes{"CupcakesUpgrade", "D:5:I:2", 3, 1, 25};
  cupcakes.additionalItems = {{"D:5:C", 10}};
  RewardAnswer early{"Location"};
  // Extra fields hold raw JSON: "1" is a number, while the note below brings its own quotes.
  early.leading = {{"change", "1"}};
  early.trailing = {{"note", "\"x\""}};
  return {RewardSeed(Tools::WriteRewardAnswer({gems, apparatus, cupcakes})),
          RewardSeed(Tools::WriteRewardAnswer({early, gems, gems, gems})),
          RewardSeed("{\"type\":\"Gems\",\"change\":5}")};
}
