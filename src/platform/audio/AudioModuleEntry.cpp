// The one symbol each sound module shows the program (see AudioModules.h).
#ifdef QUIRLO_EFFECTS_MODULE
#include "platform/audio/EffectPlayer.h"
extern "C" __attribute__((visibility("default"))) void *quirlo_make_effects()
{
    return static_cast<quirlo::Effects *>(new quirlo::EffectPlayer);
}
#else
#include "platform/audio/FluidMusicPlayer.h"

#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) void *quirlo_make_music()
{
    // This module is unloaded while the music is off, and with it what only
    // FluidSynth uses. Two of those must stay: libinstpatch registers GObject
    // types, which a reloaded copy would wait for forever, and libgomp's idle
    // workers would wake in unmapped code.
    for (const char *keep : {"libinstpatch-1.0.so.2", "libgomp.so.1"})
        dlopen(keep, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return static_cast<quirlo::MusicPlayer *>(new quirlo::FluidMusicPlayer);
}
#endif
