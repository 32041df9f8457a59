/*
 * Keeps an ordered list of object pointers and tells registered observers about insertions and
 * removals. An insertion appends first and then notifies; a removal takes the object off the list
 * first, so an observer that looks at the selection while being told no longer finds it. Removals
 * by remove, clear and keepWhere all report through NotifyRemoval. Membership is a linear search,
 * so the duplicate test costs more as the list grows.
 */
#include "Source/Engine/Selection.h"

#include <algorithm>
#include <utility>

#include "Source/Engine/Ent.h"

// The save and restore are both editions' (Selection_save.cpp).

bool Selection::has(const Ent* ent) const { return std::find(m_list.begin(), m_list.end(), ent) != m_list.end(); }

// Members and flags are copied, the observer list is not, and no observer is told of the change.
Selection& Selection::operator=(const Selection& other)
{
    if (this != &other) {
        m_list = other.m_list;
        m_flags = other.m_flags;
    }
    return *this;
}

void Selection::push_back(Ent* ent)
{
    if (ent == nullptr || has(ent))
        return;
    m_list.push_back(ent);
    // A copy: an observer may register or leave while it is told.
    const std::vector<Observer*> observers = m_observers;
    for (Observer* observer : observers)
        observer->Notify_Insertion(ent);
}

// The caller vouches for the object: a null or a duplicate would be stored and announced like any
// other.
void Selection::push_back_no_find(Ent* ent)
{
    m_list.push_back(ent);
    const std::vector<Observer*> observers = m_observers;
    for (Observer* observer : observers)
        observer->Notify_Insertion(ent);
}

bool Selection::remove(const Ent* ent)
{
    const auto at = std::find(m_list.begin(), m_list.end(), ent);
    if (at == m_list.end())
        return false;
    // Read before the erase, which invalidates the iterator.
    Ent* member = *at;
    m_list.erase(at);
    NotifyRemoval(member);
    return true;
}

void Selection::clear()
{
    // The list is tested afresh each turn, so an object that an observer inserts while being told
    // is removed too.
    while (!m_list.empty()) {
        Ent* ent = m_list.back();
        m_list.pop_back();
        NotifyRemoval(ent);
    }
}

void Selection::NotifyRemoval(Ent* ent)
{
    const std::vector<Observer*> observers = m_observers;
    for (Observer* observer : observers) {
        // One that left while an earlier one was told is not told.
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->Notify_Removal(ent);
    }
}

void Selection::Register_Observer(Observer* observer)
{
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Selection::Remove_Observer(Observer* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Order does not matter: {A, B} equals {B, A}. Equal counts and a one-way search are enough as
// long as the other list holds no duplicates.
bool Selection::equalContents(const Selection& other) const
{
    return count() == other.count() &&
           std::all_of(other.begin(), other.end(), [this](const Ent* ent) { return has(ent); });
}

void Selection::keepWhere(Predicate pred, bool holds)
{
    std::vector<Ent*> kept;
    std::vector<Ent*> dropped;
    for (Ent* ent : m_list)
        (pred(ent) == holds ? kept : dropped).push_back(ent);
    // The final list is in place before the first notification, and no loop is walking it if an
    // observer changes it.
    m_list = std::move(kept);
    for (Ent* ent : dropped)
        NotifyRemoval(ent);
}

// The box grows from the first member's interpolated centre; a sleeping member past it counts
// where it stands.
float Selection::getInterpolatedExtents(vector3* minOut, vector3* maxOut, vector3* centreOut) const
{
    // With no members the three outputs are left untouched.
    if (m_list.empty())
        return 0.0f;
    vector3 box[2] = {m_list.front()->getInterpolatedGeometricCenter(), m_list.front()->getInterpolatedGeometricCenter()};
    for (auto it = m_list.begin() + 1; it != m_list.end(); ++it) {
        const Ent* ent = *it;
        const vector3 at = ent->isSleeping() ? ent->getPosition() : ent->getInterpolatedGeometricCenter();
        box[0].minimum(at);
        box[1].maximum(at);
    }
    const vector3 mid = (box[0] + box[1]) * 0.5f;
    for (auto [out, value] : {std::pair<vector3*, vector3>{minOut, box[0]}, {maxOut, box[1]}, {centreOut, mid}}) {
        if (out != nullptr)
            *out = value;
    }
    // Half the box's diagonal: a box from (0,0,0) to (2,4,4) has its middle at (1,2,2) and gives
    // 3.
    return (box[1] - mid).length();
}
