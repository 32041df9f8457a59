-- The demo match's computer player: the default player, knowing the roles of the demo fleet's
-- types, so that its cruiser builds, is the fleet's home and takes in resources, its frigates form
-- combat groups, its collectors harvest and its mobile refinery takes in resources by the fields.
dofilepath("data:AI/Default/default.lua")

function roles()
  if WARDEN then
    AddToClass(WARDEN, eMotherShip)
    AddToClass(WARDEN, eBuilder)
    AddToClass(WARDEN, eDropOff)
  end
  if GLEANER then
    AddToClass(GLEANER, eCollector)
    AddToClass(GLEANER, eNonThreat)
  end
  if CISTERN then
    AddToClass(CISTERN, eRefinery)
    AddToClass(CISTERN, eDropOff)
    AddToClass(CISTERN, eNonThreat)
  end
  if KESTREL then
    AddToClass(KESTREL, eFrigate)
    AddToClass(KESTREL, eAntiFrigate)
  end
end
