// The alliance state's one instance, made on first use and released at the end of a game; both
// editions' alliance code stands on it.
#include "Source/Engine/Alliance.h"

Alliance* Alliance::s_instance = nullptr;

Alliance* Alliance::instance()
{
    if (s_instance == nullptr)
        s_instance = new Alliance;
    return s_instance;
}

void Alliance::release()
{
    delete s_instance;
    s_instance = nullptr;
}
