/*
 * Keeps a list of object pointers and, while the selection is watched, registers it with each
 * member and tells its observers of insertions. Insertions end in InsertionEffects and removals in
 * erase, so bulk operations such as clear, truncate and the filters keep registrations and notices
 * in step with the list. The flags decide whether a removal keeps the order and whether the
 * selection is watched. The queries scan the list from the front, so set comparisons cost the
 * product of the two sizes.
 */
#include "Source/Engine/Selection.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "src/Shared/Cross/Assist/ObserverWalk.h"

// Construction, copying and destruction -------------------------------------------------------

Selection::Selection() = default;

Selection::Selection(SelectionFlagMask mask) : m_flags(mask) {}

Selection::Selection(const Selection& other) : Saveable(other) { *this = other; }

// The mask is stored before the members are copied, because InsertionEffects reads it: a copy made
// with SF_Unwatched never registers with the objects.
Selection::Selection(SelectionFlagMask mask, const Selection& other) : m_flags(mask) { *this = other; }

// Replaces the members and leaves this selection's flags and observers as they are, so its
// observers hear the old members leave and, if it is watched, the new ones arrive.
Selection& Selection::operator=(const Selection& other)
{
    // Without this test, assigning a selection to itself would clear the very list it is about to
    // read.
    if (this == &other)
        return *this;
    clear();
    reserve(other.count());
    for (Ent* ent : other)
        push_back_no_find(ent);
    return *this;
}

Selection::~Selection()
{
    // Clearing first takes this selection out of its members' observer lists, which would
    // otherwise keep a pointer to a destroyed object, and lets its own observers hear of the
    // removals before they are dropped.
    clear();
    m_observers.erase(m_observers.begin(), m_observers.end());
}

bool Selection::has(const Ent* ent) const
{
    for (const Ent* element : m_list) {
        if (element == ent)
            return true;
    }
    return false;
}

// Insertion -----------------------------------------------------------------------------------

void Selection::InsertionEffects(Ent* ent)
{
    if (!watched())
        return;
    ent->AddObserver(this);
    // The count is fixed before the loop, so an observer registered during a notice is not called
    // for this insertion; the second bound covers observers that leave meanwhile.
    const uint32_t count = m_observers.size();
    for (uint32_t i = 0; i < count && i < m_observers.size(); ++i)
        m_observers[i]->Notify_Insertion(ent);
}

void Selection::push_back(Ent* ent)
{
    if (has(ent))
        return;
    push_back_no_find(ent);
}

// Skips the duplicate scan, so the caller has to know that the object is not held yet.
// equalContents relies on members being unique.
void Selection::push_back_no_find(Ent* ent)
{
    // No member is null: every operation reads its members, and a watched selection registers with
    // each. A caller's missing object is no member.
    if (ent == nullptr)
        return;
    m_list.insert(m_list.end(), ent);
    // The object is already in the list at this point, so observers that look at the selection
    // find it there.
    InsertionEffects(ent);
}

void Selection::insert(iterator pos, Ent* ent)
{
    if (ent == nullptr || has(ent))
        return;
    m_list.insert(pos, ent);
    InsertionEffects(ent);
}

void Selection::append(const Selection& other)
{
    for (Ent* ent : other)
        push_back(ent);
}

// Removal ------------------------------------------------------------------------------------

void Selection::NotifyRemoval(Ent* ent)
{
    Assist::NotifyEachObserver(m_observers, [&](Observer* observer) { observer->Notify_Removal(ent); });
}

// Removes one member and returns the position from which a forward walk goes on without missing
// any. On an empty list it returns begin(); otherwise pos has to point at a member.
Selection::iterator Selection::erase(iterator pos)
{
    if (m_list.empty())
        return begin();
    Ent* ent = *pos;
    if (watched())
        ent->RemoveObserver(this);
    // The index is kept because iterators may not survive the list's erase; next is rebuilt from
    // it.
    const uint32_t index = static_cast<uint32_t>(pos - begin());
    iterator next;
    if (isFlagSet(SF_Ordered)) {
        m_list.erase(pos, pos + 1);
        next = begin() + index;
    } else if (pos + 1 == end()) {
        // The last element needs no replacement, and treating it apart avoids copying it onto
        // itself.
        m_list.erase(pos, pos + 1);
        next = end();
    } else {
        *pos = m_list.back();
        // The last element now sits in the gap and its old slot goes. Erasing B from A B C D
        // leaves A D C, and next points at D, which a forward walk has not seen yet.
        m_list.erase(end() - 1, end());
        next = begin() + index;
    }
    // Observers are told after the list has changed, so they see the selection without the object.
    NotifyRemoval(ent);
    return next;
}

bool Selection::remove(const Ent* ent)
{
    for (iterator it = begin(); it != end(); ++it) {
        if (*it == ent) {
            // The walk stops here because the erase may have invalidated it; at most one entry is
            // removed.
            erase(it);
            return true;
        }
    }
    return false;
}

void Selection::clear()
{
    // Taking members from the end means nothing has to be moved, whatever the order flag; the
    // removal notices come in reverse order.
    while (!m_list.empty())
        erase(end() - 1);
}

void Selection::truncate(const Selection& other)
{
    for (Ent* ent : other)
        remove(ent);
}

// Removes in place the members that keep rejects. The iterator advances on a kept member and
// otherwise takes erase's result, so the element that moved into the gap is tested too.
template <class Keep>
void Selection::Filter(Keep keep)
{
    iterator it = begin();
    while (it != end()) {
        if (keep(*it))
            ++it;
        else
            it = erase(it);
    }
}

// For each object given, drops the object itself and the subsystems mounted on it. Subtracting
// ship S from S, a subsystem of S and ship T leaves T.
void Selection::truncateWithSubsystem(const Selection& other)
{
    for (Ent* x : other) {
        Filter([x](Ent* element) {
            if (element == x)
                return false;
            if (element->getEntType() == EntType::SubSystem) {
                const HardPoint* hardPoint = static_cast<SubSystem*>(element)->getHardPoint();
                if (hardPoint != nullptr && static_cast<Ent*>(hardPoint->getShip()) == x)
                    return false;
            }
            return true;
        });
    }
}

void Selection::truncateWithStrikeGroup(const Selection& other)
{
    for (Ent* x : other) {
        // The group stays null for anything but a ship in a squadron that has one; then just x
        // itself is removed. Otherwise ships whose squadron shares the group go too.
        const StrikeGroup* group = nullptr;
        if (x->getEntType() == EntType::Ship) {
            const Squadron* squadron = static_cast<Ship*>(x)->getSquadron();
            if (squadron != nullptr)
                group = squadron->m_strikeGroup;
        }
        Filter([x, group](Ent* element) {
            if (element == x)
                return false;
            if (group != nullptr && element->getEntType() == EntType::Ship) {
                const Squadron* squadron = static_cast<Ship*>(element)->getSquadron();
                if (squadron != nullptr && squadron->m_strikeGroup == group)
                    return false;
            }
            return true;
        });
    }
}

// The makeElements family narrows this selection itself, with the notices of a normal removal,
// while the getElements family leaves it alone and fills another.
void Selection::makeElements(Predicate pred)
{
    Filter([pred](Ent* ent) { return pred(ent); });
}

void Selection::makeElementsParam(PredicateParam pred, void* param)
{
    Filter([pred, param](Ent* ent) { return pred(ent, param); });
}

void Selection::makeElementsNot(Predicate pred)
{
    Filter([pred](Ent* ent) { return !pred(ent); });
}

void Selection::makeElementsNotParam(PredicateParam pred, void* param)
{
    Filter([pred, param](Ent* ent) { return !pred(ent, param); });
}

// Queries ------------------------------------------------------------------------------------

void Selection::getElements(Predicate pred, Selection& out) const
{
    // The result is emptied before the members are read, so it has to be a different selection
    // from this one.
    out.clear();
    for (Ent* ent : m_list) {
        if (pred(ent))
            out.push_back(ent);
    }
}

void Selection::getElementsParam(PredicateParam pred, void* param, Selection& out) const
{
    out.clear();
    for (Ent* ent : m_list) {
        if (pred(ent, param))
            out.push_back(ent);
    }
}

void Selection::getElementsNotParam(PredicateParam pred, void* param, Selection& out) const
{
    out.clear();
    for (Ent* ent : m_list) {
        if (!pred(ent, param))
            out.push_back(ent);
    }
}

// Asks whether every member of other is held here, not the reverse. An empty other gives true.
bool Selection::issubset(const Selection& other) const
{
    for (const Ent* ent : other) {
        if (!has(ent))
            return false;
    }
    return true;
}

// Equal counts and one-way inclusion suffice because members are unique; order plays no part.
bool Selection::equalContents(const Selection& other) const { return count() == other.count() && issubset(other); }

// Differs from issubset in the empty case: an empty other is not contained.
bool Selection::contains(const Selection& other) const { return !other.empty() && issubset(other); }

bool Selection::containsAnyOfMe(const Selection& other) const
{
    for (const Ent* ent : other) {
        if (has(ent))
            return true;
    }
    return false;
}

bool Selection::containsType(EntType type) const
{
    for (const Ent* ent : m_list) {
        if (ent->getEntType() == type)
            return true;
    }
    return false;
}

// An empty selection answers true, so a caller that needs at least one member has to check for
// that itself. The areAll tests behave the same way.
bool Selection::containsOnlyType(EntType type) const
{
    for (const Ent* ent : m_list) {
        if (ent->getEntType() != type)
            return false;
    }
    return true;
}

bool Selection::areAnyElements(Predicate pred) const
{
    for (const Ent* ent : m_list) {
        if (pred(ent))
            return true;
    }
    return false;
}

bool Selection::areAnyElementsParam(PredicateParam pred, void* param) const
{
    for (const Ent* ent : m_list) {
        if (pred(ent, param))
            return true;
    }
    return false;
}

bool Selection::areAllElements(Predicate pred) const
{
    for (const Ent* ent : m_list) {
        if (!pred(ent))
            return false;
    }
    return true;
}

bool Selection::areAllElementsParam(PredicateParam pred, void* param) const
{
    for (const Ent* ent : m_list) {
        if (!pred(ent, param))
            return false;
    }
    return true;
}

bool Selection::areAllElementsNot(Predicate pred) const { return !areAnyElements(pred); }

// Boxes the members' centres and returns half the box's diagonal. Centres (0, 0, 0) and (6, 8, 0)
// give the centre (3, 4, 0) and the result 5. The members' own sizes are not counted, so one
// member gives 0; an empty selection gives 0 and leaves the outputs untouched.
float Selection::Extents(vector3* minOut, vector3* maxOut, vector3* centreOut, bool interpolated) const
{
    if (m_list.empty())
        return 0.0f;
    const auto centreOf = [interpolated](const Ent* ent, bool first) {
        if (!interpolated)
            return ent->GetAOESphere().Center;
        // In interpolated mode the first member supplies its interpolated centre even when asleep;
        // later sleeping members supply their plain position.
        if (first || !ent->isSleeping())
            return ent->getInterpolatedGeometricCenter();
        return ent->getPosition();
    };
    vector3 lo = centreOf(m_list[0], true);
    vector3 hi = lo;
    for (uint32_t i = 1; i < m_list.size(); ++i) {
        const vector3 c = centreOf(m_list[i], false);
        lo.minimum(c);
        hi.maximum(c);
    }
    const vector3 centre = (lo + hi) * 0.5f;
    if (minOut != nullptr)
        *minOut = lo;
    if (maxOut != nullptr)
        *maxOut = hi;
    if (centreOut != nullptr)
        *centreOut = centre;
    return (hi - centre).length();
}

float Selection::getExtents(vector3* min, vector3* max, vector3* centre) const { return Extents(min, max, centre, false); }

float Selection::getInterpolatedExtents(vector3* min, vector3* max, vector3* centre) const
{
    return Extents(min, max, centre, true);
}

void Selection::getAveragePosition(vector3* out) const
{
    *out = vector3::zero;
    for (const Ent* ent : m_list)
        *out += ent->getPosition();
    *out *= 1.0f / static_cast<float>(m_list.size());
}

bool Selection::IsEntInside::operator()(const Ent* ent) const { return m_volume->Inside(ent->getPosition()); }

// Flags and observers -------------------------------------------------------------------------

void Selection::SetFlag(SelectionFlag flag)
{
    // Going unwatched detaches the selection from its members and reports each as removed, yet
    // they stay in the list. The old state has to be read before the bit is set below.
    if (flag == SF_Unwatched && watched() && !m_list.empty()) {
        for (Ent* ent : m_list) {
            ent->RemoveObserver(this);
            NotifyRemoval(ent);
        }
    }
    m_flags |= 1u << flag;
}

void Selection::ClearFlag(SelectionFlag flag)
{
    if (flag == SF_Unwatched && !watched() && !m_list.empty()) {
        // The bit is cleared before the loop because InsertionEffects returns at once while the
        // selection is unwatched; the members already held are then registered and announced as if
        // new.
        m_flags &= ~(1u << flag);
        for (Ent* ent : m_list)
            InsertionEffects(ent);
        return;
    }
    m_flags &= ~(1u << flag);
}

void Selection::Register_Observer(Observer* observer) { m_observers.insert(m_observers.end(), observer); }

void Selection::Remove_Observer(Observer* observer)
{
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if (*it == observer) {
            // One registration is removed per call, so an observer registered twice is still told
            // once after it.
            m_observers.erase(it, it + 1);
            return;
        }
    }
}
