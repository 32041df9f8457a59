// An ordered set of legacy objects, each at most once, saved as its members' numbers and its flags
// (the layout the shared selection saves). The least the modifier target caches and the camera's
// focus need: no observers or extents yet, and a member that leaves the simulation stays listed
// until it is removed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/Saveable.h"

class Ent;
class vector3;

// Flag bits: flag n is 1 << n (a temporary selection is 2).
typedef uint32_t SelectionFlagMask;

// stand-in: qv_sim_prevel
class Selection : public Saveable {
public:
    typedef std::vector<Ent*>::const_iterator const_iterator;
    typedef bool (*Predicate)(const Ent*);

    Selection() = default;
    explicit Selection(SelectionFlagMask mask) : m_flags(mask) {}
    Selection(SelectionFlagMask mask, const Selection& other) : m_list(other.m_list), m_flags(mask) {}

    bool has(const Ent* ent) const;
    // At the end, unless it is a member already (null is ignored).
    void push_back(Ent* ent);
    // False when it was no member.
    bool remove(const Ent* ent);
    // At the end without the membership test: the caller knows it is none.
    void push_back_no_find(Ent* ent) { m_list.push_back(ent); }
    void clear() { m_list.clear(); }
    bool empty() const { return m_list.empty(); }
    uint32_t count() const { return static_cast<uint32_t>(m_list.size()); }
    SelectionFlagMask flags() const { return m_flags; }
    // The same members, in any order.
    bool equalContents(const Selection& other) const;
    // Keep only the members the predicate holds for (makeElements) or fails for (makeElementsNot),
    // in their order.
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

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "Selection"; }
    bool isDeterministic() const override { return true; }

private:
    void keepWhere(Predicate pred, bool holds);

    friend struct SelectionSaveAccess;
    std::vector<Ent*> m_list;
    uint32_t m_flags = 0;
};
