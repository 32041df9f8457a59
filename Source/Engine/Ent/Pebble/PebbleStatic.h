// The static data of a decorative pebble type. So far: the record and its Create function.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class PebbleStatic : public EntStatic {
public:
    explicit PebbleStatic(const std::string& name) : EntStatic(EntType::Pebble, name) {}
    static PebbleStatic* Create(const std::string& name, PebbleStatic* existing);
};
