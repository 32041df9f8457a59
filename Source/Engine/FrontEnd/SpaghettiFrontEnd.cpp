#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"

#include "Source/Engine/Cursor.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool SpaghettiFrontEnd::g_skipIntroMovie = false;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapAppScreens;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapGameScreens;
UI::UIScreenMap SpaghettiFrontEnd::ms_mapTransScreens;

void SpaghettiFrontEnd::StartupFrontend(FrontEnd::FEStartupCode code)
{
    StandIn::record("SpaghettiFrontEnd::StartupFrontend", static_cast<uint32_t>(code));
}

void SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FEShutdownCode code)
{
    StandIn::record("SpaghettiFrontEnd::ShutdownFrontend", static_cast<uint32_t>(code));
}

void SpaghettiFrontEnd::ShowLoadingScreen(const char* image, const wchar_t* title1, const wchar_t* title2)
{
    StandIn::record("SpaghettiFrontEnd::ShowLoadingScreen", (image != nullptr ? 1u : 0u) |
                                                                (title1 != nullptr ? 2u : 0u) |
                                                                (title2 != nullptr ? 4u : 0u));
}

void SpaghettiFrontEnd::LoadScreenMaps()
{
    StandIn::record("SpaghettiFrontEnd::LoadScreenMaps");
    LuaConfig config("");
    if (!config.LoadFile("DATA:\\UI\\NewUI\\UISettings.lua"))
        return;
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->LoadScreenMapFromSection(config, ms_mapAppScreens, "FrontEndScreens");
    screens->LoadScreenMapFromSection(config, ms_mapGameScreens, "GameScreens");
    screens->LoadScreenMapFromSection(config, ms_mapTransScreens, "TransientScreens");
}

void SpaghettiFrontEnd::ShowDemoScreen()
{
    StandIn::record("SpaghettiFrontEnd::ShowDemoScreen");
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (!screens->IsCreated() || !FilePath::FileExists("data:ui\\newui\\DemoScreen.lua"))
        return;
    if (screens->FindScreen("DemoScreen", false) == nullptr)
        screens->LoadScreen("data:ui\\newui\\DemoScreen.lua", "DemoScreen", "UIScreen", true);
    // The screen's own script (run as it shows) asks the yes/no question through the interface
    // library, which shows loaded dialogs only.
    if (FilePath::FileExists("data:ui\\newui\\YesNoDialog.lua"))
        MenuSupport::LoadYesNoDialog();
    screens->Flush();
    ShowDemoQueues(screens->FindScreen("DemoScreen", false));
    screens->ActivateScreen("DemoScreen", UI::ST_Add);
}

// Two production queues copied from the demo screen's queue frame, linked so that opening one
// closes the other: ships to build in the first, research in the second (rows of no jobs: the
// front end has no game to queue them in).
void SpaghettiFrontEnd::ShowDemoQueues(UI::NewUIScreen* demo)
{
    auto* frame = demo != nullptr ? dynamic_cast<UI::NewFrame*>(demo->FindNamedElement("m_tplQueue")) : nullptr;
    if (frame == nullptr || frame->GetParent() == nullptr || demo->FindNamedElement("m_queueBuild") != nullptr)
        return;
    auto* build = new UI::CollapsableQueue(frame->GetParent(), "m_queueBuild", *frame);
    auto* research = new UI::CollapsableQueue(frame->GetParent(), "m_queueResearch", *frame);
    build->m_linkedQueue = research;
    research->m_linkedQueue = build;
    UI::QueueListBoxItem::ms_fstringText = L"%ls";
    struct Entry {
        UI::CollapsableQueue* queue;
        UI::QueueListBoxItemType type;
        const wchar_t* name;
    } entries[] = {
        {build, UI::QLBIT_Build, L"Frigate"},
        {build, UI::QLBIT_Build, L"Destroyer"},
        {build, UI::QLBIT_Build, L"Carrier"},
        {research, UI::QLBIT_Research, L"Hull armour"},
    };
    for (const Entry& e : entries) {
        auto* model = dynamic_cast<UI::ListBoxItem*>(e.queue->EntryTemplate());
        if (model == nullptr)
            continue;
        auto* row = new UI::QueueListBoxItem(model, e.type);
        row->SetShipNameText(e.name);
        e.queue->InsertQueueListBoxItem(row);
    }
    // The research queue follows the ships' queue as that grows and shrinks.
    build->m_resizeSignal.Connect([](UI::InterfaceElement* e) {
        auto* queue = static_cast<UI::CollapsableQueue*>(e);
        if (queue->m_linkedQueue == nullptr)
            return;
        const Vector_2i at = queue->CalcPosPixels();
        queue->m_linkedQueue->SetPosPixels(Vector_2i{at.x, at.y + queue->CalcSizePixels().y + 4});
    });
    build->Expand(true);
}

void SpaghettiFrontEnd::ApplyProfileCursorSkin()
{
    if (g_pCursor != nullptr)
        g_pCursor->setSkinActive(-1, "Default");
}

void LoadingScreenRenderer::HideScreen() { StandIn::record("LoadingScreenRenderer::HideScreen"); }

bool SpaghettiFrontEnd::StartupInGameFrontend()
{
    if (!StandIn::succeeds("SpaghettiFrontEnd::StartupInGameFrontend"))
        return false;
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens->IsCreated()) {
        screens->LoadScreenMap(ms_mapGameScreens);
        screens->ActivateScreenMap(ms_mapGameScreens);
    }
    return true;
}

bool SpaghettiFrontEnd::ShutdownInGameFrontend()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens->IsCreated()) {
        screens->PopAll();
        screens->UnloadScreenMap(ms_mapGameScreens);
        screens->Flush();
    }
    return StandIn::succeeds("SpaghettiFrontEnd::ShutdownInGameFrontend");
}

void SpaghettiFrontEnd::UnloadTransitionScreens() { StandIn::record("SpaghettiFrontEnd::UnloadTransitionScreens"); }

void LoadingScreenRenderer::UpdateCallback(int index, int, const wchar_t*)
{
    StandIn::record("LoadingScreenRenderer::UpdateCallback", static_cast<uint32_t>(index));
}
