-- Restaurant 19's first level: the wrap rolls by a swipe once the lettuce,
-- the fish and the salsa are on it.
require("Scripts.Tutorials.GestureHint")
local hint = GestureHint

hint.define({
  -- The stroke runs along the mat under the wrap.
  name = "FishWrapRoll", restaurant = 19, appliance = "Wrapper", beside = {x = 0, y = -0.1}, animation = "swipe",
  ready = hint.fillingsReady("Wrapper", "Tortilla", {"Lettuce", "Fish", "Salsa"}), done = hint.COOKED,
})
