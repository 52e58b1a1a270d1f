#include "ui/window_sounds.h"

#include <QScopeGuard>

#include "ui/toolkit_timer.h"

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
    : music_(music), effects_(effects), switches_(std::move(switches)), musicTimer_(musicTimer)
{
}

void WindowSounds::startMusic()
{
    const auto plan = qScopeGuard([this] { planMusicTimer(); });
    music_.setFileName(kMusicFile);
    if (music_.mode() != MediaMode::Playing && switches_.music()) {
        music_.open();
        music_.play();
    }
}

void WindowSounds::keepMusicAlive()
{
    const auto plan = qScopeGuard([this] { planMusicTimer(); });
    if (!switches_.music())
        music_.stop();
    if (switches_.music() && music_.mode() == MediaMode::Stopped) {
        music_.open();
        music_.play();
    }
}

void WindowSounds::playEffect(Effect effect)
{
    if (!switches_.effects())
        return;
    effects_.setFileName(EffectFile(effect));
    effects_.open();
    effects_.play();
}

void WindowSounds::musicSwitched() { musicTimer_.wake(); }

// When will the next keep-alive do something? With the music off, when it
// stops a tune that plays; with the music on, when it reopens a tune that
// is over. A player that is not open waits for the next new game.
void WindowSounds::planMusicTimer()
{
    const MediaMode mode = music_.mode();
    if (mode == MediaMode::Playing) {
        const auto end = music_.playsUntil();
        if (switches_.music() && end)
            musicTimer_.sleepUntil(*end);
        else
            musicTimer_.wake();
    } else if (mode == MediaMode::Stopped && switches_.music()) {
        musicTimer_.wake();
    } else {
        musicTimer_.sleepUntilWoken();
    }
}

}  // namespace vinkora
