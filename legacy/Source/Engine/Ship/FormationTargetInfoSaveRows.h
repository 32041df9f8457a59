// The legacy flight-target record after the rows both editions save first
// (FormationTargetInfoSaveRows::head, in FormationTargetInfo.cpp): whether the flight keeps with
// its strike group comes before the flight-maneuver flag, 14 members in all.
// No include guard: read once, in FormationTargetInfo.cpp.

constexpr SaveData FormationTargetInfoSaveRows::tail[] = {followStrikeGroup, disableFlightManeuvers};
