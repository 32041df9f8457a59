-- The demo campaign's mission 2 script (the level description names it in lower case): the fleet
-- of mission 1 arrives round its flagship; won 6 seconds in.
function OnInit()
    EntGroup_LoadPersistantData("Bastion")
    Rule_AddInterval("DemoCampaign_Won", 6)
    _ALERT("DemoCampaign: mission 2 started")
end

function DemoCampaign_Won()
    Rule_Remove("DemoCampaign_Won")
    _ALERT("DemoCampaign: mission 2 won")
    setMissionComplete(1)
end
