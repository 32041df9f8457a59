// The running animatic's state: its movie screen and file, the cinematic to follow, what it
// changed of the game and the callback of its end.
#include "Source/Engine/Menus/Animatic.h"

namespace UI {

MovieScreen* Animatic::m_pMovieScreen = nullptr;
std::string Animatic::m_filename;
unsigned int Animatic::m_nisHandle = Animatic::kNoCinematic;
bool Animatic::m_bpaused = false;
bool Animatic::m_bdisabledInput = false;
bool Animatic::m_restoreInterface = false;
bool Animatic::m_bCursorWasVisible = true;
Animatic::DoneCallback Animatic::m_onDoneCB = nullptr;

}  // namespace UI
