// The front end's and the game's sound settings of the sound configuration script
// ("Data:soundscripts\SoundConfig.lua"): the music tuning, the sensors and camera factors, speech
// ducking, the front end's tracks (SoundManInit_tracks.cpp), ambient sound, music and the speech
// queue.
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Loads the script and writes its values straight into the shared state m. A script that fails to
// load is reported and leaves m as it was. Order counts: the tuning records are read before
// EnableMusic runs, because it takes its fade time from them.
void SoundManager::InitVars(const char* path)
{
    LuaConfig config(path);
    if (!config.LoadFile(path)) {
        dbFatalfAux("File %s not found", path);
        return;
    }
    if (config.DoesExist("MusicTuning")) {
        config.PushTable("MusicTuning");
        LuaConfig::Iterator it;
        int record = 0;
        // An entry's position, not its name, picks its record: the third table fills tuning[2],
        // which battle music uses. The walk ends at the first entry that is not a table, and a
        // fifth table is passed over because the records run from 0 to 3.
        while (config.NextEntry(it) && it.type == LuaConfig::LT_Table) {
            if (record < 4) {
                config.PushTable(it.name.c_str());
                MusicTuning& t = m->tuning[record];
                config.GetFloat("volMax", t.volMax);
                config.GetFloat("volMin", t.volMin);
                config.GetFloat("volMinActive", t.volMinActive);
                config.GetFloat("distanceMax", t.distanceMax);
                config.GetFloat("distanceMin", t.distanceMin);
                config.GetFloat("fadeTime", t.fadeTime);
                config.PopTable();
            }
            ++record;
        }
        config.PopTable();
    }
    // Gets the result of a getter that has already run, so it only reports the missing key.
    auto need = [&](bool found, const char* key) {
        if (!found)
            dbFatalfAux("Variable %s not found in %s", key, path);
    };
    need(config.GetFloat("SensorsVolFactor", m->sensorsVolFactor), "SensorsVolFactor");
    need(config.GetFloat("CameraMaxVelocity", m->cameraMaxVelocity), "CameraMaxVelocity");
    need(config.GetFloat("SpeechVolDuckingLevel", m->duckingLevel), "SpeechVolDuckingLevel");
    InitFrontEndTracks(config);
    need(config.GetFloat("FEmusicVol", m->frontEndMusicFactor), "FEmusicVol");
    bool flag = true;
    const bool ambientFound = config.GetBool("EnableAmbient", flag);
    need(ambientFound, "EnableAmbient");
    // The switch is left alone when the key is missing, so the initial value of flag is never
    // applied as a setting.
    if (ambientFound)
        EnableAmbientSound(flag);
    flag = true;
    const bool musicFound = config.GetBool("EnableMusic", flag);
    need(musicFound, "EnableMusic");
    if (musicFound)
        EnableMusic(flag);
    need(config.GetInt("MaxAmbients", m->maxAmbients), "MaxAmbients");
    need(config.GetFloat("SpeechQueueTimeout", m->speechQueueTimeout), "SpeechQueueTimeout");
    need(config.GetInt("SpeechQueueInterruptPriority", m->speechInterruptPriority), "SpeechQueueInterruptPriority");
}
