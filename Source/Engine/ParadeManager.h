// Parades. Stand-in of the static parade layouts that ship definitions name; the formations issue
// reads them.
#pragma once

#include <string>

struct ParadeStaticData {
    std::string name;
};

// stand-in: qv_formations
class ParadeManager {
public:
    // The layout of that name, made on first use (the stand-in knows every name). Reported.
    static const ParadeStaticData* getStaticParadeData(const std::string& name);
};
