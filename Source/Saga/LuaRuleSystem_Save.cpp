// The rules' part of a saved game (chunk "LuaRuleSystem").
#include <cstring>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/LuaRuleSystemImpl.h"
#include "Source/Saga/SagaSaveRead.h"

namespace {

using Rule = LuaRuleSystem::Impl::Rule;

// The least bytes one saved rule takes: its token and its fixed fields.
constexpr uint32_t kLeastRuleBytes = 4 + 4 + 1 + 4 + 4;

// The length goes first and no terminator is written, so empty text takes just four zero bytes.
// The reader depends on this layout.
void WriteText(SaveStream& stream, const char* text)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    stream.writeEntry(&length, 4);
    if (length > 0)
        stream.writeEntry(text, length);
}

// The member is the rule system itself (offset 0).
bool SaveRules(void* member, SaveGameData* data, SaveType)
{
    LuaRuleSystem::Impl& d = *static_cast<LuaRuleSystem*>(member)->impl();
    SaveStream& stream = *data->getStream();
    // Marked rules are counted and written too, each with its flag, so the count must stay equal
    // to the number of records the loop writes.
    stream.Write(static_cast<uint32_t>(d.rules.size()));
    stream.writeNewLine();
    for (const Rule& rule : d.rules) {
        stream.writeToken("LuaRule");
        WriteText(stream, rule.name.c_str());
        LuaRuleSystem::Impl::SaveExtra(stream, rule);
        const uint8_t removed = rule.removed ? 1 : 0;
        stream.writeEntry(&removed, 1);
        stream.writeEntry(&rule.elapsed, 4);
        stream.writeEntry(&rule.interval, 4);
    }
    stream.writeNewLine();
    return true;
}

bool RestoreRules(void* member, SaveGameData* data)
{
    LuaRuleSystem::Impl& d = *static_cast<LuaRuleSystem*>(member)->impl();
    SaveStream& stream = *data->getStream();
    uint32_t count = 0;
    if (!stream.Read(count))
        return SagaSaveRead::Damaged(data, "the rule count cannot be read");
    // The count comes from the saved data, so it is checked before the loop relies on it. Each
    // rule is reckoned at 4 + 4 + 1 + 4 + 4 = 17 bytes, so a count of 10 stands for at least 170.
    if (!data->countFits("the saved rules", count, kLeastRuleBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // A turn without its token is skipped; the stream stays where it was.
        if (!SagaSaveRead::NextTokenIs(data, "LuaRule"))
            continue;
        Rule rule;
        uint8_t removed = 0;
        // The reads must keep the order SaveRules writes: name, parameter, removed flag, clock,
        // threshold. The chain stops at the first failure, and rules already appended by earlier
        // turns stay in the list.
        if (!SagaSaveRead::Text(data, "a saved rule's name", rule.name) ||
            !LuaRuleSystem::Impl::RestoreExtra(data, rule) || !stream.readEntry(&removed, 1) ||
            !stream.readEntry(&rule.elapsed, 4) || !stream.readEntry(&rule.interval, 4))
            return SagaSaveRead::Damaged(data, "a saved rule is cut short");
        rule.removed = removed != 0;
        // The creation time is not saved, so a restored rule's age counts from the restore.
        LuaRuleSystem::Impl::Stamp(rule);
        // Tested only after all the fields are read, so that skipping a nameless rule leaves the
        // stream at the next one.
        if (rule.name.c_str()[0] == '\0')
            continue;
        // Appended directly, with the threshold as it was saved. Going through the interval
        // functions would take the 0.0001 margin off a second time.
        d.rules.push_back(rule);
    }
    return true;
}

const SaveData kRuleRows[] = {
    SaveRow::Custom("m_pimpl", 0, &SaveRules, &RestoreRules, SDF_Determ),
};

}  // namespace

bool LuaRuleSystem::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "LuaRuleSystem", this, kRuleRows, type);
}

bool LuaRuleSystem::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "LuaRuleSystem", this, kRuleRows);
}
