// The header of a type's mesh-animation file (.mad). Stand-in: import reports its call and gives a
// header without animations; the animation issue completes it.
#pragma once

class HierarchyStatic;
class MadAnimation;

class MadHeader {
public:
    // An array-allocated header (delete[]), or null when the file cannot be read.
    static MadHeader* import(const char* path, HierarchyStatic* hierarchy);
    // The animation of that name, or null.
    MadAnimation* findAnimationByName(const char* name) const;
};
