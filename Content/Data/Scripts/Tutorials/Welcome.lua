-- The demo's tutorials. "Welcome" only listens; "FirstCustomer" teaches the
-- first patty of restaurant 1: as the level starts it shades around the
-- heap, points the box at it and shows the swipe to the grill. The guests
-- wait with full patience until the first patty is cooked; then the
-- tutorial completes itself.
local COOKED = 13
local PLACED = 15
local DRAG_STARTED = 16
local CUSTOMER_CAME = 49
local LEVEL_TARGETS_SET = 58
local START_LEVEL = 63
local TUTORIAL_BOX_CLOSE = 84
local APPARATUS_TURNED_ON = 85
local HINT_SECONDS = 3
-- The lit square around the heap, in layout units.
local HOLE = 0.4
-- Every screen's loading runs this script again, in any restaurant.
local FIRST_RESTAURANT = 1

-- Reset whenever the level loads the script again.
local started = false
local acted = false
local cooked = false

Tutorials["Welcome"] = {
  HandleEvent = function(manager, eventId, argument) end,
  StartTutorial = function(manager) end,
}

local function hideHints(manager)
  manager:HideSwipeAnimation()
  manager:CloseTutorialBox()
end

local function showHints(manager)
  local heap = manager:GetApparatusPos("PattyHeap", "SelectionZone", -1)
  local grill = manager:GetApparatusPos("Grill", "SelectionZone", 1)
  manager:ShadeBySize(HOLE, HOLE, heap.x, heap.y, true)
  -- Pointed at the top of the hole, the box stands above the heap it
  -- explains rather than over it.
  manager:ShowTutorialBox({x = heap.x, y = heap.y + HOLE / 2}, "TUTORIAL_FIRST_PATTY", 0, false, false)
  manager:ShowSwipeAnimation({x = (heap.x + grill.x) / 2, y = (heap.y + grill.y) / 2}, {x = 1, y = 1}, "swipe")
  -- A player who does not act yet still sees the kitchen soon.
  manager:AutoClose(HINT_SECONDS)
end

Tutorials["FirstCustomer"] = {
  HandleEvent = function(manager, eventId, argument)
    if eventId == PLACED or eventId == DRAG_STARTED or eventId == APPARATUS_TURNED_ON then
      acted = true
      if started then
        hideHints(manager)
      end
    elseif eventId == TUTORIAL_BOX_CLOSE and started then
      hideHints(manager)
    elseif eventId == COOKED and started and not cooked then
      cooked = true
      hideHints(manager)
      manager:SetAllCustomersPaused(false)
      manager:SaveAsCompletedTutorial()
      manager:FinishTutorial()
    elseif (eventId == START_LEVEL or eventId == LEVEL_TARGETS_SET or eventId == CUSTOMER_CAME) and not started
        and manager:GetLocationNr() == FIRST_RESTAURANT then
      started = true
      manager:SetAllCustomersPaused(true)
      manager:StartTutorial("FirstCustomer")
      -- Late, once the player is already cooking, the hints would only
      -- cover the kitchen.
      if not acted and eventId ~= CUSTOMER_CAME then
        showHints(manager)
      end
    end
    if eventId == CUSTOMER_CAME and started and not cooked then
      -- Guests who come before the first patty wait as well.
      manager:SetAllCustomersPaused(true)
    end
  end,
  StartTutorial = function(manager) end,
}
