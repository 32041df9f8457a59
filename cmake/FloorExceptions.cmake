# Includes that still climb from the simulation floor to the view or session floor, one line
# each: the including file, then the included header (both from the repository root). Temporary:
# each goes when its file tells the screen, the sound or the session what it must through a hook
# the upper floor installs (or moves to the floor it belongs on), and the list goes with its last
# line. Nothing is added here: the include check fails on any other include that climbs a floor,
# and on a line whose include no longer climbs from the simulation floor.
set(QV_FLOOR_EXCEPTIONS
)
