// Inside class LayMinesCommand (LayMinesCommand.h), public: this edition's answers to the command
// base's questions and its record; the other edition overlays this file.
    bool canBeInterrupted(CommandType, Command*) override { return true; }
    CommandType getCommandType() const override { return COMMAND_LayMines; }
    bool canJoinStrikeGroup() const override { return false; }
    void resetCommand() override {}
    const char* getName() const override { return "COMMAND_LayMines"; }

    // "LayMinesCommand": the state, the points, the mines laid, the wait; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "LayMinesCommand"; }
