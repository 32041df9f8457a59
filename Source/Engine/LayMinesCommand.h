// The lay-mines command. So far its per-game module, the mine spheres: stand-in of its game
// start-up entry, which reports its calls.
#pragma once

// stand-in: qv_orders
class LayMinesCommand {
public:
    static bool initialiseSpheres();
    static bool shutdownSpheres();
};
