// The flight states of a missile or mine, both editions' (included inside class Missile): a
// missile that has hit is Finished; Missed waits for the miss results once a pass has set them off.
enum State : int32_t {
    MS_Launched = 0,
    MS_Launching = 1,
    MS_Homing = 2,
    MS_Straight = 3,
    MS_Stopped = 4,
    MS_Finished = 5,
    MS_Missed = 6,
};
