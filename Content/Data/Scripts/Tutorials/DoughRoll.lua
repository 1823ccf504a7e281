-- Restaurant 29's first level: laid dough rolls by a swipe up the board.
require("Scripts.Tutorials.GestureHint")
local hint = GestureHint

hint.define({
  -- The stroke runs up the board beside the dough balls.
  name = "DoughRoll", restaurant = 29, appliance = "RollingPin", beside = {x = 0.18, y = 0}, animation = "swipe_up",
  ready = function(eventId, argument, from)
    return eventId == hint.PLACED and from == "RollingPin" and -1 or nil
  end,
  done = hint.COOKED,
})
