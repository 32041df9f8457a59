-- The demo campaign's mission 1 script: one objective, met after 4 seconds, which wins the
-- mission. For its first 2 seconds the interface is locked and the objectives list shown.
objective = -1

function OnInit()
    objective = Objective_Add("Hold the start point", 0)
    Rule_AddInterval("DemoCampaign_Won", 4)
    MainUI_DisableAllCommands(1)
    _ALERT("DemoCampaign: the interface is locked")
    MainUI_ActivateScreen("ObjectivesList", 1)
    _ALERT("DemoCampaign: the objectives list is shown")
    Rule_AddInterval("DemoCampaign_Unlock", 2)
end

function DemoCampaign_Unlock()
    Rule_Remove("DemoCampaign_Unlock")
    MainUI_ActivateScreen("ObjectivesList", 0)
    MainUI_DisableAllCommands(0)
    _ALERT("DemoCampaign: the objectives list is closed and the interface unlocked at " .. Universe_GameTime() .. " s")
end

function DemoCampaign_Won()
    Rule_Remove("DemoCampaign_Won")
    Objective_SetState(objective, 1)
    _ALERT("DemoCampaign: mission 1 won")
    setMissionComplete(1)
    setGameOver()
end
