// A value moving at a constant rate towards a target.
#pragma once

class LinearInterp {
public:
    LinearInterp() : m_current(0.0f), m_target(0.0f), m_rate(0.0f) {}
    explicit LinearInterp(float value) : m_current(value), m_target(value), m_rate(0.0f) {}

    // Starts a linear approach to `target` over `time` seconds; a time of 0 jumps there.
    void SetTarget(float target, float time);
    // Advances by dt seconds, never passing the target.
    void Update(float dt);

    float Value() const { return m_current; }
    float Target() const { return m_target; }
    float Rate() const { return m_rate; }

private:
    float m_current;
    float m_target;
    float m_rate;  // change per second
};
