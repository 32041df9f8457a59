// Whether a volume a level script made may join the universe: this edition files objects by their
// id, and a volume whose id was not handed out is dropped.
#pragma once

template <class T>
bool LevelVolumeFileable(const T* volume)
{
    return volume->hasValidID();
}
