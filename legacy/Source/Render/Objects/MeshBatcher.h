// The mesh batcher: gathers the meshes drawn with one shader and draws them together through the
// renderer table it is attached to. Game thread only.
#pragma once

struct rndTable;

// stand-in: qv_gamerender_prevel
// As far as the game renderer's start-up and shut-down reach it: the table it draws through.
class MeshBatcher {
public:
    static bool startup();
    static bool shutdown();
    // Binds the batcher to the renderer table; false without a batcher or a table.
    static bool AttachGL(rndTable* table);
    // The table attached, null when none.
    static rndTable* table();
};
