// Reading a block of a scripted event from the script's "Events" table.
#include <cstring>

#include "Source/Saga/SagaEvent.h"
#include "Source/Saga/SagaEventCondition.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr uint32_t kBlockKeyBuffer = 1024;
// Statement and condition texts hold at most 255 characters.
constexpr uint32_t kTextBuffer = 256;

// Element `index` ("1" or "2") of the current table: its text, or empty (traced with the event's
// name) when it is missing, not text or too long. Each element is read afresh: nothing of an
// earlier entry is kept.
std::string Element(LuaConfig& state, const char* index, const char* eventName, const char* what)
{
    char text[kTextBuffer] = "";
    if (state.GetType(index) != LuaConfig::LT_String || !state.GetString(index, text, kTextBuffer)) {
        dbTracefAux("SagaEvent (%s): a %s that is missing, not text or of %u characters or more reads as empty",
                    eventName, what, kTextBuffer);
        return std::string();
    }
    return std::string(text);
}

}  // namespace

void SagaEvent::EventBlock::Load(LuaConfig& state, const char* eventName)
{
    entries.clear();
    char key[kBlockKeyBuffer] = "";
    LuaConfig::LuaType type = LuaConfig::LT_Nil;
    while (state.NextEntry(key, kBlockKeyBuffer, &type)) {
        if (type != LuaConfig::LT_Table)
            continue;
        state.PushTable(key);
        auto entry = std::make_unique<EventEntry>();
        entry->statement = Element(state, "1", eventName, "statement");
        // A missing condition is the usual "no condition": only a present one that cannot be
        // read is traced.
        if (state.GetType("2") != LuaConfig::LT_Nil) {
            const std::string condition = Element(state, "2", eventName, "condition");
            if (!condition.empty())
                entry->check = SagaEventCondition::Check(condition);
        }
        state.PopTable();
        entries.push_back(std::move(entry));
    }
    started = false;
}
