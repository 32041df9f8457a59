// The edition's frame operations of FXManager, read inside its class: here the worker thread's
// Display_Pre (culling, fades and the sorted render list) and ExposeBeams (the beams' lights),
// then the game thread's Display_Post (the deferred transforms and the drawing per sub-view).
// Not a header of its own: FXManager.h includes it within the class.
    void Display_Pre(int);
    int ExposeBeams(vector4* out, int max);
    void Display_Post();
