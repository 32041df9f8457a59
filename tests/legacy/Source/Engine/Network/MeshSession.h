// A legacy session whose transport is the test: players join and leave when the test says, and
// what it sends is kept and, inside a group, delivered at once to the other members' sessions as
// from this member's id (to everyone for id 0). A member marked gone neither sends nor receives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/Session.h"

namespace QvTest {

class MeshSession : public Net::Session {
public:
    using Bytes = std::vector<uint8_t>;
    struct Sent {
        uint32_t to;
        Bytes bytes;
        Net::SendMode mode;
        Net::SendPriority priority;
    };
    void join(uint32_t id, bool host) { OnCreatePlayer(id, L"player " + std::to_wstring(id), host); }
    void leave(uint32_t id) { OnDestroyPlayer(id); }
    void receive(uint32_t from, const Bytes& data) { OnReceive(from, data); }
    bool SendTo(uint32_t id, const void* data, uint32_t length, Net::SendMode mode, Net::SendPriority priority) override
    {
        if (refuseSends || gone)
            return false;
        const auto* bytes = static_cast<const uint8_t*>(data);
        sent.push_back({id, Bytes(bytes, bytes + length), mode, priority});
        if (group == nullptr)
            return true;
        for (MeshSession* other : *group) {
            if (other != this && !other->gone && (id == 0 || id == other->GetLocalPlayerID()))
                other->receive(GetLocalPlayerID(), sent.back().bytes);
        }
        return true;
    }

    std::vector<MeshSession*>* group = nullptr;
    std::vector<Sent> sent;
    bool refuseSends = false;
    bool gone = false;
};

}  // namespace QvTest
