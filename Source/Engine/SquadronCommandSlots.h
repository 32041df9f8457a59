// Steps both editions' squadrons take with their command slots, given the slots themselves: the
// running command giving way to a new one, and what follows a command that finished.
#pragma once

class Command;
class Squadron;

namespace squadroncommands {

// The active command gives way to next: it cleans up, hears who follows it, and is deleted; the
// slot is empty afterwards.
void GiveWay(Command*& active, Command* next);

// The running command's update answered false. Still active, it goes: the pending command takes
// its place (and the parked one goes too), else a new idle command is offered, else the parked
// command comes back. Parked, it is dropped. A command no longer in either slot has replaced
// itself and is left alone.
void FollowFinished(Squadron& squadron, Command*& active, Command*& inactive, Command*& frustrated, Command* running);

}  // namespace squadroncommands
