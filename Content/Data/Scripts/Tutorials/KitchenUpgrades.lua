-- Restaurant 1's kitchen upgrades, the first time they open with the grill
-- still at its first level: the list slides to the grill's row and selects
-- it, so its next level and price show, and the box says what the upgrade
-- button does. A tap closes the box and the tutorial completes itself; the
-- grill's row stays selected for the player to buy.
local TUTORIAL_BOX_CLOSE = 84
local DIALOG_LOADED = 89
local TUTORIAL_DELAY_WENT_OFF = 129
local KITCHEN_UPGRADES = 32
local RESTAURANT = 1
local ROW = "Grill"
-- The list settles before the row is picked.
local SETTLE_SECONDS = 0.2
-- In the list's empty space under the rows, clear of the price and the
-- buttons, in layout units.
local BOX_AT = {x = -0.8, y = -0.2}

-- Reset whenever a screen loads the script again.
local waiting = false
local started = false

local function finish(manager)
  started = false
  manager:CloseTutorialBox()
  manager:SaveAsCompletedTutorial()
  manager:FinishTutorial()
end

local function start(manager)
  started = true
  manager:StartTutorial("KitchenUpgrades")
  -- A row the player picked before gives way to the grill's.
  manager:DeselectKitchenUpgradeRow()
  manager:SlideToKitchenUpgradeRow(ROW)
  manager:SelectKitchenUpgradesRow(ROW)
  manager:ShowTutorialBox(BOX_AT, "TUTORIAL_KITCHEN_UPGRADES", 0, true, true)
end

local function upgradesShown(manager)
  return manager:GetLocationNr() == RESTAURANT and manager:GetActiveDialogID() == KITCHEN_UPGRADES
end

Tutorials["KitchenUpgrades"] = {
  HandleEvent = function(manager, eventId, argument)
    if started then
      if eventId == TUTORIAL_BOX_CLOSE then
        finish(manager)
      end
    elseif eventId == DIALOG_LOADED and not waiting and upgradesShown(manager)
        and manager:GetApparatusUpgradeLevel(ROW) == 0 then
      waiting = true
      manager:StartTutorialDelay(SETTLE_SECONDS)
    elseif eventId == TUTORIAL_DELAY_WENT_OFF and waiting then
      waiting = false
      if upgradesShown(manager) then
        start(manager)
      end
    end
  end,
  StartTutorial = function(manager) end,
}
