#include "Source/Engine/InitList.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// One error text for every list; an over-long combination is cut to fit.
char sErrorText[512];

void (*sRestoredHook)(SaveGameData* data) = nullptr;
void (*sRestoringHook)(SaveGameData* data, const char* entry) = nullptr;
bool (*sNetworkGameHook)() = nullptr;

// Set while an entry's start-up (or restore) runs: a refusal then fails that entry with its reason.
bool sEntryRunning = false;
std::string sRefusal;
// The fatal reports the running entries confined to a part of theirs they keep out of the game:
// a running count, as the reports' own, so nested walks need no bookkeeping of their own.
uint32_t sExcused = 0;

void ErrorSet(const char* format, const char* name)
{
    std::snprintf(sErrorText, sizeof(sErrorText), format, name != nullptr ? name : "");
}

void ErrorAppend(const char* format, const char* name)
{
    const size_t length = std::strlen(sErrorText);
    if (length + 1 < sizeof(sErrorText))
        std::snprintf(sErrorText + length, sizeof(sErrorText) - length, format, name != nullptr ? name : "");
}

int CountEntries(const InitList* list)
{
    int count = 0;
    while (list->entries[count].name != nullptr)
        ++count;
    return count;
}

void Progress(InitProgressCallback progress, int index, int count, const char* name)
{
    if (progress == nullptr)
        return;
    const std::wstring display = Localizer::String2LocString(name);
    progress(index, count, display.c_str());
}

// Runs one entry's function with refusals heard; true when nothing refused it. A walk started
// inside an entry (none does today) keeps its own refusal apart from the outer entry's.
template <class Run>
bool RunUnrefused(Run run, bool& answer)
{
    const bool outerRunning = sEntryRunning;
    std::string outerRefusal;
    outerRefusal.swap(sRefusal);
    sEntryRunning = true;
    answer = run();
    sEntryRunning = outerRunning;
    const bool refused = !sRefusal.empty();
    if (!refused)
        sRefusal.swap(outerRefusal);
    return !refused;
}

// An entry starts up when it says so, made no fatal report and was not refused: what it reported
// fatal (a data file that does not load, say) must not pass for a start. `up`: it said it started
// (and so has something to shut down, sound or not).
bool StartedSoundly(bool (*startup)(), bool* up = nullptr)
{
    const uint32_t fatalBefore = dbFatalReportCount();
    const uint32_t excusedBefore = sExcused;
    bool started = false;
    const bool unrefused = RunUnrefused([startup] { return startup(); }, started);
    if (up != nullptr)
        *up = started;
    return started && unrefused && dbFatalReportCount() - fatalBefore == sExcused - excusedBefore;
}

// The failing entry's error text: its name, then what refused it, when something did.
void SetEntryError(const char* name)
{
    ErrorSet("Error starting up %s. ", name);
    if (!sRefusal.empty()) {
        // The reason as one sentence of the text, whether it came with its stop or not.
        while (!sRefusal.empty() && (sRefusal.back() == '.' || sRefusal.back() == ' '))
            sRefusal.pop_back();
        ErrorAppend("%s. ", sRefusal.c_str());
        sRefusal.clear();
    }
}

bool IsNetworkGame() { return sNetworkGameHook != nullptr && sNetworkGameHook(); }

}  // namespace

void initSetRestoredHook(void (*hook)(SaveGameData* data)) { sRestoredHook = hook; }

void initSetRestoringHook(void (*hook)(SaveGameData* data, const char* entry)) { sRestoringHook = hook; }

void initSetNetworkGameHook(bool (*hook)()) { sNetworkGameHook = hook; }

void initExcuseFatalReports(uint32_t count)
{
    if (sEntryRunning)
        sExcused += count;
}

uint32_t initExcusedFatalReports() { return sExcused; }

bool initRefuseStartup(const char* why)
{
    if (!sEntryRunning)
        return false;
    // The first reason stands: what went wrong first is what the entry failed on.
    if (sRefusal.empty())
        sRefusal = why != nullptr && why[0] != '\0' ? why : "refused without a reason";
    return true;
}

const char* initStartupSystems(InitList* list, InitProgressCallback progress)
{
    const int count = CountEntries(list);
    for (; list->started < count; ++list->started) {
        const InitListEntry& entry = list->entries[list->started];
        Progress(progress, list->started, count, entry.name);
        bool up = false;
        if (entry.startup != nullptr && !StartedSoundly(entry.startup, &up)) {
            SetEntryError(entry.name);
            // An entry that said it started and was failed all the same is up: it goes down too.
            if (up)
                ++list->started;
            initShutdownSystems(list);
            return sErrorText;
        }
    }
    if (progress != nullptr && IsNetworkGame()) {
        const std::wstring waiting = Localizer::GetString(1209);
        progress(100, 100, waiting.c_str());
        progress(100, 100, waiting.c_str());
    }
    return nullptr;
}

const char* initShutdownSystems(InitList* list)
{
    bool failed = false;
    while (list->started > 0) {
        --list->started;
        const InitListEntry& entry = list->entries[list->started];
        if (entry.shutdown != nullptr && !entry.shutdown()) {
            ErrorAppend(failed ? ", %s" : "Error shutting down %s", entry.name);
            failed = true;
        }
    }
    list->started = 0;
    return failed ? sErrorText : nullptr;
}

const char* initSaveSystems(InitList* list, SaveGameData* data, SaveType type)
{
    for (const InitListEntry* entry = list->entries; entry->name != nullptr; ++entry) {
        if (entry->save != nullptr && !entry->save(data, type)) {
            ErrorSet("Problem Saving the game (module: %s)", entry->name);
            return sErrorText;
        }
    }
    return nullptr;
}

const char* initRestoreSystems(InitList* list, SaveGameData* data, InitProgressCallback progress)
{
    const int count = CountEntries(list);
    for (; list->started < count; ++list->started) {
        const InitListEntry& entry = list->entries[list->started];
        Progress(progress, list->started, count, entry.name);
        bool ok = true;
        if (entry.restore != nullptr) {
            // As for a start-up: what the entry reported fatal (damaged data, most often) fails it,
            // whatever it answered; the load goes no further on it.
            const uint32_t fatalBefore = dbFatalReportCount();
            const uint32_t excusedBefore = sExcused;
            if (sRestoringHook != nullptr)
                sRestoringHook(data, entry.name);
            bool restored = false;
            const bool unrefused = RunUnrefused([&entry, data] { return entry.restore(data); }, restored);
            const uint32_t excused = sExcused - excusedBefore;
            ok = restored && unrefused && dbFatalReportCount() - fatalBefore == excused;
            // The members waiting for their post-restore are completed only when the entry read
            // soundly: a failed read may have freed some of them already (what it made and could
            // not read is dropped), and the load ends here anyway.
            if (ok && sRestoredHook != nullptr) {
                sRestoredHook(data);
                ok = dbFatalReportCount() - fatalBefore == excused;
            }
        } else if (entry.startup != nullptr) {
            ok = StartedSoundly(entry.startup);
        }
        if (!ok) {
            SetEntryError(entry.name);
            initShutdownSystems(list);
            return sErrorText;
        }
    }
    return nullptr;
}
