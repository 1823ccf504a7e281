-- One start-up logo: its background fills the screen for two seconds.
local logo = AppStart:AddLogo_Directory("Logos/Studio")
logo:SetBackgroundColorN(200, 100, 50, 255)
logo:SetShowTime(2)
