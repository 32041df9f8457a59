// Read inside the SoundEventHandler class: 88 named chatter events, the last slot spare.
// (No include guard: the class body reads it once.)
static constexpr int kChatterNames = 88;
static constexpr int kChatterSlots = 89;
