-- The legacy demo mission script: the host's entry functions, a rule on a one-second interval,
-- a scripted event of three blocks, a key that shows the player where the beacon is, a ping on the
-- sphere "Beacon" with two description lines, a subtitle, a location card and a message, and the
-- universe's alliances, an event pointer on the beacon, a wait and a die throw, the first player's
-- fleet counted and looked for in two spheres of the mission's own, a pointer on the second's, and
-- a second's pause, then the player, objective, sensors and campaign libraries, then the camera
-- (the fleet framed under the letterbox, a glide to the level's camera point), effects at the
-- beacon, between two volumes and on the sky with a sound at the beacon, and a second objective,
-- each saying in the log what it does; the demo cinematic (data:nis/demo), loaded at every start and
-- load, played at second 30 and asked each second until it is over, its Lancer kept in the game. Beside the briefing plays a staged opening: a wing of fighters for the
-- first player made at the beacon, out through hyperspace and back beside the first player's
-- fleet, sent to dock at that player's carriers and launched again once they are all in, along
-- the level's route "DemoMission_Route", then at the second player's fleet; a mine layer sows a
-- mine field below the field. Started with
-- -scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua.

everySecondCalls = 0
briefingStage = 0
beaconPing = 0
beaconShown = 0
beaconPointer = 0
briefingWait = 0
fleetPointer = 0
demoObjective = 0
-- The second the wing was first seen docked (0 until then): the launch and what follows count from it.
wingDockedAt = 0
-- The demo cinematic's handle while it plays (0 before and after), whether it is over, and whether
-- it was loaded (1) when the game started or was loaded.
demoCinematic = 0
demoCinematicOver = 0
demoCinematicLoaded = 0

-- Key bindings and cinematics are not saved with the game: a loaded game binds the keys and loads
-- the cinematic again here.
function OnStartOrLoad()
    _ALERT("DemoMission: OnStartOrLoad after " .. everySecondCalls .. " seconds")
    -- P shows the beacon again.
    UI_BindKeyEvent(80, "DemoMission_ShowBeacon")
    if NISLoad then
        demoCinematicLoaded = NISLoad("nis/demo") ~= NISHandle_Invalid and 1 or 0
    end
end

function OnInit()
    _ALERT("DemoMission: OnInit")
    Rule_AddInterval("DemoMission_EverySecond", 1)
    Event_Start("DemoMission_Briefing")
    DemoMission_ShowBeacon()
end

function DemoMission_EverySecond()
    everySecondCalls = everySecondCalls + 1
    _ALERT("DemoMission: second " .. everySecondCalls)
    DemoMission_Opening()
    DemoMission_PlayerCalls()
    DemoMission_Presentation()
    DemoMission_Cinematic()
    if everySecondCalls == 8 then
        Subtitle_Message("$4010", 3)
        _ALERT("DemoMission: message shown")
    end
    if everySecondCalls == 6 then
        _ALERT("DemoMission: " .. Universe_PlayerCount() .. " players, player 0 allied with itself " .. AreAllied(0, 0))
        beaconPointer = EventPointer_AddVolume("Beacon", 16744448, 0)
        briefingWait = Wait_Start(1.5)
        _ALERT("DemoMission: beacon pointer " .. beaconPointer .. ", die " .. (RandomIntMax(6) + 1))
    elseif everySecondCalls == 7 then
        _ALERT("DemoMission: wait over " .. Wait_End(briefingWait))
    elseif everySecondCalls == 9 then
        _ALERT("DemoMission: wait over " .. Wait_End(briefingWait))
        EventPointer_Remove(beaconPointer)
    elseif everySecondCalls == 10 then
        -- A sphere of the mission's own round the centre of the field, and one far off.
        Volume_AddSphere("DemoMission_Field", {0, 0, 0}, 8000)
        Volume_AddSphere("DemoMission_FarOff", {0, 50000, 0}, 100)
        _ALERT("DemoMission: player 0 has " .. EntGroup_Count("Player_Ships0") .. " ships, on the field "
               .. EntGroup_IsInVolume("Player_Ships0", "DemoMission_Field") .. ", far off "
               .. EntGroup_IsInVolume("Player_Ships0", "DemoMission_FarOff") .. ", tactics "
               .. EntGroup_GetTactics("Player_Ships0"))
        fleetPointer = EventPointer_AddEntGroup("Player_Ships1", 65280, 0)
        _ALERT("DemoMission: pointer on player 1's lead ship " .. fleetPointer)
    elseif everySecondCalls == 11 then
        EventPointer_Remove(fleetPointer)
        -- The rules go on while the universe stands still.
        Universe_Pause(1, 0)
        _ALERT("DemoMission: paused")
    elseif everySecondCalls == 12 then
        Universe_Pause(0, 0)
        _ALERT("DemoMission: going on, spheres gone " .. Volume_Delete("DemoMission_Field")
               .. Volume_Delete("DemoMission_FarOff"))
    end
end

-- After the pause, one step a second: the first player's resources, awake ships and Lancers by
-- the player library, its squadrons made passive; an objective added and switched off, which
-- keeps it in the list; the sensors view switched on and a campaign's quick save (nothing outside
-- a campaign). A library the game has not registered is passed over.
function DemoMission_PlayerCalls()
    if everySecondCalls == 13 then
        Player_SetRU(0, 1500)
        EntGroup_Create("DemoMission_Lancers")
        Player_FillShipsByType("DemoMission_Lancers", 0, "Lancer")
        Player_SetDefaultShipTactic(0, PassiveTactics)
        _ALERT("DemoMission: player 0 has " .. Player_GetRU(0) .. " RUs, " .. Player_NumberOfAwakeShips(0)
               .. " awake ships, " .. EntGroup_Count("DemoMission_Lancers") .. " Lancers, tactics "
               .. EntGroup_GetTactics("DemoMission_Lancers") .. ", alive " .. Player_IsAlive(0))
    elseif everySecondCalls == 14 and Objective_Add then
        demoObjective = Objective_Add("$4030", OT_Primary)
        Objective_SetState(demoObjective, OS_Off)
        _ALERT("DemoMission: objective " .. demoObjective .. " switched off, state "
               .. Objective_GetState(demoObjective))
    elseif everySecondCalls == 15 and Sensors_Switch and Campaign_QuickSaveNb then
        Sensors_Switch(1)
        Campaign_QuickSaveNb(1, "$4031")
        _ALERT("DemoMission: sensors switched on, up " .. Sensors_ManagerIsUp())
    end
end

-- Three steps after the player calls, each on a library the game may not have registered (then
-- passed over): the camera frames the first player's fleet under the letterbox and glides from
-- where it is to the level's camera point "DemoMission_Overview"; effects at the beacon, stretched
-- from the middle to the beacon and on the sky in the beacon's direction, and a sound there; a
-- second objective, completed, and the first switched on again.
function DemoMission_Presentation()
    if everySecondCalls == 16 and Camera_FocusEntGroupWithBuffer then
        Camera_SetLetterboxStateNoUI(1, 1)
        Camera_FocusEntGroupWithBuffer("Player_Ships0", 1500, 0, 1)
        Camera_Interpolate("HERE", "DemoMission_Overview", 2)
        _ALERT("DemoMission: camera on player 0's fleet under the letterbox, gliding to the overview")
    elseif everySecondCalls == 17 and FX_PlayEffect then
        local spark = FX_PlayEffect("ring_spark", "Beacon", 1)
        local beam = FX_PlayEffectBetweenPoints("beam_line", "Middle", "Beacon", 1)
        local sky = FX_PlayEffectOnBackgroundVolume("ring_far", "Beacon", 2)
        Sound_SFXPlay3D("Data:Sound/SFX/demo_beacon", "Beacon")
        FX_StartEvent("DemoMission_Wing", "demo_glow")
        _ALERT("DemoMission: effects at the beacon " .. spark .. ", from the middle " .. beam .. ", on the sky " .. sky)
    elseif everySecondCalls == 18 and Objective_Add then
        local escort = Objective_Add("$4032", OT_Secondary)
        Objective_AddDescription(escort, "$4033")
        Objective_SetState(escort, OS_Complete)
        Objective_SetState(demoObjective, OS_Incomplete)
        _ALERT("DemoMission: objective " .. escort .. " complete, state " .. Objective_GetState(escort)
               .. ", objective " .. demoObjective .. " on again, state " .. Objective_GetState(demoObjective))
    end
end

-- The demo cinematic, loaded when the game starts, played at the world's origin once the opening is
-- over (passed over when the game has no cinematics library): its handle, then each second whether
-- it is over; at its end its Lancer is a game ship in the group "DemoMission_NISLancer".
function DemoMission_Cinematic()
    if everySecondCalls == 30 and NISPlay then
        demoCinematic = NISPlay("nis/demo")
        _ALERT("DemoMission: cinematic loaded " .. demoCinematicLoaded .. ", playing "
               .. (demoCinematic ~= NISHandle_Invalid and NISComplete(demoCinematic) == 0 and 1 or 0))
    elseif demoCinematic ~= 0 and demoCinematicOver == 0 and NISComplete(demoCinematic) == 1 then
        demoCinematicOver = 1
        demoCinematic = 0
        _ALERT("DemoMission: cinematic over at second " .. everySecondCalls .. ", the Lancer kept "
               .. EntGroup_Count("DemoMission_NISLancer"))
    end
end

-- The staged opening, one step a second; each step says what the wing does.
function DemoMission_Opening()
    if everySecondCalls == 1 then
        EntGroup_Create("DemoMission_Wing")
        EntGroup_SpawnNewShipInEntGroup(0, "Lancer", "DemoMission_Wing", "DemoMission_Wing", "Beacon")
        _ALERT("DemoMission: opening, a wing of " .. EntGroup_Count("DemoMission_Wing") .. " at the beacon, in it "
               .. EntGroup_IsInVolume("DemoMission_Wing", "Beacon"))
        -- The first player's carriers take the wing in when it is back.
        EntGroup_Create("DemoMission_Carrier")
        EntGroup_FillShipsByType("DemoMission_Carrier", "Player_Ships0", "Bastion")
        _ALERT("DemoMission: opening, " .. EntGroup_Count("DemoMission_Carrier") .. " carriers for the wing")
        -- A mine layer of the first player's, made below the field, sows a mine field round it.
        Volume_AddSphere("DemoMission_Minefield", {0, -3000, 0}, 400)
        EntGroup_Create("DemoMission_Layers")
        EntGroup_SpawnNewShipInEntGroup(0, "Sower", "DemoMission_Layers", "DemoMission_Layers", "DemoMission_Minefield")
    elseif everySecondCalls == 2 then
        EntGroup_DeployMines("DemoMission_Layers", "DemoMission_Minefield", 200)
        _ALERT("DemoMission: opening, " .. EntGroup_Count("DemoMission_Layers") .. " mine layers sow the mine field")
        EntGroup_Despawn("DemoMission_Wing")
        _ALERT("DemoMission: opening, the wing jumps out")
    elseif everySecondCalls == 4 then
        EntGroup_ExitHyperSpaceEntGroup("DemoMission_Wing", "Player_Ships0", 600)
        _ALERT("DemoMission: opening, the wing comes back beside player 0's fleet")
    elseif everySecondCalls == 5 then
        _ALERT("DemoMission: opening, the wing is back, in the beacon " .. EntGroup_IsInVolume("DemoMission_Wing", "Beacon")
               .. ", " .. EntGroup_Count("DemoMission_Wing") .. " ships")
        EntGroup_DockEntGroup("DemoMission_Wing", "DemoMission_Carrier")
        _ALERT("DemoMission: opening, the wing docks at the carrier")
    elseif everySecondCalls == 6 then
        _ALERT("DemoMission: opening, the wing docked " .. EntGroup_IsDocked("DemoMission_Wing"))
    elseif everySecondCalls > 6 and wingDockedAt == 0 then
        -- Asked each second until the whole wing is in the hold.
        if EntGroup_IsDocked("DemoMission_Wing") == 1 then
            wingDockedAt = everySecondCalls
            _ALERT("DemoMission: opening, the wing docked 1")
        end
    elseif wingDockedAt > 0 and everySecondCalls == wingDockedAt + 1 then
        EntGroup_Launch("DemoMission_Wing", "DemoMission_Carrier")
        _ALERT("DemoMission: opening, the carrier launches the wing")
    elseif wingDockedAt > 0 and everySecondCalls == wingDockedAt + 6 then
        _ALERT("DemoMission: opening, the wing is out, docked " .. EntGroup_IsDocked("DemoMission_Wing") .. ", "
               .. EntGroup_Count("DemoMission_Wing") .. " ships")
        EntGroup_FollowPath("DemoMission_Wing", "DemoMission_Route", 0, 0, 0)
        _ALERT("DemoMission: opening, the wing flies the route")
    elseif wingDockedAt > 0 and everySecondCalls == wingDockedAt + 8 then
        _ALERT("DemoMission: opening, the wing on the route, moving " .. EntGroup_IsDoingAbility("DemoMission_Wing", AB_Move))
    elseif wingDockedAt > 0 and everySecondCalls == wingDockedAt + 9 then
        EntGroup_Attack(0, "DemoMission_Wing", "Player_Ships1")
        _ALERT("DemoMission: opening, the wing attacks player 1's fleet")
    end
end

function DemoMission_ShowBeacon()
    if beaconPing ~= 0 then
        Ping_Remove(beaconPing)
    end
    beaconPing = Ping_AddPoint("$4020", "anomaly", "Beacon")
    Ping_AddDescription(beaconPing, 0, "$4021")
    Ping_AddDescription(beaconPing, 1, "$4022")
    beaconShown = beaconShown + 1
    _ALERT("DemoMission: beacon ping " .. beaconPing .. " shown " .. beaconShown .. " times")
end

-- Where the fleet is; at once fleet command's orders, held until the third second; then the last
-- block says the briefing is done, held until the fifth, when the event ends. A block's statements
-- run once, when it becomes the current block; a condition holds the block while it gives 0.
Events = {
    DemoMission_Briefing = {
        {
            {"briefingStage = 1 LocationCard('$4001', 2) _ALERT('DemoMission: briefing 1, the card')", ""},
        },
        {
            {"briefingStage = 2 _ALERT('DemoMission: briefing 2, the orders')", "everySecondCalls >= 3 and 1 or 0"},
            {"Subtitle_Add(Actor_FleetCommand, '$4002', 3)", ""},
        },
        {
            {"briefingStage = 3 _ALERT('DemoMission: briefing 3, done')", "everySecondCalls >= 5 and 1 or 0"},
        },
    },
}
