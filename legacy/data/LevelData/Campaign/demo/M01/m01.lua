-- The demo campaign's mission 1 script (the level description names it in lower case): won 4 seconds in.
function OnInit()
    Rule_AddInterval("DemoCampaign_Won", 4)
    _ALERT("DemoCampaign: mission 1 started")
end

function DemoCampaign_Won()
    Rule_Remove("DemoCampaign_Won")
    _ALERT("DemoCampaign: mission 1 won")
    setMissionComplete(1)
end
