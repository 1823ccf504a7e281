-- Restaurant 32's first level: the nacho machine's first basket. From the
-- level's start the machine's working picture is fitted to the time a
-- basket takes to warm, so that its first pass is seen through once; when
-- the first basket is warm the machine gets its own pace back and the
-- tutorial completes. No box and no hint: the player only taps the machine.
local COOKED = 13
local START_LEVEL = 63
local RESTAURANT = 32
local MACHINE = "NachoMachine"
-- A basket's warming time at the machine's first level.
local WARM_SECONDS = 2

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
      manager:HandleNewAnimationDuration(MACHINE, WARM_SECONDS)
    elseif running and eventId == COOKED and argument ~= 0 and argument:GetApparatus() == MACHINE then
      running = false
      manager:ResetAnimationDurations()
      manager:SaveAsCompletedTutorial()
      manager:FinishTutorial()
    end
  end,
  StartTutorial = function(manager) end,
}
