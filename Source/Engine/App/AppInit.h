// The application start-up list: everything that lives for the whole run.
#pragma once

namespace AppInit {

// Null, or the text of the failed start-up (the started entries are shut down again).
const char* Startup();
const char* Shutdown();

}  // namespace AppInit
