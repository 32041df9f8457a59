-- The demo campaign's mission 2 script: the player's fleet arrives (the one that won mission 1, with
-- the cruiser as its anchor), then one objective, met after 6 seconds, which wins the mission.
objective = -1

function OnInit()
    EntGroup_LoadPersistantData("Warden")
    _ALERT("DemoCampaign: mission 2 fleet: " .. Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, "Warden") ..
           " Warden, " .. Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, "Kestrel") .. " Kestrel")
    objective = Objective_Add("Hold the start point", 0)
    Rule_AddInterval("DemoCampaign_Won", 6)
end

function DemoCampaign_Won()
    Rule_Remove("DemoCampaign_Won")
    Objective_SetState(objective, 1)
    _ALERT("DemoCampaign: mission 2 won")
    setMissionComplete(1)
    setGameOver()
end
