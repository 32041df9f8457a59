// The program entry's first step in both editions: reads "notrap" from the process's command line
// and, unless a debugger is attached, installs the filter that ends the process with code 1 on an
// unhandled exception (PlatWinMain.cpp).
#pragma once

namespace Plat {

void InstallExceptionFilter();

}  // namespace Plat
