// The legacy static data of a decorative cloud type: a plain record; its definition sets only the
// keys every object has.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class CloudStatic : public EntStatic {
public:
    explicit CloudStatic(const std::string& name) : EntStatic(EntType::Cloud, name) {}

    // Refills `existing`, or makes a type: its model, then its ".cloud" definition and the post-load
    // steps. A definition that fails is traced and leaves none (a type made here is deleted).
    static CloudStatic* Create(const std::string& name, CloudStatic* existing);
};
