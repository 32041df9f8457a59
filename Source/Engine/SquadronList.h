// An ordered list of squadrons, the usual argument of orders, queries and scripts.
//
// The order of the list is the order in which every peer does per-squadron work, so it never
// depends on addresses. Observers are told of every insertion and removal (not owned). Unless the
// list is transient, it registers itself in each squadron's m_lists while it holds it, and a
// squadron that is destroyed removes itself from every registered list: such a list never holds
// a dead squadron. Transient lists (short-lived lists built inside one call) skip that
// bookkeeping. Game thread only.
//
// A squadron of a build batch can bring its batch along (wholeBatch) and be placed next to its
// relatives (push_back_batch_order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/SquadronQueue.h"

class Selection;
class Squadron;
class vector3;

class SquadronList : public Saveable {
public:
    enum SL_Flags : uint32_t {
        SL_Transient = 0,
    };

    class Observer {
    public:
        virtual void Notify_Insertion(Squadron* squadron) = 0;
        virtual void Notify_Removal(Squadron* squadron) = 0;

    protected:
        ~Observer() = default;
    };

    typedef std::vector<Squadron*>::iterator iterator;
    typedef std::vector<Squadron*>::const_iterator const_iterator;

    SquadronList() = default;
    explicit SquadronList(SL_Flags flag);
    // The copy has no flags set and no observers.
    SquadronList(const SquadronList& other);
    // The flags stay as they were; the observers are told of the exchange.
    SquadronList& operator=(const SquadronList& other);
    ~SquadronList();

    // Appends unless present (then registers and notifies); with wholeBatch also the squadrons of
    // the batch's other ships, in batch order (also when this one was present).
    void push_back(Squadron* squadron, bool wholeBatch = false);
    // Like push_back, but a squadron of a build batch goes next to its relatives: walking from the
    // front, the first squadron of its strike group (none counting as one) starts a strike-group
    // run and the first of its batch a batch run; it is inserted in front of the first later
    // squadron that ends a started run (another strike group, else another batch), or appended.
    void push_back_batch_order(Squadron* squadron, bool wholeBatch = false);
    // Appends without looking for the squadron first.
    void push_back_no_find(Squadron* squadron);
    void append(const SquadronList& other);
    // The squadrons of the ships of a selection, in its order.
    void convert(const Selection& selection);
    // Removes the element at `it`, moving the last element into its place (order not kept);
    // returns the position to continue a forward walk from. With wholeBatch the batch's other
    // squadrons go first.
    iterator erase(iterator it, bool wholeBatch = false);
    // True when the squadron or a squadron of its batch was removed.
    bool remove(const Squadron* squadron, bool wholeBatch = false);
    // Removes every squadron, last first.
    void clear();

    size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    Squadron* operator[](size_t i) const { return m_list[i]; }
    // Null for an index out of range.
    Squadron* getSquadronAtIndex(int32_t i) const;
    bool has(const Squadron* squadron) const;
    // The mean of the squadrons' positions; (0, 0, 0) for an empty list.
    void getAveragePositionDtrm(vector3& out) const;
    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

    // Chunk "SquadronList": the squadrons by reference and the flags. After a restore the list
    // registers itself again with its squadrons.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "SquadronList"; }
    bool isDeterministic() const override { return true; }

    bool isFlagSet(SL_Flags flag) const { return (m_flags & (1u << flag)) != 0; }
    void Register_Observer(Observer* observer) { m_observers.push_back(observer); }
    // Removes the first registration of the observer (the last one moves into its place).
    void Remove_Observer(Observer* observer);

private:
    friend struct SquadronListSaveRows;
    bool transient() const { return isFlagSet(SL_Transient); }
    void Insert(Squadron* squadron);
    // Inserts at `index`, registering and notifying as an append does.
    void InsertAt(size_t index, Squadron* squadron);
    // Takes the element at `index` out (the last moves in) and unregisters it, without notifying.
    Squadron* Take(size_t index);
    // The squadrons of the other ships of the squadron's batch, in batch order.
    static void BatchRelatives(const Squadron* squadron, std::vector<Squadron*>& out);
    void NotifyRemoval(Squadron* squadron);

    std::vector<Squadron*> m_list;
    uint32_t m_flags = 0;
    std::vector<Observer*> m_observers;
};

// The squadron filters of scripts and orders, 1 to 24; 0 is no filter.
enum SquadronFilterType : int32_t {
    SFT_Invalid = 0,
    SFT_NoFilter = 1,
    SFT_ShipType,
    SFT_ShipClass,
    SFT_AttackFamily,
    SFT_AvoidanceFamily,
    SFT_CollisionFamily,
    SFT_CollisionDamageFamily,
    SFT_BuildFamily,
    SFT_DockFamily,
    SFT_DisplayFamily,
    SFT_AutoformationFamily,
    SFT_ArmourFamily,
    SFT_UnitCapsFamily,
    SFT_Ability,
    SFT_Health,
    SFT_Awake,
    SFT_Docked,
    SFT_CurrentCommand,
    SFT_CurrentCommandState,
    SFT_PlayerOwner,
    SFT_ScriptFlagsSetAll,
    SFT_ScriptFlagsSetAny,
    SFT_ScriptFlagsUnset,
    SFT_NearPoint,
};

// The filter of a name, compared without regard to case; 0 for a name that is none (or null).
SquadronFilterType squadronFilterTypeFromString(const char* name);
