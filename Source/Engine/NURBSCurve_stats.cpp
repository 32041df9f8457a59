// The NURBS curves' class-wide counters by index, for statistics displays that list them in turn.
#include "Source/Engine/NURBSCurve.h"

uint64_t NURBSCurve::getStat(unsigned long index)
{
    switch (index) {
    case 0:
        return m_stats.evaluations;
    case 1:
        return m_stats.integrations;
    case 2:
        return m_stats.derivations;
    case 3:
        return m_stats.newtonSteps;
    case 4:
        return m_stats.arcLenCalls;
    default:
        return 0;
    }
}
