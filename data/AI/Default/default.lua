-- The default computer player: it keeps a demand for every ship type its player may build and for
-- every research item it has not done, and spends on the most demanded. Types already fielded or
-- on order are wanted less, so the fleet grows across the types the builders can make; a grown
-- fleet attacks.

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

-- Jobs whose unit caps are used up can never finish: they are cancelled before the next choice.
function dobuild()
  RemoveStalledBuildItems()
  collectitems()
  local i = 1
  while g_ships[i] do
    local id = g_ships[i]
    ShipDemandSet(id, 10 - NumSquadronsQ(id) - NumSquadrons(id))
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

-- Once the fleet has grown to three squadrons of the types it builds, the fleet command sends its
-- share of the idle combat groups (cp_attackPercent) against the enemy; it asks again at every
-- think, and a request waits until a group can go.
function doattack()
  local fielded = 0
  local i = 1
  while g_ships[i] do
    fielded = fielded + NumSquadrons(g_ships[i])
    i = i + 1
  end
  if fielded >= 3 then
    AttackNow()
  end
end

-- A script that loads this one may give its types roles (classes) in a function "roles": the
-- classes must be known before the squadrons are handed to the managers, which oninit precedes.
-- The economy's tunables: one collector per latch point, one per suitable dock path of a
-- refinery, and enemy strength counted in full within 4000 of a rock field, not at all beyond 8000.
function economy()
  cpNumCollectorsPerLatchPoint = 1
  cpResourcersPerPath = 1
  cpMaxThreatAddedDistance = 4000
  cpMinThreatAddedDistance = 8000
end

function oninit()
  if roles then
    roles()
  end
  economy()
  cp_shipDemandRange = 1
  cp_researchDemandRange = 0
  collectitems()
  aitrace("default AI: " .. getn(g_ships) .. " ship types, " .. getn(g_studies) .. " research items")
  Rule_Add("dobuild")
  Rule_Add("doresearch")
  Rule_Add("doattack")
end
