/*
 * Defines the storage behind the profiler's function list and log file.
 */
#include "Source/Profile/Profile.h"

#include "Source/Util/LogFile.h"

std::list<Profile::FunctionInfo*> Profile::FunctionInfo::s_functions;
LogFile Profile::logfile;
