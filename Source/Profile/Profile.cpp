#include "Source/Profile/Profile.h"

std::list<Profile::FunctionInfo*> Profile::FunctionInfo::s_functions;
