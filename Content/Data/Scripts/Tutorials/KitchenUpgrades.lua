-- Restaurant 1's kitchen upgrades, the first time they open before any of
-- its upgrades is bought: the list slides to the grill's row and selects
-- it, so its next level and price show, and the box says what the upgrade
-- button does. While the box is read only the upgrade button answers; the
-- display's buttons and the rest of the dialog wait. A tap closes the box,
-- everything answers again and the tutorial completes itself; the grill's
-- row stays selected for the player to buy.
local TUTORIAL_BOX_CLOSE = 84
local DIALOG_LOADED = 89
local DIALOG_CLOSED = 112
local TUTORIAL_DELAY_WENT_OFF = 129
local KITCHEN_UPGRADES = 32
-- The kitchen upgrades' upgrade button, as the dialog numbers its controls.
local UPGRADE_BUTTON = 0
local RESTAURANT = 1
local ROW = "Grill"
-- The list settles before the row is picked.
local SETTLE_SECONDS = 0.2
-- The middle of the list's empty space under the rows, clear of the price
-- and the buttons, in layout units: the box, sized to its text, grows from
-- there both ways, so that the longest language keeps clear of the rows
-- above and the buttons below.
local BOX_AT = {x = -0.8, y = -0.05}
-- Centred on its point, with no pointer: it points at nothing.
local CENTRED = -1

-- Reset whenever a screen loads the script again.
local waiting = false
local started = false

local function finish(manager)
  started = false
  manager:SetUIDialogActive(true, KITCHEN_UPGRADES)
  manager:SetUIActiveHUD(true)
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
  manager:SetUIActiveHUD(false)
  manager:SetUIDialogActive(false, KITCHEN_UPGRADES)
  manager:SetUIDialogActiveObj(true, KITCHEN_UPGRADES, UPGRADE_BUTTON)
  manager:ShowTutorialBox(BOX_AT, "TUTORIAL_KITCHEN_UPGRADES", CENTRED, true, true)
end

local function upgradesShown(manager)
  return manager:GetLocationNr() == RESTAURANT and manager:IsDialogActive()
    and manager:GetActiveDialogID() == KITCHEN_UPGRADES
end

Tutorials["KitchenUpgrades"] = {
  HandleEvent = function(manager, eventId, argument)
    if started then
      -- Closed by its box or, by the back key, with its dialog.
      if eventId == TUTORIAL_BOX_CLOSE or eventId == DIALOG_CLOSED then
        finish(manager)
      end
    elseif eventId == DIALOG_LOADED and not waiting and upgradesShown(manager)
        and manager:GetCompletedKitchenUpgradesCount() == 0 and manager:GetApparatusUpgradeLevel(ROW) == 0 then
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
