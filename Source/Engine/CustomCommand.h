// The custom command: the order's side of a ship type's scripted ability. Its first update
// switches the lead ship's ability on (or off, when the order finds it on); it stays current while
// the ability is active. The target is only where the squadron is headed and what it does not
// avoid while switching on.
#pragma once

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class CustomCommandManager;

class CustomCommand : public Command {
public:
    enum State : int32_t { CUSTOMSTATE_Initial = 0, CUSTOMSTATE_Active = 1 };

    CustomCommand(Squadron* squadron, const EntID& target, CommandOrigin origin);
    explicit CustomCommand(SaveGameData* data);

    bool update(float dt) override;
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    // Latent when the type's command record says so.
    bool isLatentCommand() const override;
    // A repeated custom order at the same target reaches this command instead of replacing it.
    bool canLatentBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Custom; }
    const char* getName() const override { return "COMMAND_Custom"; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    void resetCommand() override;
    void cleanUpCommand() override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;
    void getDebugStrings(std::vector<DebugString>& out) const override;

    // "CustomCommand": the state and the target by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "CustomCommand"; }

    int32_t m_State = CUSTOMSTATE_Initial;
    EntID m_target;

private:
    CustomCommandManager* manager() const;
};
