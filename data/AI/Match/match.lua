-- The demo match's computer player: the default player, knowing the roles of the demo fleet's
-- types, so that its cruiser builds and is the fleet's home and its frigates form combat groups.
dofilepath("data:AI/Default/default.lua")

function roles()
  if WARDEN then
    AddToClass(WARDEN, eMotherShip)
    AddToClass(WARDEN, eBuilder)
  end
  if KESTREL then
    AddToClass(KESTREL, eFrigate)
    AddToClass(KESTREL, eAntiFrigate)
  end
end
