-- Restaurant 32's first level: the nacho machine's first basket. From the
-- level's start the machine's working picture is fitted to the time a
-- basket takes to warm, so that its first pass is seen through once; when
-- the first basket is warm the machine gets its own pace back and the
-- tutorial completes. No box and no hint: the player only taps the machine.
local COOKED = 13
local START_LEVEL = 63
local RESTAURANT = 32
local MACHINE = "NachoMachine"
-- A basket's warming time at each of the machine's levels: a machine
-- already upgraded shows its own quicker pass.
local WARM_SECONDS = {[0] = 2, [1] = 1.5}

-- Reset whenever the level loads the script again.
local running = false

Tutorials["NachoWarm"] = {
  HandleEvent = function(manager, eventId, argument)
    if manager:GetLocationNr() ~= RESTAURANT then
      return
    end
    if not running and eventId == START_LEVEL then
      running = true
      manager:StartTutorial("NachoWarm")
      local seconds = WARM_SECONDS[manager:GetApparatusUpgradeLevel(MACHINE)] or WARM_SECONDS[0]
      manager:HandleNewAnimationDuration(MACHINE, seconds)
    elseif running and eventId == COOKED and argument ~= 0 and argument:GetApparatus() == MACHINE then
      running = false
      manager:ResetAnimationDurations()
      manager:SaveAsCompletedTutorial()
      manager:FinishTutorial()
    end
  end,
  StartTutorial = function(manager) end,
}
