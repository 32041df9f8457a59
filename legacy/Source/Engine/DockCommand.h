// A legacy squadron's dock command as far as its squadron's orders and the hold reach it: the object
// it docks with, whether it stays docked, and its state (13 once docked). Its flight to the dock
// path, latching and the hold's part come with the legacy dock commands. Game thread only.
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
        : Command(LCOMMAND_Dock, squadron, origin), m_target(target), m_stayDocked(stayDocked)
    {
    }
    explicit DockCommand(SaveGameData* data) : Command(LCOMMAND_Dock, data) {}
    const char* getName() const override { return "DockCommand"; }
    const char* saveToken() const override { return "DockCommand"; }

    // Docked at once (a squadron made inside its carrier).
    void setAsDocked() { m_state = kDocked; }
    int32_t getState() const { return m_state; }
    bool isDocked() const { return m_state == kDocked; }
    // The object docked with while it is there.
    Ent* getDockWithEnt() const { return m_target.getEntPtr(); }
    const EntID& getDockWithID() const { return m_target; }
    bool staysDocked() const { return m_stayDocked; }

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct LeastCommandSaveRows;
    EntID m_target;
    bool m_stayDocked = false;
    int32_t m_state = kApproaching;
};
