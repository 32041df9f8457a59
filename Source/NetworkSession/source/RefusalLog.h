// What was refused from which peer, told once per peer and reason: a peer that keeps sending what
// cannot be taken (a replay, a forgery, a confused build) neither floods the log nor goes unsaid.
//
// Threads: an instance belongs to its owner and is used where the owner is (a link under the
// links lock, the lock-step network on the game thread).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace Net {

class RefusalLog {
public:
    // Traces "<who>: refused <reason> from player <id>" the first time this peer gives this reason;
    // true when it was traced now.
    bool Refuse(const char* who, uint64_t peer, const char* reason);
    // How many (peer, reason) pairs were told.
    size_t Told() const { return m_told.size(); }
    bool WasTold(uint64_t peer, const char* reason) const { return m_told.count({peer, reason}) != 0; }

private:
    std::set<std::pair<uint64_t, std::string>> m_told;
};

}  // namespace Net
