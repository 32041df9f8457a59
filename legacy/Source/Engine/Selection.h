// An ordered set of legacy objects, each at most once, saved as its members' numbers and its flags
// (the layout the shared selection saves). The least the modifier target caches and the squadrons
// need: observers told of each insertion and removal (not saved, not copied), no extents or filters
// yet, and a member that leaves the simulation stays listed until it is removed.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"

class Ent;

// stand-in: qv_sim_prevel
class Selection : public Saveable {
public:
    typedef std::vector<Ent*>::const_iterator const_iterator;

    // Told after an object joined or left the selection; not owned.
    class Observer {
    public:
        virtual void Notify_Insertion(Ent* ent) = 0;
        virtual void Notify_Removal(Ent* ent) = 0;

    protected:
        ~Observer() = default;
    };

    Selection() = default;
    // The members and flags; the copy has no observers.
    Selection(const Selection& other) : Saveable(other), m_list(other.m_list), m_flags(other.m_flags) {}
    Selection& operator=(const Selection& other);

    bool has(const Ent* ent) const;
    // At the end, unless it is a member already (null is ignored).
    void push_back(Ent* ent);
    // False when it was no member.
    bool remove(const Ent* ent);
    // Removes every member, last first.
    void clear();
    uint32_t count() const { return static_cast<uint32_t>(m_list.size()); }
    Ent* operator[](uint32_t i) const { return i < m_list.size() ? m_list[i] : nullptr; }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }

    void Register_Observer(Observer* observer);
    void Remove_Observer(Observer* observer);
    uint32_t observerCount() const { return static_cast<uint32_t>(m_observers.size()); }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "Selection"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct SelectionSaveAccess;
    void NotifyRemoval(Ent* ent);

    std::vector<Ent*> m_list;
    uint32_t m_flags = 0;
    std::vector<Observer*> m_observers;
};
