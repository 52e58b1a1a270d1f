// SPDX-License-Identifier: GPL-3.0-or-later
// A floor of bench/run.sh: the tune synthesized once by FluidSynth into the
// device's format and looped from memory by SDL2_mixer, and nothing else;
// the least a program can spend to keep a MIDI tune going.
//   bare_pcm_loop TUNE SOUNDFONT SECONDS
#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fluidsynth.h>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (fluid_synth_sfload(synth, argv[2], 1) == FLUID_FAILED)
        return 1;
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, argv[1]);
    fluid_player_play(player);
    std::vector<std::int16_t> pcm;
    constexpr std::ptrdiff_t kBlockSamples = 2048;  // 1024 stereo frames
    std::int16_t block[kBlockSamples];
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
           fluid_player_get_current_tick(player) < fluid_player_get_total_ticks(player)) {
        fluid_synth_write_s16(synth, 1024, block, 0, 2, block, 1, 2);
        pcm.insert(pcm.end(), block, block + kBlockSamples);
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * 2));
    Mix_PlayChannel(-1, chunk, -1);
    std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[3])));
    Mix_CloseAudio();
    return 0;
}
