// The fatal alert that ends the program when a porting-layer service cannot start.
#pragma once

#include <string>

namespace VRK {

// Shows the alert whose title and message are the string resources key + "_err" and
// key + "_explain" (formatted with the arguments), then ends the process with code 0.
[[noreturn]] void ErrorDie(std::string key, ...);

}  // namespace VRK
