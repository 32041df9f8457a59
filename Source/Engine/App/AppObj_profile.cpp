// The application object's one member that asks the player profiles, which both editions share. A
// unit of its own: the programs that link the profiles without the application object must not
// take the object with them for the profiles' text routines.
#include "Source/Engine/App/AppObj.h"

#include "Source/Engine/App/PlayerProfileMan.h"

void AppObj::MakeSureProfileExists()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (profiles->GetCurrentProfile() != nullptr)
        return;
    if (profiles->ProfileGetCount() == 0)
        profiles->ProfileCreate(L"CmdLineFE");
    if (profiles->ProfileGetCount() > 0)
        profiles->SetCurrentProfile(profiles->ProfileGetAt(0));
}
