-- The demo mission script: the mission-script host's entry functions, a rule on a two-second
-- interval and a scripted event of three blocks, each saying in the log what it does; and a scout
-- taken from the first player's ships that sets out for the sphere "ScoutPoint" after five seconds
-- and attacks what it finds there. Started with
-- -scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua beside -load=TwoFleets.

twoSecondCalls = 0

function OnStartOrLoad()
    _ALERT("DemoMission: OnStartOrLoad")
end

function OnInit()
    _ALERT("DemoMission: OnInit")
    Rule_AddInterval("DemoMission_EveryTwoSeconds", 2)
    Event_Start("DemoMission_Briefing")
    -- The first player's escorts, and the first of them as the scout.
    EntGroup_Create("DemoMission_Escorts")
    EntGroup_Create("DemoMission_Scout")
    EntGroup_Create("DemoMission_Found")
    EntGroup_FillShipsByType("DemoMission_Escorts", "Player_Ships0", "Kestrel")
    EntGroup_FillShipsByIndexRange("DemoMission_Scout", "DemoMission_Escorts", 0, 1)
    _ALERT("DemoMission: scout group of " .. EntGroup_Count("DemoMission_Scout") .. " from "
        .. EntGroup_Count("DemoMission_Escorts") .. " escorts")
    Rule_AddInterval("DemoMission_SendScout", 5)
end

function DemoMission_SendScout()
    Rule_Remove("DemoMission_SendScout")
    EntGroup_Move(0, "DemoMission_Scout", "ScoutPoint")
    _ALERT("DemoMission: the scout leaves for ScoutPoint")
    Rule_Add("DemoMission_WatchScout")
end

-- On arrival the scout attacks the second player's ships it finds inside the sphere.
function DemoMission_WatchScout()
    if EntGroup_IsInVolume("DemoMission_Scout", "ScoutPoint") == 1 then
        Rule_Remove("DemoMission_WatchScout")
        local found = EntGroup_FillEntGroupInVolume("DemoMission_Found", "Player_Ships1", "ScoutPoint")
        _ALERT("DemoMission: the scout reached ScoutPoint and found " .. EntGroup_Count("DemoMission_Found") .. " ships")
        if found == 1 then
            EntGroup_Attack(0, "DemoMission_Scout", "DemoMission_Found")
        end
    end
end

function DemoMission_EveryTwoSeconds()
    twoSecondCalls = twoSecondCalls + 1
    _ALERT("DemoMission: two-second rule, call " .. twoSecondCalls)
end

-- Holds the event's second block until the two-second rule has been called once.
function DemoMission_RuleHasRun()
    if twoSecondCalls > 0 then
        return 1
    end
    return 0
end

Events = {}
Events.DemoMission_Briefing = {
    { { "_ALERT('DemoMission: event block 1 of 3')", "" } },
    { { "_ALERT('DemoMission: event block 2 of 3, waiting for the rule')", "DemoMission_RuleHasRun()" } },
    { { "_ALERT('DemoMission: event block 3 of 3')", "" } },
}
