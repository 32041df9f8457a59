// The ships that fly and act as one. Stand-in of what the tick uses: the update that runs its
// formation, the custom-code update, followers, clean-up and its links (ship, formation, strike
// group). The players issue completes it in place.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class Formation;
struct OrderFeedbackInfo;
class SquadronList;
class Ship;
class StrikeGroup;

class Squadron : public SaveObject {
public:
    // A squadron around its first ship, with a formation filed in the universe.
    Squadron(Ship* first, const char* name);
    explicit Squadron(SaveGameData* data);
    ~Squadron() override;
    Squadron(const Squadron&) = delete;
    Squadron& operator=(const Squadron&) = delete;

    virtual void update(float dt);
    virtual void updateCustomCode(float dt);
    virtual bool hasFollowers() const { return false; }
    // Detaches the squadron from its ship, formation and strike group before it is deleted.
    virtual void cleanUpSquadron();
    void setID(uint32_t id) { m_id = id; }
    Ship* getLeadShip() const { return m_ship; }
    // The ship leaves the squadron (its death).
    void removeShip();

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The restored ship is told its squadron again.
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Squadron"; }
    bool isDeterministic() const override { return true; }

    uint32_t m_id = 0;
    Ship* m_ship = nullptr;
    bool m_sleeping = false;
    StrikeGroup* m_strikeGroup = nullptr;
    Formation* m_formation = nullptr;
    std::string m_name;
    // Every non-transient list that holds this squadron, once per time it holds it; the
    // destructor takes the squadron out of each.
    std::vector<SquadronList*> m_lists;
    // Feedback of orders sent but not yet executed, oldest first (the order feedback proxy fills
    // and empties it).
    std::list<OrderFeedbackInfo> m_orderFeedback;

private:
    // The formation is an object of the universe: held through its handle.
    Formation* formation() const;
    EntID m_formationHandle;
    friend struct SquadronSaveRows;
};
