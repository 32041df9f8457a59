// A driver's standard output checked once it is written.
#include "tests/Support/Sim/DriverOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace SimKit {

int finishOutput(const char* driver, int status)
{
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return status;
    std::fprintf(stderr, "%s: the standard output could not be written whole: %s\n", driver, std::strerror(errno));
    return status != 0 ? status : 4;
}

}  // namespace SimKit
