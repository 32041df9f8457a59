-- The demo's rules: every fleet for itself on a skirmish level. The rules catalogue's default set,
-- which the command line's level start and the demo scenario play under.
GameRulesName = "Deathmatch"
Description = "Every fleet for itself until one is left."
SaveGameVersion = 1.0

-- The options game setup offers, each with its values as (shown name, value text) pairs.
GameSetupOptions = {
    resstart = {
        locName = "Starting resources",
        tooltip = "How many resource units every fleet starts with.",
        default = 0,
        choices = { "Level's own", "0", "Double", "2000", "Plenty", "5000" },
    },
    startlocation = {
        locName = "Start positions",
        tooltip = "Where each fleet starts on the level.",
        default = 0,
        choices = { "Fixed", "fixed", "Random", "random" },
    },
    unitcaps = {
        locName = "Unit caps",
        tooltip = "How large a fleet may grow.",
        default = 0,
        choices = { "Normal", "Normal" },
    },
}

-- A game that names no mission script of its own runs its rules' file as one: the host calls
-- OnInit once when the game starts. These rules add nothing to the game there.
function OnInit()
end
