-- Restaurant 29's first level: laid dough rolls by a swipe up the board.
require("Scripts.Tutorials.GestureHint")
local hint = GestureHint

hint.define({
  name = "DoughRoll", restaurant = 29, appliance = "RollingPin", animation = "swipe_up",
  ready = function(eventId, argument, from)
    return eventId == hint.PLACED and from == "RollingPin" and -1 or nil
  end,
  done = hint.COOKED,
})
