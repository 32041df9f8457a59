// What the manager asks of a screen, kept beside each screen until the legacy screen keeps it: the
// active flag, one region over the screen's rectangle (y flipped into the region tree's fractions,
// every event bit), the settings, and the notices told to the observer.
#include "legacy/Source/UserInterface/ScreenCalls.h"

#include <map>

#include "Source/Engine/region.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

// One observer serves all screens; null means that nobody is told.
void (*ScreenCalls::ms_observer)(NewUIScreen* screen, const char* notice, bool on) = nullptr;

namespace {

constexpr uint32_t kScreenRegionFlags = 536870911;

// The root is kept only to be compared, not followed. The area belongs to the record: SetActive
// makes it, and SetActive or ForgetRoot deletes it.
struct Record {
    const InterfaceElement* root = nullptr;
    bool active = false;
    ::region* area = nullptr;
    ScreenCalls::Settings settings;
};

// Looked up by screen, never walked: the order of the map feeds nothing.
std::map<const NewUIScreen*, Record>& Records()
{
    // A map keeps references to its entries valid while others are added, so a Record& can be held
    // across calls that look up other screens.
    static std::map<const NewUIScreen*, Record> records;
    return records;
}

Record& RecordOf(const NewUIScreen& screen)
{
    // Even a mere query such as IsActive makes an entry, inactive and without a region.
    Record& record = Records()[&screen];
    // A change of root starts the record afresh, so the active flag and the settings go back to
    // their defaults.
    if (record.root != screen.Root()) {
        // A screen made where a destroyed one lived.
        record = Record{};
        record.root = screen.Root();
    }
    return record;
}

void Tell(NewUIScreen& screen, const char* notice, bool on)
{
    if (ScreenCalls::ms_observer != nullptr)
        ScreenCalls::ms_observer(&screen, notice, on);
}

void UpdateTree(InterfaceElement& element, const EventInfo& info)
{
    element.HandleEvent(EV_Update, info);
    // Copied after the element's own handler has run, so a child's handler may change the list
    // without upsetting the loop. The children copied must stay alive until the loop ends.
    const std::vector<InterfaceElement*> children = element.GetChildren();
    for (InterfaceElement* child : children)
        UpdateTree(*child, info);
}

}  // namespace

bool ScreenCalls::IsActive(const NewUIScreen& screen) { return RecordOf(screen).active; }

void ScreenCalls::SetActive(NewUIScreen& screen, bool active)
{
    Record& record = RecordOf(screen);
    // Asking for the present state makes no new region and sends no notice.
    if (record.active == active)
        return;
    record.active = active;
    if (record.area != nullptr) {
        regRegionDelete(record.area);
        record.area = nullptr;
    }
    if (active) {
        // The manager must exist before a screen is activated: its region becomes the parent.
        NewUIScreenManager* manager = NewUIScreenManager::i();
        const Vector_2i at = screen.GetPosition();
        const Size size = screen.GetSize();
        // The region tree wants the lower edge, counted upwards: a 400 x 300 screen at (200, 150)
        // gives 0.25, 1 - 450/600 = 0.25, 0.5 and 0.5. The rectangle is read only on activation.
        record.area = regChildAlloc(manager->GetRegion(), 0, at.x / 800.0f, 1.0f - (at.y + size.height) / 600.0f,
                                      size.width / 800.0f, size.height / 600.0f, 0, kScreenRegionFlags, false);
        regFunctionSet(record.area, &NewUIScreenManager::ScreenRegionProcess);
        regSiblingMoveToFront(record.area);
    }
    // Told last, so the observer already finds the new flag and region.
    Tell(screen, "SetActive", active);
}

void ScreenCalls::Update(NewUIScreen& screen, unsigned int ms)
{
    Tell(screen, "Update", true);
    if (InterfaceElement* root = screen.Root()) {
        EventInfo info;
        // One record with the elapsed milliseconds serves the whole tree, parents before children.
        info.elapsed = ms;
        UpdateTree(*root, info);
    }
}

void ScreenCalls::Draw(NewUIScreen& screen)
{
    Tell(screen, "Draw", true);
    if (InterfaceElement* root = screen.Root())
        root->Draw2(screen.GetPosition(), Rect_i{0, 0, 800, 600});
}

void ScreenCalls::OnFocus(NewUIScreen& screen, bool focus) { Tell(screen, "OnFocus", focus); }

void ScreenCalls::OnPostActivate(NewUIScreen& screen, bool active) { Tell(screen, "OnPostActivate", active); }

region* ScreenCalls::FirstRegion(const NewUIScreen& screen) { return RecordOf(screen).area; }

bool ScreenCalls::RegionsContainPoint(const NewUIScreen& screen, int32_t x, int32_t y)
{
    // An inactive screen has no region and so contains no point.
    if (RecordOf(screen).area == nullptr)
        return false;
    const Vector_2i at = screen.GetPosition();
    const Size size = screen.GetSize();
    // The right and bottom edges lie outside: x = 200 with width 400 covers 200 to 599.
    return x >= at.x && y >= at.y && x < at.x + size.width && y < at.y + size.height;
}

ScreenCalls::Settings& ScreenCalls::SettingsOf(const NewUIScreen& screen) { return RecordOf(screen).settings; }

// Searches by root, not by screen, so it needs only the root's address.
void ScreenCalls::ForgetRoot(const InterfaceElement* root)
{
    auto& records = Records();
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it->second.root == root) {
            if (it->second.area != nullptr)
                regRegionDelete(it->second.area);
            records.erase(it);
            // The erased iterator can't be advanced, so the search ends with the first match.
            return;
        }
}

}  // namespace UI
