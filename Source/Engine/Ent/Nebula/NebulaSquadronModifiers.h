// Which ships of a squadron inside a nebula group take the group's multipliers and abilities: each
// edition's NebulaGroup_modifiers.cpp. Game thread only.
#pragma once

class Nebula;
class Squadron;

// The group's first nebula applies its type's effects to the squadron's ships it reaches.
void nebulaModifiersReachSquadron(Nebula& lead, Squadron& squadron);
