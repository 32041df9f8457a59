// A ship's defense field. Stand-in: placed and sized by Set; the abilities issue completes it.
#pragma once

#include "Source/Engine/EntOwnTransform.h"

class DefenseField : public EntOwnTransform<Ent> {
public:
    explicit DefenseField(const EntID& owner);

    void Set(const vector3& centre, float radius);
    const EntID& getOwner() const { return m_owner; }
    const char* saveToken() const override { return "DefenseField"; }

private:
    EntID m_owner;
};
