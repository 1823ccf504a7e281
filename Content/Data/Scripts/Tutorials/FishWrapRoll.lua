-- Restaurant 19's first level: the wrap rolls by a swipe once the lettuce
-- and the fish are on it.
require("Scripts.Tutorials.GestureHint")
local hint = GestureHint

hint.define({
  name = "FishWrapRoll", restaurant = 19, appliance = "Wrapper", animation = "swipe",
  ready = hint.fillingsReady("Wrapper", "Tortilla", {"Lettuce", "Fish"}), done = hint.COOKED,
})
