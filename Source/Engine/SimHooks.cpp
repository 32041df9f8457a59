/*
 * Holds the one View and one Session that callers share, each built on first use.
 */
#include "Source/Engine/SimHooks.h"

namespace SimHooks {

View& view()
{
    static View hooks;
    return hooks;
}

Session& session()
{
    static Session hooks;
    return hooks;
}

}  // namespace SimHooks
