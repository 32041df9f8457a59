// The destination field: a text field in which a typed command prefix and the start of one of the
// pushed names completes the name, and whose accept chooses the destination the text names.
#include <algorithm>
#include <cwchar>
#include <string>

#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/DestinationTextInput.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

DestinationTextInput::DestinationTextInput(LuaConfig& config) : NewTextInput(config) { DefaultSettings(); }

// Connects the field's own handlers to the text input's signals. Handlers added from outside
// through the ConnectOn methods go to the separate m_dest signals, which fire at the end of these
// handlers and so see the finished result.
void DestinationTextInput::DefaultSettings()
{
    m_destinationIndex = -1;
    m_acceptSignal.Connect([](InterfaceElement* e) { static_cast<DestinationTextInput*>(e)->OnAccept(); });
    m_typeSignal.Connect([](InterfaceElement* e) { static_cast<DestinationTextInput*>(e)->OnType(); });
    m_keyPressSignal.Connect([](InterfaceElement* e) { static_cast<DestinationTextInput*>(e)->OnKeypress(); });
}

// The length of the completed part: the format filled with the name. (Counting the format less two
// placeholder characters is wrong once the format has been made fit for this C library's wide
// printf, whose string placeholder is "%ls".)
size_t DestinationTextInput::CompletedLength() const
{
    // Formatted anew from the present format and name, so it measures the completed part only
    // while both are as they were at completion. With the format "[%ls] " and the name "Bob" it
    // gives 6.
    return Completion(m_completionFormat, m_currentDestination).size();
}

// The completion format filled with a name, at most 350 characters: formatted whole, then cut.
std::wstring DestinationTextInput::Completion(const std::wstring& format, const std::wstring& name) const
{
    constexpr size_t kMaxCompletion = 350;
    const std::wstring whole = FormatChecked(format.c_str(), {name}, "locale", m_completionFormatKey.c_str());
    return whole.substr(0, kMaxCompletion);
}

void DestinationTextInput::OnType()
{
    const std::wstring& text = m_realText;
    const size_t prefix = m_commandPrefix.size();
    // At least one character must follow the prefix, and the cursor must stand at the end, so
    // editing in the middle of the text completes nothing.
    if (text.size() > prefix && text.compare(0, prefix, m_commandPrefix) == 0 && m_cursorPosition == text.size()) {
        const std::wstring typed = text.substr(prefix);
        int matches = 0;
        const std::wstring* last = nullptr;
        // Case is ignored, and a name completes only when it is the single match. With "Anna" and
        // "Andrew", typing "An" matches both and changes nothing, while "And" completes "Andrew".
        // A name pushed twice counts as two matches and is never completed.
        for (const std::wstring& name : m_names)
            if (name.size() >= typed.size() && wcsncasecmp(name.c_str(), typed.c_str(), typed.size()) == 0) {
                ++matches;
                last = &name;
            }
        if (matches == 1) {
            const std::wstring name = *last;
            SetText(Completion(m_completionFormat, name).c_str(), true);
            SetCursorPositionToEnd();
            // A non-empty m_currentDestination marks the text as beginning with a completion;
            // OnKeypress and OnAccept both branch on it.
            m_currentDestination = name;
        }
    }
    m_destTypeSignal.Fire(static_cast<InterfaceElement*>(this));
}

void DestinationTextInput::OnKeypress()
{
    // A cursor inside the completed part dissolves the completion into plain text that can be
    // edited. A cursor exactly at its end is already outside it and leaves it alone.
    if (!m_currentDestination.empty() && m_cursorPosition < CompletedLength()) {
        const long before = static_cast<long>(m_realText.size());
        wchar_t plainText[351] = {};
        FontSystem::makeNotFancy(plainText, 351, m_realText.c_str());
        const std::wstring plain = plainText;
        const long cursor = static_cast<long>(m_cursorPosition);
        SetText(plain.c_str(), true);
        // The cursor moves by the change in length: at 8, with the text going from 20 to 14
        // characters, it lands on 2. The signed arithmetic lets a negative result be raised to 0
        // instead of wrapping round.
        const long moved = cursor + (static_cast<long>(m_realText.size()) - before);
        SetCursorPosition(static_cast<unsigned int>(std::max(0L, moved)));
        m_currentDestination.clear();
    }
    m_destKeyPressSignal.Fire(static_cast<InterfaceElement*>(this));
}

void DestinationTextInput::OnAccept()
{
    // Dropping the previous choice first means that -1 remains when nothing fits.
    m_destinationIndex = -1;
    auto chooseLongest = [this](auto fits) {
        int best = -1;
        // The longest fitting name wins, so a name that begins with another one is preferred to
        // the shorter. Among equal lengths the first pushed is kept.
        for (size_t i = 0; i < m_names.size(); ++i)
            if (fits(m_names[i]) && (best < 0 || m_names[i].size() > m_names[static_cast<size_t>(best)].size()))
                best = static_cast<int>(i);
        return best;
    };
    if (!m_currentDestination.empty()) {
        const int chosen = chooseLongest([this](const std::wstring& n) { return wcscasecmp(n.c_str(), m_currentDestination.c_str()) == 0; });
        if (chosen >= 0) {
            m_destinationIndex = chosen;
            // The length has to be taken before m_currentDestination is cleared. It is capped at
            // the text's size because substr throws when it starts past the end.
            const size_t cut = std::min(CompletedLength(), m_realText.size());
            const std::wstring rest = m_realText.substr(cut);
            SetText(rest.c_str(), true);
        }
        m_currentDestination.clear();
    } else if (m_realText.compare(0, m_commandPrefix.size(), m_commandPrefix) == 0 && m_realText.size() >= m_commandPrefix.size()) {
        // Without a completion the name is read from the typed text. With prefix "/w ", separator
        // ": " and the name "Bob", "/w bob: hi" leaves "bob: hi" here; the name and separator take
        // 5 characters, and "hi" stays in the field.
        const std::wstring after = m_realText.substr(m_commandPrefix.size());
        const int chosen = chooseLongest([&](const std::wstring& n) {
            // The length test comes first so that the separator comparison never starts past the
            // end of the text.
            return after.size() >= n.size() + m_separator.size() && wcsncasecmp(after.c_str(), n.c_str(), n.size()) == 0 &&
                   after.compare(n.size(), m_separator.size(), m_separator) == 0;
        });
        if (chosen >= 0) {
            m_destinationIndex = chosen;
            const std::wstring rest = after.substr(m_names[static_cast<size_t>(chosen)].size() + m_separator.size());
            SetText(rest.c_str(), true);
        }
    }
    // Fires whether or not a name was chosen, once the index is settled and the addressing has
    // been cut from the text, so a handler can read both.
    m_destAcceptSignal.Fire(static_cast<InterfaceElement*>(this));
}

}  // namespace UI
