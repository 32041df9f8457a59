#include "Source/Engine/Selection.h"

#include <algorithm>

// The save and restore are both editions' (Selection_save.cpp).

bool Selection::has(const Ent* ent) const { return std::find(m_list.begin(), m_list.end(), ent) != m_list.end(); }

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

bool Selection::remove(const Ent* ent)
{
    const auto at = std::find(m_list.begin(), m_list.end(), ent);
    if (at == m_list.end())
        return false;
    Ent* member = *at;
    m_list.erase(at);
    NotifyRemoval(member);
    return true;
}

void Selection::clear()
{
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
