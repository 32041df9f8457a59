// The kit's production: a fighter type that a carrier type builds and holds, and the players'
// catalogues of it (the fighter, research studies, resource units, the fighters' supply limit).
// Fixtures and suites that make and research things share them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Source/Engine/FamilyListMgr.h"

namespace SimKit {

// The family's index in its list; the family is added when the list lacks it.
int32_t familyIndex(FamilyListMgr::ListKind kind, const char* name);

// A fighter type (100 RUs over one second, one supply of the "Fighter" family) and a carrier type
// that builds that family and holds what it builds.
void makeFighterAndCarrier(const char* fighter, const char* carrier);

struct KitStudy {
    const char* name;
    int32_t cost;
    int32_t time;
};

// The player may build the fighter type and research the studies, and has `units` RUs.
void giveProduction(int32_t player, const char* fighter, std::initializer_list<KitStudy> studies, int32_t units);

// Each of the first `players` players may field `cap` ships of the "Fighter" family.
void capFighters(int32_t players, float cap);

}  // namespace SimKit
