// The legacy static data of a decorative cloud type: a plain record; its definition sets only the
// keys every object has.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class CloudStatic : public EntStatic {
public:
    explicit CloudStatic(const std::string& name) : EntStatic(EntType::Cloud, name) {}
};
