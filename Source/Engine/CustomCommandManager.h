// A ship type's switchable scripted ability: activating it calls the script's activate function
// and sets the ship's animation state "_CustomCommandActivate"; while it is active a usage meter
// fills, and it switches off by order (once the meter reaches the deactivate threshold), when the
// meter runs full or when the ship can no longer use it, calling the deactivate function. While
// inactive the meter drains, which is the cooldown. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/CustomCodeManager.h"

// The custom-command record of a ship type (the ability entry "CustomCommand").
class CustomCommandManagerStatic : public CustomCodeManagerStatic {
public:
    std::wstring m_displayName;
    bool m_activeAtCreation = false;
    // The meter value at which the ability switches off.
    float m_maxUsage = 0.0f;
    // The meter must be at least this to switch off by order.
    float m_deactivateThreshold = 0.0f;
    // Meter increase per tick while active, decrease per tick while inactive.
    float m_usageRate = 0.0f;
    float m_rechargeRate = 0.0f;
    // The meter must be at most this to switch on.
    float m_activateThreshold = 0.0f;
    // The ability's slot in the ship's command display (0 to 31; a larger one is warned of, kept).
    int16_t m_interfaceIndex = 0;
    bool m_killWhenExhausted = false;
    bool m_blockHyperspace = false;
};

class CustomCommandManager : public CustomCodeManager {
public:
    // Ship animation states of the ability.
    static constexpr int32_t kStateActivate = 34;
    static constexpr int32_t kStateDeActivate = 35;

    explicit CustomCommandManager(const EntID& owner);
    explicit CustomCommandManager(SaveGameData* data);
    ~CustomCommandManager() override = default;

    void update(float dt) override;
    const CustomCodeManagerStatic* getStatic() const override { return getCustomCommandStatic(); }
    const CustomCommandManagerStatic* getCustomCommandStatic() const;

    bool customCommandActive() const;
    bool canActivateCustomCommand() const;
    bool canShutDownCustomCommand() const;
    void activateCustomCommand();
    void shutDownCustomCommand();
    // A shut-down without the threshold, only while this manager switched the ability on.
    void cleanupActiveCommand();

    bool displayATIEnergyBar() const;
    // 1 - meter / maximum (0 without a record).
    float getCurrentUsage() const;
    // -1 when it can be switched either way now (or without a record); else how far the wait is.
    float getCooldownPercent() const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "CustomCommandManager"; }

    float m_usage = 0.0f;
    bool m_commandActivated = false;
    bool m_commandDeactivated = false;

private:
    void switchOff(const CustomCommandManagerStatic& record);
};
