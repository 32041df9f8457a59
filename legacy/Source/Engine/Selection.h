// An ordered set of legacy objects, each at most once, saved as its members' numbers and its flags
// (the layout the shared selection saves). The least the modifier target caches, the squadrons and
// the camera's focus need: observers told of each insertion and removal (not saved, not copied),
// members kept or dropped by a test, and a member that leaves the simulation stays listed until it
// is removed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"

class Ent;
class SquadronList;
class vector3;

// Flag bits: flag n is 1 << n (a temporary selection is 2).
typedef uint32_t SelectionFlagMask;

enum SelectionFlag : int32_t {
    // Legacy selections always keep their members in the order they came; the bit is carried and
    // saved for the classes both editions share.
    SF_Ordered = 0,
    // No legacy selection is told when a member leaves the simulation; a caller's passing list
    // names itself so all the same.
    SF_Unwatched = 1,
    // Carried and saved; no operation of the selection reads it.
    SF_Marked = 2,
};

// stand-in: qv_sim_prevel
class Selection : public Saveable {
public:
    typedef std::vector<Ent*>::const_iterator const_iterator;
    typedef bool (*Predicate)(const Ent*);

    // The order of preference minElement picks by.
    class MinElementCompare {
    public:
        // True when the candidate is better than the best so far.
        virtual bool Compare(const Ent& candidate, const Ent& best) const = 0;

    protected:
        ~MinElementCompare() = default;
    };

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
    explicit Selection(SelectionFlagMask mask) : m_flags(mask) {}
    // The other's members under these flags; no observers.
    Selection(SelectionFlagMask mask, const Selection& other) : m_list(other.m_list), m_flags(mask) {}

    bool has(const Ent* ent) const;
    // At the end, unless it is a member already (null is ignored).
    void push_back(Ent* ent);
    // False when it was no member.
    bool remove(const Ent* ent);
    // Removes every member, last first.
    void clear();
    // At the end without the membership test: the caller knows it is none.
    void push_back_no_find(Ent* ent);
    // The first member no later one is better than, or null when empty.
    Ent* minElement(const MinElementCompare& compare) const;
    // Empties the selection, then takes every ship of every squadron of the list, squadron by
    // squadron, each once.
    void convert(const SquadronList& squadrons);
    // Every member of the other, in order, without the duplicate test.
    void append_no_find(const Selection& other);
    typedef bool (*PredicateParam)(const Ent*, void*);
    // The members the predicate holds for (or, NotParam, fails for), in order, into `out` (emptied
    // first).
    void getElements(Predicate pred, Selection& out) const;
    void getElementsParam(PredicateParam pred, void* param, Selection& out) const;
    void getElementsNotParam(PredicateParam pred, void* param, Selection& out) const;
    // Every member of the other is one of these (false for an empty other).
    bool contains(const Selection& other) const;
    // Removes every member of the other.
    void truncate(const Selection& other);
    bool empty() const { return m_list.empty(); }
    uint32_t count() const { return static_cast<uint32_t>(m_list.size()); }
    uint32_t size() const { return count(); }
    SelectionFlagMask flags() const { return m_flags; }
    void SetFlag(SelectionFlag flag) { m_flags |= 1u << flag; }
    // The same members, in any order.
    bool equalContents(const Selection& other) const;
    // Keep only the members the predicate holds for (makeElements) or fails for (makeElementsNot),
    // in their order; the observers are told of each one dropped, in order.
    void makeElements(Predicate pred) { keepWhere(pred, true); }
    void makeElementsNot(Predicate pred) { keepWhere(pred, false); }
    // Whether it holds for one member; for every member (true for none).
    bool areAnyElements(Predicate pred) const { return std::any_of(m_list.begin(), m_list.end(), pred); }
    bool areAllElements(Predicate pred) const { return std::all_of(m_list.begin(), m_list.end(), pred); }
    // The box of the members' interpolated centres (minimum, maximum, centre; each may be null) and
    // the distance from its centre to its corner; 0 with nothing written when empty.
    float getInterpolatedExtents(vector3* min, vector3* max, vector3* centre) const;
    Ent* operator[](uint32_t i) const { return i < m_list.size() ? m_list[i] : nullptr; }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    // The members as the plain list the view's walks over the universe's lists take (the path
    // editor's waypoints are a selection).
    operator const std::vector<Ent*>&() const { return m_list; }

    void Register_Observer(Observer* observer);
    void Remove_Observer(Observer* observer);
    uint32_t observerCount() const { return static_cast<uint32_t>(m_observers.size()); }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "Selection"; }
    bool isDeterministic() const override { return true; }

private:
    void keepWhere(Predicate pred, bool holds);

    friend struct SelectionSaveAccess;
    void NotifyRemoval(Ent* ent);

    std::vector<Ent*> m_list;
    uint32_t m_flags = 0;
    std::vector<Observer*> m_observers;
};

// Not unselectable, and a waypoint or a ship or subsystem of the local player.
bool selIsEntCurrentPlayers(const Ent* ent);
