// One research item of the research and build data. Stand-in of what ships ask of a completed
// item: whether it upgrades a given ship (none does until the research data come); the research
// and build data issue completes it in place.
#pragma once

#include <cstdint>

class Ship;

class ResearchData {
public:
    virtual ~ResearchData() = default;
    virtual bool doWeUpgradeThisShip(const Ship*) const { return false; }
    uint32_t m_researchId = 0;
};
