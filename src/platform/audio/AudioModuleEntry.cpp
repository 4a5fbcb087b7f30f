// The one symbol each sound module shows the program (see AudioModules.h).
#ifdef QUIRLO_EFFECTS_MODULE
#include "platform/audio/EffectPlayer.h"
extern "C" __attribute__((visibility("default"))) void *quirlo_make_effects()
{
    return static_cast<quirlo::Effects *>(new quirlo::EffectPlayer);
}
#else
#include "platform/audio/FluidMusicPlayer.h"
extern "C" __attribute__((visibility("default"))) void *quirlo_make_music()
{
    return static_cast<quirlo::MusicPlayer *>(new quirlo::FluidMusicPlayer);
}
#endif
