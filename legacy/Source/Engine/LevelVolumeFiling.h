// Whether a volume a level script made may join the universe: every legacy object has its id from
// its making, so each one does.
#pragma once

template <class T>
bool LevelVolumeFileable(const T*)
{
    return true;
}
