// Stand-ins of subsystems that are not built yet report their calls here, so that tests can see
// in which order the simulation drives them. Each stand-in lives where its subsystem's code will
// live and is completed in place by that subsystem's issue, which drops its reports.
//
// A stand-in whose real form can fail (a start-up, a restore, a load) asks `succeeds`: it records
// the call and succeeds unless a test has asked that call to fail.
//
// Nothing is recorded unless a sink is installed (tests only); a report then costs one test of a
// pointer. Game thread only.
#pragma once

#include <cstdint>

namespace StandIn {

typedef void (*Sink)(const char* call, uint32_t id);
// True when the named call is to fail.
typedef bool (*FailQuery)(const char* call);

void setSink(Sink sink);
Sink getSink();
void setFailQuery(FailQuery query);

inline Sink& sinkSlot()
{
    static Sink sink = nullptr;
    return sink;
}

inline FailQuery& failSlot()
{
    static FailQuery query = nullptr;
    return query;
}

inline void record(const char* call, uint32_t id = 0)
{
    if (Sink sink = sinkSlot())
        sink(call, id);
}

// Records the call; false when a test has asked it to fail.
inline bool succeeds(const char* call, uint32_t id = 0)
{
    record(call, id);
    FailQuery query = failSlot();
    return query == nullptr || !query(call);
}

}  // namespace StandIn
