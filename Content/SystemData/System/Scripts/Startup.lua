-- Start-up of the demo content. The start state runs this before the content
-- volume is mounted: it configures the application and the start state.
local config, start = system.AppConfig, system.AppStart

-- Resource paths are below the root of the mounted volumes.
config:SetRootPath('')
config:SetFPSLimit(system.FPS_LIMIT_HIGH)

-- The game names its languages and its content volume itself, and the state
-- that follows this one.
local languages = { 'en', 'de', 'fr', 'ja', 'ru', 'it', 'es', 'id', 'ko', 'ms',
                    'pt-BR', 'lt', 'zh-Hans', 'zh-Hant', 'pl' }

-- Start in the system's language when the content has it, else in English.
local supported = false
for _, code in ipairs(languages) do
  supported = supported or code == start:GetStartupLanguage()
end
if not supported then
  start:SetStartupLanguage('en')
end

-- The logos, one of each kind, each on its own background colour. A game
-- key (Escape, say) skips the one showing.
local studio = start:AddLogo_Texture('Logos/Studio.jpt')
studio:SetBackgroundColorN(250, 240, 220, 255)
studio:SetShowTime(2)
local steam = start:AddLogo_TexAnim('Logos/Steam')
steam:CopySettings(studio)
steam:SetBackgroundColorN(240, 130, 40, 255)
local intro = start:AddLogo_SpineAnim('Logos/Intro.json')
intro:CopySettings(studio)
intro:SetBackgroundColorN(30, 40, 90, 255)

start:SetStartDelay(0.5)
