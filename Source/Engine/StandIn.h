// Stand-ins of subsystems that are not built yet report their calls here, so that tests can see
// in which order the simulation drives them. Each stand-in lives where its subsystem's code will
// live and is completed in place by that subsystem's issue, which drops its reports.
//
// Nothing is recorded unless a sink is installed (tests only); a report then costs one test of a
// pointer. Game thread only.
#pragma once

#include <cstdint>

namespace StandIn {

typedef void (*Sink)(const char* call, uint32_t id);

void setSink(Sink sink);
Sink getSink();

inline Sink& sinkSlot()
{
    static Sink sink = nullptr;
    return sink;
}

inline void record(const char* call, uint32_t id = 0)
{
    if (Sink sink = sinkSlot())
        sink(call, id);
}

}  // namespace StandIn
