// A squadron as far as the universe and the fog of war reach it: its id, its members by handle,
// the formations it owns (each led by a ship) and its step. Its orders, hyperspace and save come
// with the legacy squadrons. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"

class Command;
class Ent;
class Formation;
class Player;
class Ship;

// stand-in: qv_players_prevel
class Squadron {
public:
    explicit Squadron(uint32_t id);
    virtual ~Squadron();
    Squadron(const Squadron&) = delete;
    Squadron& operator=(const Squadron&) = delete;

    uint32_t getID() const { return m_id; }
    // The name the level or script gave it (empty for none).
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void addMember(Ent* ent);
    // A member by its handle, as a saved game gives it back before the object is registered.
    void addMemberHandle(const EntID& handle) { m_members.push_back(handle); }
    // The members' handles in the order they joined (some may name an object gone).
    const std::vector<EntID>& getMembers() const { return m_members; }
    // Members whose object is still there.
    uint32_t count() const;
    // The squadron owns its formations, in the order they were added.
    void addFormation(Formation* formation) { m_formations.push_back(formation); }
    const std::vector<Formation*>& getFormations() const { return m_formations; }
    // Forgets the members that have gone.
    virtual void update(float dt);
    // Last words of an empty squadron before it is deleted.
    virtual void cleanUpSquadron();

    // The squadron a ship flies in, or null (the ship holds its squadron once the legacy ships
    // come).
    static Squadron* ofShip(const Ent* ship);
    // The picking pass adds each ship it computed to its squadron's selection data (view only).
    void addShipToSelection(Ent* ship);

    // The ships that are still there, in the order they joined; the first is the lead ship.
    std::vector<Ship*> getShips() const;
    Ship* getLeadShip() const;
    Player* getPlayerOwner() const { return m_owner; }
    // The owner, and each ship's owner with it.
    void setPlayerOwner(Player* owner);
    bool isAsleep() const { return m_asleep; }
    void setAsleep(bool asleep) { m_asleep = asleep; }
    // Starts the current command over (its target and steps), as after a change of owner.
    void resetCommand();
    uint32_t getCommandResets() const { return m_commandResets; }

    // The active and the inactive command (owned; a new one replaces and deletes the old), and the
    // command of a legacy type among them, active first.
    Command* getActiveCommand() const { return m_pActiveCommand; }
    Command* getInactiveCommand() const { return m_pInactiveCommand; }
    void setActiveCommand(Command* command);
    void setInactiveCommand(Command* command);
    Command* tryToGetCommand(int32_t commandType) const;
    // Passive actions (docking at this squadron's ships) are allowed while the flag is set or the
    // active command allows them (every command does so far).
    bool allowPassiveActions() const { return true; }
    // The squadron whose ships this one's do not avoid, or null.
    Squadron* m_squadNotToAvoid = nullptr;

private:
    uint32_t m_id;
    std::string m_name;
    std::vector<EntID> m_members;
    std::vector<Formation*> m_formations;
    Player* m_owner = nullptr;
    bool m_asleep = true;
    uint32_t m_commandResets = 0;
    Command* m_pActiveCommand = nullptr;
    Command* m_pInactiveCommand = nullptr;
};
