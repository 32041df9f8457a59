-- Interface texts code looks up by name: { name, string } where string is a text, a "$" followed
-- by a localised string's number, or that number.
StringTable =
{
	{ name = "yes", string = "Yes" },
	{ name = "no", string = "No" },
	{ name = "ok", string = "OK" },
	{ name = "cancel", string = "Cancel" },
	{ name = "quitQuestion", string = "Leave the game?" },
	-- The in-game questions of the menus' script library and the exit key.
	{ name = "ExitMsg", string = "Are you sure you want to leave the game?" },
	{ name = "RestartMsg", string = "Restart this mission? Progress since it began is lost." },
	{ name = "RetireMsg", string = "Retire from this game? It counts as a defeat." },
	-- The profile screens' and the mission select screen's messages and questions.
	{ name = "BadProfileName", string = "Type a name for the profile." },
	{ name = "ProfileAlreadyExists", string = "A profile of that name exists already." },
	{ name = "NoProfileSelected", string = "Choose a profile first." },
	{ name = "ProfileDelete", string = "Delete this profile? Its progress is lost." },
	{ name = "ResetCampaign", string = "Start this campaign again from its first mission?" },
	-- The game setup screen's slots and the player setup screen's chat name.
	{ name = "SlotHuman", string = "Human" },
	{ name = "SlotCPU", string = "CPU" },
	{ name = "SlotOpen", string = "Open" },
	{ name = "SlotClosed", string = "Closed" },
	{ name = "CPUEasy", string = "Easy" },
	{ name = "CPUStandard", string = "Standard" },
	{ name = "CPUHard", string = "Hard" },
	{ name = "CPUExpert", string = "Expert" },
	{ name = "InvalidChatName", string = "Type a chat name." },
	{ name = "ChatNameWarning", string = "Other players may not see every character of this chat name. Keep it?" },
	-- The options screen's questions.
	{ name = "RezChange", string = "The new resolution takes effect when the game starts again. Restart now?" },
	{ name = "RestoreDefaultOptions", string = "Restore every option to its default?" },
	-- The controls list's key buttons, messages and questions: a format's two texts are a key
	-- combination and a command's name (both the key's name for a key that cannot be bound).
	{ name = "EnterKey", string = "Press a key..." },
	{ name = "KeyUnassiged", string = "(none)" },
	{ name = "KeyUnavailable", string = "%s cannot be used (%s)." },
	{ name = "KeyTaken", string = "%s is used by %s. Take it over?" },
	{ name = "KeyUpSequence", string = "%s fires when its keys go up: give it one key." },
	{ name = "ResetKey", string = "Clear this command's keys?" },
	{ name = "RestoreControlDefaults", string = "Put every key back to its default?" },
	-- The save and load dialog's questions and messages.
	{ name = "LoadVerify", string = "Load this game? The game being played is lost." },
	{ name = "SaveVerify", string = "A saved game of that name exists. Save over it?" },
	{ name = "DeleteVerify", string = "Delete this file?" },
	{ name = "DeleteErrorGeneral", string = "The file could not be deleted." },
	{ name = "LoadErrorFilename", string = "There is no saved game of that name." },
	{ name = "SaveErrorFilename", string = "That name cannot be used: type one without \\ / : * ? \" < > |." },
	{ name = "SaveErrorGeneral", string = "The game could not be saved." },
	{ name = "RecErrorSize", string = "The recorded game is damaged: its length is wrong." },
	{ name = "RecErrorVersion", string = "The recorded game is of another version." },
	{ name = "RecErrorFilename", string = "There is no recorded game of that name." },
	{ name = "RecErrorNoSize", string = "The recorded game was never finished." },
	-- The create-game dialog's and the connection's messages.
	{ name = "ConfirmPasswordError", string = "The two passwords differ: type the same password twice." },
	{ name = "ModNotFound", string = "Your game data differ from the host's: the game cannot be joined." },
	-- The update screen's question.
	{ name = "ApplyUpdate", string = "Install the update now? The game restarts." },
}
