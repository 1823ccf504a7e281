-- What the gesture hints of the restaurants whose appliances want more than
-- a tap or a drag share; each tutorial's own script requires it. A hint
-- plays over its appliance as soon as the gesture would work there and goes
-- once the gesture has been done; that first success completes the
-- tutorial. No box and no text: the picture is the hint. It is the global
-- table GestureHint, which `require` does not hand back.
local COMBINED = 12
local COOKED = 13
local PLACED = 15
local COMBINED_INGREDIENT = 33
local START_LEVEL = 63

-- Only these events carry an appliance's argument.
local FROM_APPLIANCE = {[COMBINED] = true, [COOKED] = true, [PLACED] = true, [COMBINED_INGREDIENT] = true}

local function applianceOf(eventId, argument)
  if FROM_APPLIANCE[eventId] and argument ~= 0 then
    return argument:GetApparatus()
  end
  return nil
end

local function show(manager, gesture, place)
  local at = manager:GetApparatusPos(gesture.appliance, gesture.part or "SelectionZone", place)
  local beside = gesture.beside or {x = 0, y = 0}
  at = {x = at.x + beside.x, y = at.y + beside.y}
  if gesture.swirl then
    manager:ShowSwirlAnimation(at, {x = 1, y = 1}, gesture.animation)
  else
    manager:ShowSwipeAnimation(at, {x = 1, y = 1}, gesture.animation)
  end
end

local function hide(manager, gesture)
  if gesture.swirl then
    manager:HideSwirlAnimation()
  else
    manager:HideSwipeAnimation()
  end
end

-- gesture: the tutorial's name, its restaurant, the appliance and its part
-- the hint stands on ("SelectionZone" unless named), moved by `beside`
-- (layout units) so that the hand runs beside what it explains rather than
-- over it, the hint (swirl or swipe) and its animation; `ready` answers the
-- place at which the gesture now works (nil: not yet) for an event of that
-- appliance, and `done` names the event that tells the gesture was made.
local function define(gesture)
  -- Reset whenever the level loads the script again.
  local running = false
  local shownAt = nil
  Tutorials[gesture.name] = {
    HandleEvent = function(manager, eventId, argument)
      if manager:GetLocationNr() ~= gesture.restaurant then
        return
      end
      local appliance = applianceOf(eventId, argument)
      if running and eventId == gesture.done and appliance == gesture.appliance then
        running = false
        shownAt = nil
        hide(manager, gesture)
        manager:SaveAsCompletedTutorial()
        manager:FinishTutorial()
        return
      end
      local place = gesture.ready(eventId, argument, appliance)
      -- Shown again, the hint would start its animation over; an appliance
      -- switched to automatic makes the gesture itself.
      if place == nil or place == shownAt or manager:IsApparatusAutomaticSwitchedON(gesture.appliance) then
        return
      end
      if not running then
        running = true
        manager:StartTutorial(gesture.name)
      end
      shownAt = place
      show(manager, gesture, place)
    end,
    StartTutorial = function(manager) end,
  }
end

-- A wrap rolls once every filling is on it: the fillings dropped on the
-- appliance's place are counted from its base on.
local function fillingsReady(appliance, base, fillings)
  local on = {}
  return function(eventId, argument, from)
    if from ~= appliance then
      return nil
    end
    local place = argument:GetPlaceNr()
    local item = argument:GetOutputItem()
    if eventId ~= COMBINED_INGREDIENT then
      return nil
    end
    -- A new wrap starts with its base.
    if item == base or on[place] == nil then
      on[place] = {}
    end
    on[place][item] = true
    for _, filling in ipairs(fillings) do
      if not on[place][filling] then
        return nil
      end
    end
    return place
  end
end

GestureHint = {
  COMBINED = COMBINED,
  COOKED = COOKED,
  PLACED = PLACED,
  START_LEVEL = START_LEVEL,
  define = define,
  fillingsReady = fillingsReady,
}
