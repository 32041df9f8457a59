/*
 * Holds a chatter event's script data and records when and where it was last spoken.
 */
#include "Source/Engine/BattleChatter/ChatterEvent.h"

#include <utility>

ChatterEvent::ChatterEvent(std::string name, std::string action, std::string actor, int probabilityClass, int type)
    : m_name(std::move(name)),
      m_action(std::move(action)),
      m_actor(std::move(actor)),
      m_probabilityClass(probabilityClass),
      m_functionType(type)
{
    (void)m_reserved;
}

void ChatterEvent::update(const float& time, vector3* position)
{
    m_lastSpokenTime = time;
    // Without a position the earlier place is kept, though the time still advances.
    if (position != nullptr)
        m_lastPosition = *position;
    m_hasSpoken = true;
}

void ChatterEvent::clear()
{
    // Clears texts and numbers only; the ids and the spoken record stay.
    m_name.clear();
    m_action.clear();
    m_numbers.clear();
    m_texts.clear();
    m_actor.clear();
}
