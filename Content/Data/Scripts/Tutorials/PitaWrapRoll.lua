-- Restaurant 27's first level: the lavash rolls by a swipe once the grilled
-- mackerel is on it.
require("Scripts.Tutorials.GestureHint")
local hint = GestureHint

hint.define({
  -- The wrapper's places have no selection zone of their own: the hint
  -- stands on the lavash.
  name = "PitaWrapRoll", restaurant = 27, appliance = "Wrapper", part = "Output", animation = "swipe",
  ready = hint.fillingsReady("Wrapper", "Lavash", {"Mackerel"}), done = hint.COMBINED,
})
