/*
 * Keeps a countdown's timer and format identifiers with its last formatted text, and tracks which
 * counters exist. Both constructors enter the object in one shared set and the destructor takes it
 * out, so `isLive` can answer for a pointer kept elsewhere. A holder must ask it before each use,
 * then pass the seconds left to `update` and read the text.
 */
#include "Source/Engine/SubtitleCounter.h"

#include <cstdio>
#include <set>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// `save` and `restore` both walk this table, so a member missing here is neither written nor read
// back.
constexpr SaveData kSubtitleCounterRows[] = {
    SaveRow::Plain("m_timerID", QV_SAVE_OFFSET(SubtitleCounter, m_timerID), 4, 1, SDF_None),
    SaveRow::Plain("m_formatID", QV_SAVE_OFFSET(SubtitleCounter, m_formatID), 4, 1, SDF_None),
    SaveRow::Kind("m_timeText", QV_SAVE_OFFSET(SubtitleCounter, m_timeText), SDT_WString, 1, sizeof(std::wstring),
                  SDF_None),
};

constexpr uint32_t kFormatted = 4096;
constexpr uint32_t kNumber = 128;

// Game thread only; the set orders addresses for look-up only, never for anything saved.
std::set<const SubtitleCounter*>& Live()
{
    static std::set<const SubtitleCounter*> live;
    return live;
}

}  // namespace

SubtitleCounter::SubtitleCounter(int32_t timer, int32_t format) : SaveObject(true), m_timerID(timer), m_formatID(format)
{
    Live().insert(this);
}

SubtitleCounter::SubtitleCounter(SaveGameData*) : SaveObject(true) { Live().insert(this); }

SubtitleCounter::~SubtitleCounter() { Live().erase(this); }

// Compares the address only and never dereferences it, so a pointer to a destroyed counter may be
// passed.
bool SubtitleCounter::isLive(const SubtitleCounter* counter) { return counter != nullptr && Live().count(counter) != 0; }

bool SubtitleCounter::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic)
        return true;
    return SaveTable::saveOf<kSubtitleCounterRows>(data, *this, "SubtitleCounter", this, type);
}

bool SubtitleCounter::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SubtitleCounter", this, kSubtitleCounterRows);
}

void SubtitleCounter::update(float remaining)
{
    // The cast drops the fraction: 125.9 becomes 125, giving "2" and "05".
    const int whole = static_cast<int>(remaining);
    wchar_t minutes[kNumber];
    wchar_t seconds[kNumber];
    std::swprintf(minutes, kNumber, L"%d", whole / 60);
    std::swprintf(seconds, kNumber, L"%02d", whole % 60);
    std::vector<wchar_t> text(kFormatted + 1, L'\0');
    Localizer::FormatText(text.data(), kFormatted, m_formatID, minutes, seconds);
    m_timeText = text.data();
}
