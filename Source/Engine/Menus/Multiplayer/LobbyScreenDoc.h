// What the lobby screens of both editions keep of the games a lobby back-end reports: the
// descriptions of the games listed and of those announced directly (LobbyScreenDoc), and the test
// that decides which games cannot be joined (LobbyScreenGameDisabled). Game thread only.
#pragma once

#include <map>

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

namespace UI {

// Decides whether a listed game can be joined.
class LobbyGameDisableTest {
public:
    virtual ~LobbyGameDisableTest() = default;
    // True for a game that cannot be joined.
    virtual bool Test(const LobbySessionDesc& description) = 0;
};

class LobbyScreenDoc {
public:
    typedef std::map<unsigned long long, LobbySessionDesc> Sessions;

    // How an announced game enters the lists is each edition's (LobbyScreenDoc_added.cpp).
    void OnSessionAdded(unsigned long long id, const LobbySessionDesc& description);
    void OnSessionAddedDirect(unsigned long long id, const LobbySessionDesc& description);
    // A shown game takes the new description; one not shown shows only when it was pending.
    void OnSessionUpdated(unsigned long long id, const LobbySessionDesc& description);
    void OnSessionDeleted(unsigned long long id);
    void Clear();

    const Sessions& Shown() const { return m_shown; }
    const Sessions& Pending() const { return m_pending; }

private:
    Sessions m_shown;
    Sessions m_pending;
};

// A game cannot be joined without known rules (by "gamemode") and a host address ("url", not
// "0.0.0.0").
class LobbyScreenGameDisabled : public LobbyGameDisableTest {
public:
    bool Test(const LobbySessionDesc& description) override;
};

}  // namespace UI
