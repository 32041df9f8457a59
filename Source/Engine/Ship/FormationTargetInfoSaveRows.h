// This edition's flight-target record after the rows both editions save first
// (FormationTargetInfoSaveRows::head, in FormationTargetInfo.cpp): 13 members in all.
// No include guard: read once, in FormationTargetInfo.cpp.

constexpr SaveData FormationTargetInfoSaveRows::tail[] = {disableFlightManeuvers};
