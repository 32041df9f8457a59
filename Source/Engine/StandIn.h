// Stand-ins of subsystems that are not built yet report their calls here, so that tests can see
// in which order the simulation drives them. Each stand-in lives where its subsystem's code will
// live and is completed in place by that subsystem's issue, which drops its reports.
//
// Nothing is recorded unless a sink is installed (tests only); a report then costs one test of a
// pointer. A stand-in whose caller goes one way or another on its result asks `answer`, which a
// test may script; without a responder the stand-in gives the result that says its subsystem is
// not there. Game thread only.
#pragma once

#include <cstdint>

namespace StandIn {

typedef void (*Sink)(const char* call, uint32_t id);
// (call) → the scripted result of that call.
typedef bool (*Responder)(const char* call);

void setSink(Sink sink);
Sink getSink();
void setResponder(Responder responder);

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

inline Responder& responderSlot()
{
    static Responder responder = nullptr;
    return responder;
}

// The result of `call`: the responder's when one is installed, else `absent`.
inline bool answer(const char* call, bool absent)
{
    if (Responder responder = responderSlot())
        return responder(call);
    return absent;
}

// For a stand-in whose real form can fail (a start-up, a save, a restore): records the call and
// succeeds unless a test's responder says otherwise.
inline bool succeeds(const char* call, uint32_t id = 0)
{
    record(call, id);
    return answer(call, true);
}

}  // namespace StandIn
