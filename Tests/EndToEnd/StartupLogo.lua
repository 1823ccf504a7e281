-- Runs after the content's start-up script: one start-up logo instead of the
-- content's, its background filling the screen for two seconds.
AppStart:ClearLogos()
local logo = AppStart:AddLogo_Directory("Logos/Studio")
logo:SetBackgroundColorN(200, 100, 50, 255)
logo:SetShowTime(2)
