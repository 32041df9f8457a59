// The race and hold steps of a ship type that both editions share: a type's race is read from the
// first four letters of its name, and two types dock together when their races match or either
// ignores race.
#include <cctype>
#include <cstdint>
#include <string>

#include "Source/Engine/ShipStatic.h"

int32_t ShipStatic::GenerateRaceHash(const std::string& typeName)
{
    if (typeName.size() < 4)
        return 0;
    uint32_t hash = 0;
    for (int i = 0; i < 4; ++i)
        hash = (hash << 8) | static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(typeName[i])));
    return static_cast<int32_t>(hash);
}

bool ShipStatic::CanDockWith(const ShipStatic* other) const
{
    if (other == nullptr)
        return false;
    return raceHash == other->raceHash || ignoreRaceWhenDocking || other->ignoreRaceWhenDocking;
}

void ShipStatic::setShipHoldStatic(ShipHoldStatic* hold)
{
    m_shipHoldStatic = hold;
    shipHoldActive = true;
}
