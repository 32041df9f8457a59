#include "Source/Engine/Network/NetworkEvents.h"

#include "Source/Engine/StandIn.h"

void GorvathRaiseEvent(const char* name, std::initializer_list<GorvathField> fields)
{
    // The explicit vector selects the other overload; passing the list on would call this function
    // again.
    GorvathRaiseEvent(name, std::vector<GorvathField>(fields));
}

// stand-in: none
void GorvathRecordEvent(const char* name, const std::vector<GorvathField>& fields)
{
    StandIn::record((std::string("GorvathRaiseEvent ") + name).c_str());
    for (const GorvathField& field : fields) {
        // Kinds other than Text and Double print the unsigned number: a Bool of 1 shows as "1".
        const std::string value = field.kind == GorvathField::Text     ? field.text
                                  : field.kind == GorvathField::Double ? std::to_string(field.real)
                                                                       : std::to_string(field.number);
        StandIn::record((std::string("  ") + field.key + "=" + value).c_str());
    }
}
