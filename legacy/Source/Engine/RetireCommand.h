// The legacy retire command: it sends the squadron to a carrier it can dock inside and waits
// inactive behind the dock command; the carrier's hold, finding it waiting when the squadron comes
// in, retires the squadron. Without such a carrier the order could not be issued (event 22) and
// the command ends. Saved with the game (no members of its own). Game thread only.
#pragma once

#include "Source/Engine/Command.h"

class RetireCommand : public Command {
public:
    RetireCommand(Squadron* squadron, CommandOrigin origin) : Command(LCOMMAND_Retire, squadron, origin) {}
    explicit RetireCommand(SaveGameData* data) : Command(LCOMMAND_Retire, data) {}
    const char* getName() const override { return "COMMAND_Retire"; }
    const char* saveToken() const override { return "RetireCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_Retire; }
    bool update(float dt) override;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};
