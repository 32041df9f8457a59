// The reactive fleet and the resource group manager. Stand-ins of their game start-up entries,
// which report their calls; the players issue completes them.
#pragma once

class ReactiveFleet {
public:
    static bool initialise();
    static bool shutdown();
};

// The "ResGroupMan" entry.
bool rgmStartup();
bool rgmShutdown();
