// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/loaded_media_player.h"

#include <cerrno>
#include <dlfcn.h>
#include <limits.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "sound/media_error.h"

namespace vinkora {

namespace {

using NewMediaPlayer = MediaControl* (*)();

MediaPlayerMaker& standIn()
{
    static MediaPlayerMaker maker;
    return maker;
}

// The folder the running program lies in, whatever folder the player runs
// it from or which link names it: the module is found from there, in the
// build's game folder as in an installed tree under any prefix.
std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        throw machineError("Couldn't find the program's folder: " + std::generic_category().message(errno));
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

// Loaded once; a module that failed is looked for again at the next try,
// which a switch turned off and on asks for. It is never unloaded: the
// players it made, and SDL's threads, run its code to the end. Only the
// players' thread loads it, so dlerror's text is its own.
NewMediaPlayer moduleEntry()
{
    static NewMediaPlayer entry = nullptr;
    if (entry)
        return entry;
    const std::string module = programFolder() + "/" + kSoundModuleFile;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw machineError(::dlerror());  // NOLINT(concurrency-mt-unsafe)
    void* symbol = ::dlsym(handle, kSoundModuleEntry);
    if (!symbol)
        throw machineError(::dlerror());  // NOLINT(concurrency-mt-unsafe)
    entry = reinterpret_cast<NewMediaPlayer>(symbol);
    return entry;
}

std::unique_ptr<MediaControl> newPlayer()
{
    if (standIn())
        return standIn()();
    return std::unique_ptr<MediaControl>(moduleEntry()());
}

}  // namespace

void MakeMediaPlayersWith(MediaPlayerMaker maker)
{
    standIn() = std::move(maker);
}

LoadedMediaPlayer::~LoadedMediaPlayer() = default;

void LoadedMediaPlayer::setFileName(const std::string& name)
{
    fileName_ = name;
    if (player_)
        player_->setFileName(name);
}

void LoadedMediaPlayer::open()
{
    if (!player_) {
        player_ = newPlayer();
        player_->setFileName(fileName_);
    }
    player_->open();
}

void LoadedMediaPlayer::play()
{
    if (player_)
        player_->play();
}

void LoadedMediaPlayer::stop()
{
    if (player_)
        player_->stop();
}

MediaMode LoadedMediaPlayer::mode()
{
    return player_ ? player_->mode() : MediaMode::NotOpen;
}

std::optional<MediaClock::time_point> LoadedMediaPlayer::playsUntil() const
{
    return player_ ? player_->playsUntil() : std::nullopt;
}

}  // namespace vinkora
