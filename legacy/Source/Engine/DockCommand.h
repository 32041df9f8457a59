// A legacy squadron's dock command as far as its squadron's orders and the carrier's hold reach it:
// the object it docks with, whether it stays docked, its state (13 once docked), the seconds before
// its squadron may launch again (the hold sets them when the squadron comes in; the command counts
// them down) and the dock path it took (-1 none). Its flight to the dock path and latching come
// with the legacy dock commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class DockCommand : public Command {
public:
    enum : int32_t {
        kApproaching = 0,
        kDocked = 13,
    };

    DockCommand(Squadron* squadron, const EntID& target, bool stayDocked, CommandOrigin origin)
        : Command(LCOMMAND_Dock, squadron, origin), m_dockWith(target), m_stayDocked(stayDocked)
    {
    }
    explicit DockCommand(SaveGameData* data) : Command(LCOMMAND_Dock, data) {}
    const char* getName() const override { return "DockCommand"; }
    const char* saveToken() const override { return "DockCommand"; }

    // The wait before a launch runs down while docked.
    bool update(float dt) override
    {
        if (m_state == kDocked && m_launchTime > 0.0f)
            m_launchTime = m_launchTime > dt ? m_launchTime - dt : 0.0f;
        return true;
    }

    // The closest ship `ship` could dock with (the order feedback's pick for a dock without a
    // target), or null.
    static Ship* getClosestShipToDockWith(Ship* ship, int32_t option, bool salvageCapture, int32_t playerIndex);

    // Docked at once (a squadron made inside its carrier).
    void setAsDocked() { m_state = kDocked; }
    int32_t getState() const { return m_state; }
    bool isDocked() const { return m_state == kDocked; }
    // The object docked with while it is there.
    Ent* getDockWithEnt() const { return m_dockWith.getEntPtr(); }
    const EntID& getDockWithID() const { return m_dockWith; }
    bool staysDocked() const { return m_stayDocked; }

    EntID m_dockWith;
    bool m_stayDocked = false;
    float m_launchTime = 0.0f;
    int32_t m_dockPathID = -1;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct LeastCommandSaveRows;
    int32_t m_state = kApproaching;
};
