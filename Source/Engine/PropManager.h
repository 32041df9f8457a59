// Named number and string properties of game data, each with a priority: a later load replaces a
// value only with a priority at least as high. Properties are keyed by the CRC-32 identifier of
// their lower-cased name. Sets belong to their owners (Create / Destroy); reads sort them lazily,
// so a set is read from one thread only: the game thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LuaConfig;

class NumProps {
public:
    struct NumProp {
        uint32_t id = 0;
        float value = 0.0f;
        float priority = 0.0f;
    };

    NumProps() { props.reserve(8); }
    void ClearDirty();
    // The index of the identifier (sorted first), -1 when absent.
    int Find(uint32_t id);

    uint32_t dirty = 0;
    std::vector<NumProp> props;
};

class StrProps {
public:
    struct StrProp {
        uint32_t id = 0;
        std::string value;
        float priority = 0.0f;
    };

    StrProps() { props.reserve(8); }
    void ClearDirty();
    int Find(uint32_t id);

    uint32_t dirty = 0;
    std::vector<StrProp> props;
};

class PropManager {
public:
    static NumProps* NumPropsCreate(NumProps* from);
    static StrProps* StrPropsCreate(StrProps* from);
    static void NumPropsDestroy(NumProps* props);
    static void StrPropsDestroy(StrProps* props);
    // Loads the entries of the global table `table` (the current table when null) with this
    // priority.
    static void NumPropsLoadTable(NumProps* props, LuaConfig& config, const char* table, float priority);
    static void StrPropsLoadTable(StrProps* props, LuaConfig& config, const char* table, float priority);
    static bool NumPropsFind(NumProps* props, const char* name, float& out);
    static bool NumPropsFind(NumProps* props, unsigned int id, float& out);
    static bool StrPropsFind(StrProps* props, const char* name, std::string& out);
    static bool StrPropsFind(StrProps* props, unsigned int id, std::string& out);
    static unsigned int NumPropsGenCRC(const char* text);
    static unsigned int StrPropsGenCRC(const char* text);
};
