// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sound/media_control.h"

namespace vinkora {

// A media player whose workings come from the sound module, a library beside
// the program that it loads at the first open: SDL, its mixer and FluidSynth
// with everything they link then cost the start-up nothing. Until its first
// open, and after one that found no module, it is not open.
//
// A module that cannot be loaded is a failure of the machine's sound, told
// in the system's own words, as a missing device is: the game plays on
// without sound.
class LoadedMediaPlayer final : public MediaControl {
public:
    LoadedMediaPlayer() = default;
    ~LoadedMediaPlayer() override;
    LoadedMediaPlayer(const LoadedMediaPlayer&) = delete;
    LoadedMediaPlayer& operator=(const LoadedMediaPlayer&) = delete;

    void setFileName(const std::string& name) override;
    void open() override;
    void play() override;
    void stop() override;
    MediaMode mode() override;
    std::optional<MediaClock::time_point> playsUntil() const override;

    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
    std::unique_ptr<MediaControl> player_;
};

// Players made by `maker` from now on instead of the module's, for tests that
// link the players into their own program; an empty one goes back to the
// module. Players made before keep what they have.
using MediaPlayerMaker = std::function<std::unique_ptr<MediaControl>()>;
void MakeMediaPlayersWith(MediaPlayerMaker maker);

// The module's file name, and the function in it that makes a player.
inline constexpr const char* kSoundModuleFile = "vinkora-sound.so";
inline constexpr const char* kSoundModuleEntry = "vinkora_new_media_player";

}  // namespace vinkora
