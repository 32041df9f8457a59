// The transform of objects that keep their own (not a physics body's): volumes, waypoints, clouds,
// pebbles and defense fields.
#pragma once

#include "Source/Engine/Ent.h"

template <class Base>
class EntOwnTransform : public Base {
public:
    using Base::Base;

    vector3 getPosition() const override { return m_position; }
    matrix3 getCoordSys() const override { return m_orientation; }
    quat getCoordSysQuat() const override { return quat::FromMatrix3(m_orientation); }
    void setPosition(const vector3& position) override { m_position = position; }
    void setCoordSys(const matrix3& orientation) override { m_orientation = orientation; }
    void setCoordSys(const quat& orientation) override { orientation.ToMatrix3(m_orientation); }
    void setTransform(const vector3& position, const matrix3& orientation) override
    {
        m_position = position;
        m_orientation = orientation;
    }

protected:
    vector3 m_position;
    matrix3 m_orientation = matrix3::ident;
};
