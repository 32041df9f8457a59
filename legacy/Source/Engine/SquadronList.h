// A legacy list of squadrons, each at most once: a player's awake, sleeping and builder lists, an
// object group's list, an order's or a script's argument.
//
// The list registers itself with every squadron it takes (the squadron's m_lists), so that a
// squadron losing its last ship can leave every list that holds it. Erasing unregisters it again,
// unless bit 0 of m_flags is set: such a list keeps its registrations with the squadrons it let go
// (it forgets them only when the squadron's own removal walk asks it to remove the squadron once
// more, or when the list goes). Erasing moves the last element into the gap, so the order of the
// rest changes; every peer erases alike, so the order never depends on addresses. Legacy squadrons
// have no build batches: nothing here reaches another squadron than the one named. Observers are
// told of every insertion and removal (not owned). Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/SquadronQueue.h"

class Selection;
class Squadron;
class vector3;

class SquadronList : public Saveable {
public:
    // Bit 0: erasing keeps the squadron's registration of the list.
    enum SL_Flags : uint32_t {
        SL_KeepRegistrations = 0,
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
    explicit SquadronList(SL_Flags flag) : m_flags(1u << flag) {}
    // The copy takes the squadrons (registering with each), no flags and no observers.
    SquadronList(const SquadronList& other);
    // The flags and observers stay; the squadrons are exchanged.
    SquadronList& operator=(const SquadronList& other);
    ~SquadronList() override;

    // Appends the squadron unless it is listed already (null is ignored), registers the list with
    // it and tells the observers. The batch flag of the shared callers changes nothing here.
    void push_back(Squadron* squadron, bool wholeBatch = false);
    // Appends without looking for the squadron first.
    void push_back_no_find(Squadron* squadron);
    void append(const SquadronList& other);
    // Takes the element out: the last element moves into its place. The list unregisters from the
    // squadron unless bit 0 of m_flags is set; then the observers are told. Returns the position a
    // forward walk goes on from (the element that moved in).
    iterator erase(iterator it);
    // Whether the squadron was listed (and is erased now). A squadron not listed but still holding
    // this list's registration (bit 0) loses it, so that a squadron's walk over its lists ends.
    bool remove(const Squadron* squadron, bool wholeBatch = false);
    // Erases every squadron, last first.
    void clear();
    // Appends the squadron of every ship of the selection, in the selection's order, each once;
    // other members are passed over.
    void convert(const Selection& selection);

    size_t size() const { return m_list.size(); }
    uint32_t count() const { return static_cast<uint32_t>(m_list.size()); }
    bool empty() const { return m_list.empty(); }
    Squadron* operator[](size_t i) const { return m_list[i]; }
    // Null for an index out of range.
    Squadron* getSquadronAtIndex(int32_t index) const;
    bool has(const Squadron* squadron) const;
    // The mean of the squadrons' deterministic positions; (0, 0, 0) for an empty list.
    void getAveragePositionDtrm(vector3& out) const;
    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

    bool isFlagSet(SL_Flags flag) const { return (m_flags & (1u << flag)) != 0; }
    uint32_t getFlags() const { return m_flags; }
    void Register_Observer(Observer* observer) { m_observers.push_back(observer); }
    // How many registrations of observers the list holds.
    uint32_t observerCount() const { return static_cast<uint32_t>(m_observers.size()); }
    // The first registration of the observer goes (the last one moves into its place).
    void Remove_Observer(Observer* observer);

    // Registers the list with the squadron (once) and tells the observers of the insertion.
    void HandleInsertion(Squadron* squadron);
    void NotifyRemoval(Squadron* squadron);

    // Chunk "SquadronList": m_list (the squadrons by reference), then m_flags. After the load the
    // list registers itself again with every squadron it holds.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "SquadronList"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct SquadronListSaveRows;
    void Unregister(Squadron* squadron);

    std::vector<Squadron*> m_list;
    uint32_t m_flags = 0;
    std::vector<Observer*> m_observers;
    // Squadrons erased while bit 0 was set, which still hold this list's registration (not saved).
    std::vector<Squadron*> m_kept;
};
