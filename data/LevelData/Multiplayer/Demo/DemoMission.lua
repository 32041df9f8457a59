-- The demo mission script: the mission-script host's entry functions, a rule on a two-second
-- interval and a scripted event of three blocks, each saying in the log what it does; and a scout
-- taken from the first player's ships that sets out for the sphere "ScoutPoint" after five seconds
-- and attacks what it finds there; two Gleaner collectors that jump out at the start, come back out
-- of hyperspace at the sphere "ReinforcePoint" after thirty seconds and dock in the first player's
-- Warden cruiser (by its "Collector" dock path). The computer player's first research item,
-- HullPlating, is held back for the first sixty seconds; the camera starts on the cruiser; the game
-- ends when a side has lost every ship. The mission opens with the cinematic "demo" beside the
-- Warden; then the player is shown where the fleet is (a location card),
-- then told the orders by fleet command (a subtitle with its speech, shown for the speech's
-- length), and counted down to the reinforcements. Started with
-- -scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua beside -load=TwoFleets.

twoSecondCalls = 0
computerPlayer = -1
reinforceAt = 0
sides = {}
cinematic = 0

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
    -- The reinforcements: made at the sphere and sent out of the world at once.
    EntGroup_Create("DemoMission_Collectors")
    EntGroup_Create("DemoMission_Warden")
    EntGroup_FillShipsByType("DemoMission_Warden", "Player_Ships0", "Warden")
    EntGroup_SpawnNewShipInEntGroup(0, "Gleaner", "DemoMission_Gleaner", "DemoMission_Collectors", "ReinforcePoint")
    EntGroup_SpawnNewShipInEntGroup(0, "Gleaner", "DemoMission_Gleaner", "DemoMission_Collectors", "ReinforcePoint")
    EntGroup_Despawn("DemoMission_Collectors")
    Rule_AddInterval("DemoMission_Reinforce", 30)
    -- The first computer player may not research its hull plating for a minute.
    for player = 0, Universe_PlayerCount() - 1 do
        if computerPlayer < 0 and Player_GetLevelOfDifficulty(player) > 0 then
            computerPlayer = player
        end
    end
    if computerPlayer >= 0 then
        Player_RestrictResearchOption(computerPlayer, "HULLPLATING")
        _ALERT("DemoMission: HullPlating held back from player " .. computerPlayer)
        Rule_AddInterval("DemoMission_GrantResearch", 60)
    end
    _ALERT("DemoMission: opening wait " .. Wait_Start(4))
    Camera_FocusEntGroupWithBuffer("DemoMission_Warden", 3000, 0, 2)
    -- The sides are the players that start with ships.
    sides = {}
    for player = 0, Universe_PlayerCount() - 1 do
        if Player_NumberOfAwakeShips(player) > 0 then
            tinsert(sides, player)
        end
    end
    Rule_AddInterval("DemoMission_WatchSides", 2)
    -- What the player is told: the mission's texts, its speech folder, the location card first.
    reinforceAt = Universe_GameTime() + 30
    Locale_AddDictionary("locale:mission.dat")
    Sound_SpeechSubtitlePath("speech:mission/")
    -- The opening cinematic, placed at the Warden: the bars come in, the camera rides beside the
    -- cruiser while its captain speaks over the cinematic's music, then the bars leave and the game
    -- camera and the interface come back. The cancel command skips it. The location card follows.
    cinematic = NISLoad("nis/demo")
    _ALERT("DemoMission: opening cinematic " .. NISPlayFromGroup("nis/demo", "DemoMission_Warden"))
    Rule_Add("DemoMission_AfterCinematic")
end

-- Once the opening cinematic has ended (or was skipped): the location card.
function DemoMission_AfterCinematic()
    if NISComplete(cinematic) == 1 then
        Rule_Remove("DemoMission_AfterCinematic")
        _ALERT("DemoMission: opening cinematic over")
        LocationCard("$4100", 3)
        _ALERT("DemoMission: location card shown")
        Rule_Add("DemoMission_AfterCard")
    end
end

-- Once the card has gone: fleet command's line with its speech, and the countdown.
function DemoMission_AfterCard()
    if LocationCard_IsDone() == 1 then
        Rule_Remove("DemoMission_AfterCard")
        local length = Subtitle_Add(Actor_FleetCommand, "$4101", 1)
        _ALERT("DemoMission: fleet command speaks for " .. length .. " s")
        Subtitle_TimeCounter(7, 4102)
        _ALERT("DemoMission: countdown to the reinforcements")
    end
end

-- The countdown's time left, asked for every frame.
function Timer_GetRemaining(id)
    local left = reinforceAt - Universe_GameTime()
    if id ~= 7 or left < 0 then
        return 0
    end
    return left
end

function DemoMission_GrantResearch()
    Rule_Remove("DemoMission_GrantResearch")
    Player_UnrestrictResearchOption(computerPlayer, "HULLPLATING")
    _ALERT("DemoMission: HullPlating released to player " .. computerPlayer)
end

-- The game is over when a side has lost every ship.
function DemoMission_WatchSides()
    for i = 1, getn(sides) do
        local player = sides[i]
        if Player_IsAlive(player) == 0 or Player_NumberOfAwakeShips(player) == 0 then
            Rule_Remove("DemoMission_WatchSides")
            _ALERT("DemoMission: player " .. player .. " has lost every ship")
            setGameOver()
            return
        end
    end
end

function DemoMission_Reinforce()
    Rule_Remove("DemoMission_Reinforce")
    Subtitle_TimeCounterEnd()
    EntGroup_ExitHyperSpace("DemoMission_Collectors", "ReinforcePoint")
    _ALERT("DemoMission: " .. EntGroup_Count("DemoMission_Collectors") .. " collectors leave hyperspace at ReinforcePoint")
    Rule_Add("DemoMission_WatchArrival")
end

function DemoMission_WatchArrival()
    if EntGroup_AreAllInRealSpace("DemoMission_Collectors") == 1 then
        Rule_Remove("DemoMission_WatchArrival")
        _ALERT("DemoMission: the collectors arrived and dock in the Warden")
        EntGroup_DockEntGroup("DemoMission_Collectors", "DemoMission_Warden")
        Rule_Add("DemoMission_WatchDocking")
    end
end

function DemoMission_WatchDocking()
    if EntGroup_IsDockedCompletely("DemoMission_Collectors") == 1 and EntGroup_IsDocked("DemoMission_Collectors") == 1 then
        Rule_Remove("DemoMission_WatchDocking")
        _ALERT("DemoMission: the collectors docked in the Warden")
    end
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
