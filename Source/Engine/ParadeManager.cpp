#include "Source/Engine/ParadeManager.h"

#include <map>
#include <memory>

#include "Source/Engine/StandIn.h"

const ParadeStaticData* ParadeManager::getStaticParadeData(const std::string& name)
{
    StandIn::record("ParadeManager::getStaticParadeData");
    static std::map<std::string, std::unique_ptr<ParadeStaticData>> layouts;
    std::unique_ptr<ParadeStaticData>& layout = layouts[name];
    if (!layout)
        layout.reset(new ParadeStaticData{name});
    return layout.get();
}
