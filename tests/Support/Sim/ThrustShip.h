// A ship of either edition whose engine and turn-thruster usage a test sets, for the suites of the
// ships' engine sounds: `Base` is the ship class the suite makes (its constructors are taken over).
#pragma once

template <class Base>
class ThrustShip : public Base {
public:
    using Base::Base;
    float getMainEngineUsage() const override { return main; }
    float getHorizontalRotationalThrusterUsage() const override { return horizontal; }
    float getVerticalRotationalThrusterUsage() const override { return vertical; }

    void thrust(float m, float h = 0.0f, float w = 0.0f)
    {
        main = m;
        horizontal = h;
        vertical = w;
    }

    float main = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
};
