// The ship-type command records of the command kinds this edition alone has (the shared records
// are in CommandStaticInfo.h, which includes this header at its end).
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/CommandStaticInfo.h"

// Salvage capture: the distance from which the craft closes in, a value the definition leaves at 0,
// a flag kept and not read, and whether the craft grabs its target at once.
class SalCapCommandStaticInfo : public BaseCommandStaticInfo {
public:
    SalCapCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_SalCap) {}
    float m_approachDistance = 200.0f;
    float m_unused = 0.0f;
    bool m_firstFlag = false;
    bool m_instantGrab = false;
};

class CustomCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit CustomCommandStaticInfo(const std::wstring& displayName = std::wstring())
        : BaseCommandStaticInfo(COMMAND_Custom), m_displayName(displayName)
    {
    }
    std::wstring m_displayName;
    // Kept from the ability entry; nothing reads it.
    bool m_flagA = false;
    // The command goes into the latent slot, beside the active one.
    bool m_latent = false;
};
