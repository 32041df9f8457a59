#include "Source/Engine/Network/NetworkServices.h"

#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Engine/StandIn.h"

const float PingManagerUpdatePeriod = 0.5f;

namespace {
PingManager* gPingManager = nullptr;
}

PingManager* PingManager::Instance() { return gPingManager; }

bool PingManager::Startup()
{
    if (!StandIn::succeeds("PingManager::Startup"))
        return false;
    delete gPingManager;
    gPingManager = new PingManager;
    return true;
}

bool PingManager::Shutdown()
{
    StandIn::record("PingManager::Shutdown");
    delete gPingManager;
    gPingManager = nullptr;
    return true;
}

bool PingManager::SaveModule(SaveGameData*, SaveType) { return StandIn::succeeds("PingManager::SaveModule"); }

bool PingManager::RestoreModule(SaveGameData*) { return StandIn::succeeds("PingManager::RestoreModule"); }

bool PlayBalanceStats::Dump() { return StandIn::succeeds("PlayBalanceStats::Dump"); }

void GorvathRaiseEvent(const char* name, std::initializer_list<GorvathField> fields)
{
    GorvathRaiseEvent(name, std::vector<GorvathField>(fields));
}

// stand-in: none
void GorvathRaiseEvent(const char* name, const std::vector<GorvathField>& fields)
{
    if (name == nullptr)
        return;
    // Reported whether or not the client takes it, so that tests can follow what the game raises.
    StandIn::record((std::string("GorvathRaiseEvent ") + name).c_str());
    for (const GorvathField& field : fields) {
        const std::string value = field.kind == GorvathField::Text     ? field.text
                                  : field.kind == GorvathField::Double ? std::to_string(field.real)
                                                                       : std::to_string(field.number);
        StandIn::record((std::string("  ") + field.key + "=" + value).c_str());
    }
    PyrelInterface().RaiseEvent(name, fields);
}

uint64_t g_MPMatchStartTime = 0;
