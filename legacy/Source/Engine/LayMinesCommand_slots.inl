// Inside class LayMinesCommand (LayMinesCommand.h), public: the legacy command's name, kind and
// record ("LayMinesCommand": the state, the points, the mines laid, the wait; before the base's).
    const char* getName() const override { return "COMMAND_LayMines"; }
    const char* saveToken() const override { return "LayMinesCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_LayMines; }

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

public:
