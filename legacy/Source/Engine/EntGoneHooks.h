// Who must hear of an object leaving the simulation: this edition's selections are not told, so
// the holders of lists the tick reads register here (from their own floors) and take the object
// off them when the universe makes it a zombie, before it is deleted. Hooks run in the order they
// were added. Game thread only.
#pragma once

class Ent;

namespace EntGoneHooks {

using Hook = void (*)(Ent* gone);
// Adds a hook (once; a second add of the same one is ignored).
void add(Hook hook);
void notify(Ent* gone);

}  // namespace EntGoneHooks
