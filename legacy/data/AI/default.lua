-- The computer player of every legacy game: a level or a slot that names no script of its own gets
-- this one, whatever the race. It keeps a demand for every ship type its player may build and for
-- every research item not done, spends on the most demanded, gives the fleet's types their roles and
-- sends its idle combat groups against the enemy once the fleet has grown.

g_ships = {}
g_studies = {}

-- Every global number that names a buildable ship type or a research item (again at every think:
-- what the player may build changes as the game goes).
function collectitems()
  g_ships = {}
  g_studies = {}
  local ships = 0
  local studies = 0
  for name, value in globals() do
    if type(value) == "number" and value > 0 then
      if CanBuildEver(value) == 1 then
        ships = ships + 1
        g_ships[ships] = value
      elseif GetResearchName(value) ~= nil and GetResearchName(value) ~= "" then
        studies = studies + 1
        g_studies[studies] = value
      end
    end
  end
end

-- Jobs whose unit caps are used up never finish: they go before the next choice. Fighters are
-- wanted most, frigates once the fleet has a few.
function dobuild()
  RemoveStalledBuildItems()
  collectitems()
  local i = 1
  while g_ships[i] do
    local id = g_ships[i]
    ShipDemandSet(id, cp_buildDemand - NumSquadronsQ(id) - NumSquadrons(id))
    i = i + 1
  end
  local chosen = FindHighDemandShip()
  if chosen ~= 0 then
    Build(chosen)
  end
end

function doresearch()
  local i = 1
  while g_studies[i] do
    local id = g_studies[i]
    if IsResearchDone(id) == 1 then
      ResearchDemandSet(id, -1)
    else
      ResearchDemandSet(id, 5)
    end
    i = i + 1
  end
  local chosen = FindHighDemandResearch()
  if chosen ~= 0 then
    Research(chosen)
  end
end

-- Once the fleet counts cp_attackFleetSize squadrons of the types it builds, the fleet command
-- sends its share of the idle combat groups (cp_attackPercent) against the enemy; it asks again at
-- every think, and a request waits until a group can go.
function doattack()
  local fielded = 0
  local i = 1
  while g_ships[i] do
    fielded = fielded + NumSquadrons(g_ships[i])
    i = i + 1
  end
  if fielded >= cp_attackFleetSize then
    AttackNow()
  end
end

-- Both classes for each of the two types that this game has.
function classify(types, first, second)
  for i = 1, 2 do
    if types[i] then
      AddToClass(types[i], first)
      AddToClass(types[i], second)
    end
  end
end

-- The fleet's roles: the carrier is the fleet's home and builder, the frigates drop-offs; the
-- fighters fight, the collectors mine. Both names are looked for, as the type's global may be
-- written either way; the skirmish's armed types (Raider, Warden) take the demo types' roles.
function roles()
  local carrier = FOUNDRY or Foundry
  local collector = SIFTER or Sifter
  if carrier then
    AddToClass(carrier, eMotherShip)
    AddToClass(carrier, eBuilder)
    AddToClass(carrier, eDropOff)
  end
  classify({ BASTION or Bastion, WARDEN or Warden }, eDropOff, eFrigate)
  classify({ LANCER or Lancer, RAIDER or Raider }, eFighter, eAntiFighter)
  if collector then
    AddToClass(collector, eCollector)
  end
end

-- The managers' tuning: one collector per latch point and per suitable dock path of a refinery;
-- enemy strength counted in full within 4000 of a field, not at all beyond 8000; groups engage
-- at the strength asked of them, or anyway once they are four squadrons strong. The three phase
-- flags (cp_processResource, cp_processMilitary, cp_processPassiveAbilities) start on; a script that
-- loads this one may turn them off.
function tuning()
  cpNumCollectorsPerLatchPoint = 1
  cpResourcersPerPath = 1
  cpMaxThreatAddedDistance = 4000
  cpMinThreatAddedDistance = 8000
  cp_shipDemandRange = 1
  cp_researchDemandRange = 0
  cp_initThreatModifier = 1.0
  cp_forceAttackGroupSize = 4
  cp_attackPercent = 100
  cp_buildDemand = 8
  cp_attackFleetSize = 3
end

function oninit()
  roles()
  tuning()
  collectitems()
  aitrace("default AI: " .. getn(g_ships) .. " ship types, " .. getn(g_studies) .. " research items")
  Rule_Add("dobuild")
  Rule_Add("doresearch")
  Rule_Add("doattack")
end
