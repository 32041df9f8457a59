-- The demo mission script: the mission-script host's entry functions, a rule on a two-second
-- interval and a scripted event of three blocks, each saying in the log what it does. Started with
-- -scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua beside -load=TwoFleets.

twoSecondCalls = 0

function OnStartOrLoad()
    _ALERT("DemoMission: OnStartOrLoad")
end

function OnInit()
    _ALERT("DemoMission: OnInit")
    Rule_AddInterval("DemoMission_EveryTwoSeconds", 2)
    Event_Start("DemoMission_Briefing")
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
