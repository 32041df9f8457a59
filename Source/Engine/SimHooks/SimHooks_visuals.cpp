// The objects' visuals' table.
#include "Source/Engine/SimHooks/Visuals.h"

namespace SimHooks {

Visuals& visuals()
{
    static Visuals hooks;
    return hooks;
}

}  // namespace SimHooks
