// A font file's FONT form and its NAME chunk, read alike by both editions; the ATTR and TYPE
// chunks and the choice of typefaces are each edition's BitmapFont.cpp.
#include <string>

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/BitmapFont.h"
#include "Source/Render/Objects/PMXRead.h"

int BitmapFont::handleFONT(IFF* iff, IFFChunk*, void* user1, void*)
{
    iff->addHandler(IFF_ID("NAME"), IFF_CHUNK, handleFONT_NAME, user1, nullptr, 0);
    iff->addHandler(IFF_ID("ATTR"), IFF_CHUNK, handleFONT_ATTR, user1, nullptr, 0);
    iff->addHandler(IFF_ID("TYPE"), IFF_FORM, handleFONT_TYPE, user1, nullptr, 0);
    iff->parse();
    return 0;
}

int BitmapFont::handleFONT_NAME(IFF*, IFFChunk* chunk, void*, void*)
{
    std::string name;
    return PMX::ReadString(chunk, name) ? 0 : 1;
}
