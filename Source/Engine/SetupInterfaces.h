// A step of the application's system set-up: core input's region callback goes to the interface's
// region tree, and the debug layer gets the named-interface registry.
#pragma once

bool setupInterfaces();
