// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/window_sounds.h"

#include <QScopeGuard>
#include <utility>

#include "sound/media_error.h"
#include "ui/toolkit/toolkit_timer.h"

namespace vinkora {

const char* EffectFile(Effect effect)
{
    switch (effect) {
    case Effect::Match: return "plius.wav";
    case Effect::Miss: return "minus.wav";
    case Effect::Win: return "laimejimas.wav";
    case Effect::Loss: return "pralosimas.wav";
    }
    return "";
}

WindowSounds::WindowSounds(MediaControl& music, MediaControl& effects, Switches switches, ToolkitTimer& musicTimer)
    : music_{music}, effects_{effects}, switches_(std::move(switches)), musicTimer_(musicTimer)
{}

void WindowSounds::openAndPlay(Channel& channel)
{
    const bool retry = std::exchange(channel.retry, false);
    try {
        channel.player.open();
    } catch (const MediaError& error) {
        if (error.fault() == MediaFault::Machine) {
            channel.held = true;
            // Told once; the other player may well have told it already.
            if (!machineFaultsReported_.insert(error.what()).second && !retry)
                return;
        }
        throw;
    }
    channel.player.play();
}

void WindowSounds::startMusic()
{
    if (holding_) {
        startNoted_ = true;
        return;
    }
    const auto plan = qScopeGuard([this] { planMusicTimer(); });
    music_.player.setFileName(kMusicFile);
    if (music_.player.mode() != MediaMode::Playing && switches_.music() && !music_.held)
        openAndPlay(music_);
}

void WindowSounds::keepMusicAlive()
{
    const auto plan = qScopeGuard([this] { planMusicTimer(); });
    if (holding_)
        return;
    if (!switches_.music())
        music_.player.stop();
    if (!switches_.music() || music_.held)
        return;
    const MediaMode mode = music_.player.mode();
    // A tune that is over starts again; one that the machine kept from
    // opening, once its switch has been turned.
    if (mode == MediaMode::Stopped || (mode == MediaMode::NotOpen && music_.retry))
        openAndPlay(music_);
}

void WindowSounds::playEffect(Effect effect)
{
    if (!switches_.effects())
        return;
    effects_.player.setFileName(EffectFile(effect));
    if (!effects_.held)
        openAndPlay(effects_);
}

void WindowSounds::switched(Channel& channel)
{
    if (std::exchange(channel.held, false))
        channel.retry = true;
}

void WindowSounds::musicSwitched()
{
    switched(music_);
    musicTimer_.wake();
}

void WindowSounds::effectsSwitched()
{
    switched(effects_);
}

void WindowSounds::holdMusicStart()
{
    holding_ = true;
}

void WindowSounds::releaseMusicStart()
{
    holding_ = false;
    if (std::exchange(startNoted_, false))
        startMusic();
    else
        planMusicTimer();
}

// When will the next keep-alive do something? With the music off, when it
// stops a tune that plays; with the music on, when it reopens a tune that
// is over, or tries one that the machine held back. A player that is not
// open otherwise waits for the next new game, and a held music start for
// its release.
void WindowSounds::planMusicTimer()
{
    if (holding_) {
        musicTimer_.sleepUntilWoken();
        return;
    }
    const MediaMode mode = music_.player.mode();
    if (mode == MediaMode::Playing) {
        const auto end = music_.player.playsUntil();
        if (switches_.music() && end)
            musicTimer_.sleepUntil(*end);
        else
            musicTimer_.wake();
    } else if (switches_.music() && (mode == MediaMode::Stopped || music_.retry)) {
        musicTimer_.wake();
    } else {
        musicTimer_.sleepUntilWoken();
    }
}

}  // namespace vinkora
