-- The icons of the commands, shown by the tactical overlay beside a selected squadron (its current
-- command, or the suspended one): an entry per command name (any case), a texture below "data:"
-- (the pictures are made by tools/uiart). Commands without an entry show no icon.
function Icon(name)
  return { LODs = { 0, 'ui/CommandIcons/' .. name .. '.tga' } }
end

icons = {
  Move = Icon('move'),
  WaypointMove = Icon('move'),
  MoveToEnt = Icon('move'),
  Attack = Icon('attack'),
  AttackMove = Icon('attackmove'),
  Guard = Icon('guard'),
  Dock = Icon('dock'),
  Resource = Icon('resource'),
  Hyperspace = Icon('hyperspace'),
  HyperspaceViaGate = Icon('hyperspace'),
  Build = Icon('build'),
  Launch = Icon('launch'),
  Repair = Icon('repair'),
}
