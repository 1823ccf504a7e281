-- Restaurant 28's first level: once the soy machine's first batch is
-- ready, the box points at the machine and says what its two buttons do.
-- While it is read only the soy machine and the two appliances its buttons
-- serve answer, and the seated guests wait and take no dish; the player's next move, or the box's own time, closes
-- it, gives the kitchen and the guests back and completes the tutorial.
local COOKED = 13
local START_LEVEL = 63
local PLACED = 15
local DRAG_STARTED = 16
local TUTORIAL_BOX_CLOSE = 84
local APPARATUS_TURNED_ON = 85
local RESTAURANT = 28
local MACHINE = "SoyMachine"
local SERVED = {"TofuPress", "MilkMachine"}
-- The kitchen's guest places.
local PLACES = {1, 2}
local READ_SECONDS = 3
-- The lit square around the machine's two buttons, in layout units.
local HOLE = 0.5

-- Reset whenever the level loads the script again. The machine settles
-- its batch as the level loads: only a batch of the level counts.
local levelStarted = false
local running = false
local shown = false

local function start(manager)
  running = true
  shown = true
  manager:StartTutorial("SoyButtons")
  manager:SuspendAllApparatus()
  manager:ResumeApparatus(MACHINE)
  for _, appliance in ipairs(SERVED) do
    manager:ResumeApparatus(appliance)
  end
  manager:SetAllCustomersAcceptsDishes(false)
  for _, place in ipairs(PLACES) do
    manager:SetCustomerPaused(true, place)
  end
  -- The buttons are the machine's outputs 1 and 2.
  local press = manager:GetApparatusPos(MACHINE, "Output", 1)
  local milk = manager:GetApparatusPos(MACHINE, "Output", 2)
  local hole = {x = (press.x + milk.x) / 2, y = (press.y + milk.y) / 2}
  manager:ShadeBySize(HOLE, HOLE, hole.x, hole.y, true)
  -- Pointed at the top of the hole, the box stands above the buttons.
  manager:ShowTutorialBox_Flipped({x = hole.x, y = hole.y + HOLE / 2}, "TUTORIAL_SOY_BUTTONS", 0, false, false)
  manager:AutoClose(READ_SECONDS)
end

local function finish(manager)
  running = false
  manager:CloseTutorialBox()
  manager:ResumeAllApparatus()
  manager:SetAllCustomersAcceptsDishes(true)
  for _, place in ipairs(PLACES) do
    manager:SetCustomerPaused(false, place)
  end
  manager:SaveAsCompletedTutorial()
  manager:FinishTutorial()
end

Tutorials["SoyButtons"] = {
  HandleEvent = function(manager, eventId, argument)
    if manager:GetLocationNr() ~= RESTAURANT then
      return
    end
    if running then
      if eventId == TUTORIAL_BOX_CLOSE or eventId == PLACED or eventId == DRAG_STARTED
          or eventId == APPARATUS_TURNED_ON then
        finish(manager)
      end
    elseif eventId == START_LEVEL then
      levelStarted = true
    elseif levelStarted and not shown and eventId == COOKED and argument ~= 0 and argument:GetApparatus() == MACHINE then
      start(manager)
    end
  end,
  StartTutorial = function(manager) end,
}
