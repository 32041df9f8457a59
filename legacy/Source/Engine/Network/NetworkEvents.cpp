#include "Source/Engine/Network/NetworkEvents.h"

#include "Source/Engine/StandIn.h"

void GorvathRaiseEvent(const char* name, std::initializer_list<GorvathField> fields)
{
    GorvathRaiseEvent(name, std::vector<GorvathField>(fields));
}

// The legacy program has no online service: an event is recorded (so that tests follow what the
// game raises) and goes nowhere.
// stand-in: none
void GorvathRaiseEvent(const char* name, const std::vector<GorvathField>& fields)
{
    if (name == nullptr)
        return;
    StandIn::record((std::string("GorvathRaiseEvent ") + name).c_str());
    for (const GorvathField& field : fields) {
        const std::string value = field.kind == GorvathField::Text     ? field.text
                                  : field.kind == GorvathField::Double ? std::to_string(field.real)
                                                                       : std::to_string(field.number);
        StandIn::record((std::string("  ") + field.key + "=" + value).c_str());
    }
}

uint64_t g_MPMatchStartTime = 0;
