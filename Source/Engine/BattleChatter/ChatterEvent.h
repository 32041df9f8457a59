// One battle-chatter event of the chatter scripts: its speech file (or the script function that
// voices it), the actor, its probability class and follow-up, and when and where it was last
// spoken, which the repeat and wavelength chances read. Display only; game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class ChatterEvent {
public:
    // 0 a speech line; 1 to 6 a script function taking (text 1), (number 1), (text 1, text 2),
    // (text 1, number 1), (text 1, text 2, number 1), (text 1, number 1, number 2).
    enum functionType : int32_t { FT_Speech = 0 };
    static constexpr int kArguments = 2;

    ChatterEvent(std::string name, std::string action, std::string actor, int probabilityClass, int type);

    void update(const float& time, vector3* position);
    void clear();

    const std::string& getName() const { return m_name; }
    const std::string& getAction() const { return m_action; }
    const std::string& getActor() const { return m_actor; }
    int getProbabilityClass() const { return m_probabilityClass; }
    int getFunctionType() const { return m_functionType; }
    float lastSpokenTime() const { return m_lastSpokenTime; }
    const vector3& lastPosition() const { return m_lastPosition; }
    bool hasSpoken() const { return m_hasSpoken; }
    int followUp() const { return m_followUp; }
    void setFollowUp(int id) { m_followUp = id; }

    std::vector<float> m_numbers;
    std::vector<std::string> m_texts;

private:
    std::string m_name;
    std::string m_action;
    std::string m_actor;
    int m_probabilityClass = 0;
    float m_reserved = -1.0f;
    int m_functionType = FT_Speech;
    float m_lastSpokenTime = 0.0f;
    vector3 m_lastPosition;
    int m_followUp = -1;
    bool m_hasSpoken = false;
};
