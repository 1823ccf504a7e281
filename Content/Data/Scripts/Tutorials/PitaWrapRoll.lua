-- Restaurant 27's first level: the lavash rolls by a swipe once the grilled
-- mackerel is on it.
require("Scripts.Tutorials.GestureHint")
local hint = GestureHint

hint.define({
  -- The wrapper's places have no selection zone of their own: the hint
  -- stands on the lavash, its stroke along the board under it.
  name = "PitaWrapRoll", restaurant = 27, appliance = "Wrapper", part = "Output", beside = {x = 0, y = -0.1},
  animation = "swipe",
  ready = hint.fillingsReady("Wrapper", "Lavash", {"Mackerel"}), done = hint.COMBINED,
})
