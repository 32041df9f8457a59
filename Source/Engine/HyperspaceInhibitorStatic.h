// The hyperspace-inhibitor record of a ship type: the inhibiting radius.
#pragma once

class HyperspaceInhibitorStatic {
public:
    virtual ~HyperspaceInhibitorStatic() = default;
    float m_value = 0.0f;
};
