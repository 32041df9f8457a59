// Read inside the SoundEventHandler class: this edition's 81 chatter events fill 81 slots, and a
// selection is spoken of by the hot-key group holding any of its members.
// (No include guard: the class body reads it once.)
static constexpr int kChatterNames = 81;
static constexpr int kChatterSlots = 81;
// The lowest hot-key group 1 to 20 of the main interface's selector holding any member of
// `selection`, else -1.
static int getGroupNumber(const Selection& selection);
