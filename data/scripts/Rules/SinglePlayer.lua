-- The campaign's rules: one player against the mission's computer fleets, the mission script
-- deciding how a mission is won. Campaigns name them (contentRules); skirmish setup does not list
-- them.
GameRulesName = "SinglePlayer"
Description = "The campaign's missions."
SaveGameVersion = 1.0
SinglePlayer = 1

GameSetupOptions = {
    resstart = {
        locName = "Starting resources",
        tooltip = "How many resource units the fleet starts with.",
        default = 0,
        choices = { "Level's own", "0" },
    },
}

function OnInit()
end
