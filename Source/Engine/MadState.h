// The mesh animation states of a type (its .madState script). Stand-in: an empty record that the
// mesh-kind model owns; the ships issue completes it.
#pragma once

class MadStateStatic {
public:
    virtual ~MadStateStatic() = default;
};
