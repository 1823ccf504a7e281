-- Restaurant 15's first level: a player who opens the cake stand's refill
-- panel and does not choose is shown, once, what the refill button does.
-- The tutorial's start puts the panel away and shows the button again; the
-- box points at the button, which waits while the box is read (a tap closes
-- it), and then the tutorial completes itself.
local EARNED_GEMS = 61
local TUTORIAL_BOX_CLOSE = 84
local NO_CUPCAKES_LEFT = 109
local REFILL_LAYOUT_SHOW = 110
local TUTORIAL_DELAY_WENT_OFF = 129
-- The kitchen's refill button, as the interface calls it.
local REFILL_BUTTON = 1
local RESTAURANT = 15
local HESITATION_SECONDS = 2
-- The lit square around the button, in layout units.
local HOLE = 0.3

-- Reset whenever the level loads the script again.
local waiting = false
local started = false

local function finish(manager)
  started = false
  manager:SetUIActiveGameObj(true, REFILL_BUTTON)
  manager:CloseTutorialBox()
  manager:SaveAsCompletedTutorial()
  manager:FinishTutorial()
end

local function start(manager)
  started = true
  manager:StartTutorial("CupcakeRefill")
  local button = manager:GetUIPositionGame(REFILL_BUTTON)
  manager:ShadeBySize(HOLE, HOLE, button.x, button.y, true)
  manager:ShowTutorialBox({x = button.x, y = button.y + HOLE / 2}, "TUTORIAL_CUPCAKE_REFILL", 0, true, false)
  manager:SetUIActiveGameObj(false, REFILL_BUTTON)
end

Tutorials["CupcakeRefill"] = {
  HandleEvent = function(manager, eventId, argument)
    if manager:GetLocationNr() ~= RESTAURANT then
      return
    end
    if started then
      if eventId == TUTORIAL_BOX_CLOSE then
        finish(manager)
      end
    elseif eventId == REFILL_LAYOUT_SHOW then
      waiting = true
      manager:StartTutorialDelay(HESITATION_SECONDS)
    elseif eventId == NO_CUPCAKES_LEFT or eventId == EARNED_GEMS then
      -- Closed or bought: the player has chosen.
      waiting = false
    elseif eventId == TUTORIAL_DELAY_WENT_OFF and waiting then
      waiting = false
      start(manager)
    end
  end,
  StartTutorial = function(manager) end,
}
