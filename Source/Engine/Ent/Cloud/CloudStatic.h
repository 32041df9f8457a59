// The static data of a decorative cloud type. So far: the record and its Create function.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class CloudStatic : public EntStatic {
public:
    explicit CloudStatic(const std::string& name) : EntStatic(EntType::Cloud, name) {}
    static CloudStatic* Create(const std::string& name, CloudStatic* existing);
};
