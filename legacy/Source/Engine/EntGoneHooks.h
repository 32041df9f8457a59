// Who must hear of an object leaving the simulation beyond the watched selections holding it
// (which it leaves itself): the holders of lists the tick reads that must do more than drop it, or
// that are no selections, register here (from their own floors) and let go of it when the universe
// makes it a zombie, before it is deleted. Hooks run in the order they were added. Game thread
// only.
#pragma once

class Ent;

namespace EntGoneHooks {

using Hook = void (*)(Ent* gone);
// Adds a hook (once; a second add of the same one is ignored).
void add(Hook hook);
void notify(Ent* gone);

}  // namespace EntGoneHooks
