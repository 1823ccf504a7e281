-- Restaurant 24's first level: the wok waits idle for its first stir from
-- the level's start.
require("Scripts.Tutorials.GestureHint")
local hint = GestureHint

hint.define({
  name = "WokStir", restaurant = 24, appliance = "Wok", swirl = true, animation = "stir",
  ready = function(eventId) return eventId == hint.START_LEVEL and -1 or nil end, done = hint.COOKED,
})
