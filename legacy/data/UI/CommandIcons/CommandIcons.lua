-- The icons of the commands, one entry per command name (matched without regard to case): the
-- entry's table describes the picture the interface makes for it. "Parade" is the parade's; the
-- rally parade, which shares the name, shows none. Every entry must be a table: the reading stops
-- at the first one that is not.
function Icon(name)
  return { LODs = { 0, 'UI/CommandIcons/' .. name .. '.tga' } }
end

icons = {
  Idle = Icon('idle'),
  Move = Icon('move'),
  Attack = Icon('attack'),
  Build = Icon('build'),
  Dock = Icon('dock'),
  Resource = Icon('resource'),
  Launch = Icon('launch'),
  WaypointMove = Icon('waypointmove'),
  Parade = Icon('parade'),
  Guard = Icon('guard'),
  Capture = Icon('capture'),
  Hyperspace = Icon('hyperspace'),
  MoveToEnt = Icon('movetoent'),
  FormHyperspaceGate = Icon('formhyperspacegate'),
  HyperspaceViaGate = Icon('hyperspaceviagate'),
  Repair = Icon('repair'),
  Retire = Icon('retire'),
  Despawn = Icon('despawn'),
  LayMines = Icon('laymines'),
  Salvage = Icon('salvage'),
  AttackMove = Icon('attackmove'),
}
