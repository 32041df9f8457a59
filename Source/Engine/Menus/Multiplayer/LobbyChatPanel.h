// What the lobby screens (the games list and the title room) do with their chat panel, in one
// place: the same elements of their screen files, the same thirteen format ids, and the lobby's
// chat events handed on. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"

class LuaConfig;

namespace UI {

class ChatUI;
class InterfaceElement;
class NewUIScreen;

namespace LobbyChatPanel {

// The keys of the thirteen chat formats in a screen section, in the panel's order.
extern const char* const kFormatKeys[13];

// Reads the formats of the current section (0 for a missing key) into the panel.
void ReadFormats(ChatUI& chat, LuaConfig& config);
// Hands the panel the screen's chat elements; the send button and the input's accept call `send`.
void HandOver(ChatUI& chat, NewUIScreen& screen, void (*send)(InterfaceElement*));
void Activate(ChatUI& chat, bool active);
void SetVisible(ChatUI& chat, bool visible);
void ClearInput(ChatUI& chat);
// Sends the typed line to the lobby's chat (lobby 0).
void Send(ChatUI& chat);
void PlayerConnect(ChatUI& chat, const wchar_t* name, bool quiet);
void PlayerDisconnect(ChatUI& chat, const wchar_t* name);
void PlayerChanged(ChatUI& chat, const wchar_t* name);
void Receive(ChatUI& chat, LobbyChatType type, const wchar_t* from, const wchar_t* text);
// A line shown as it is (no sender).
void AddLine(ChatUI& chat, const std::wstring& line);
// The lines shown, in order.
std::vector<std::wstring> SavedLines(const ChatUI& chat);

}  // namespace LobbyChatPanel
}  // namespace UI
