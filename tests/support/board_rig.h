// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recording fakes for the rules core, and a rig that plays a board through
// them the way the window would: a disabled cell takes no click, a stopped
// timer delivers no tick.

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/card_board.h"
#include "board/deal.h"
#include "errors/error.h"

namespace vinkora::testing {

using Log = std::vector<std::string>;

// Whether the log holds this entry.
inline bool Logs(const Log& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

inline const std::string kBack(kCardBackFile);

// What the screen, timers and sounds see of LoseGame.
inline Log loseGameSteps()
{
    Log steps = {"clock off", "face paveiksliukai\\vinkora2.bmp"};
    for (int cell = 1; cell <= kCellCount; ++cell)
        steps.push_back("disable " + std::to_string(cell));
    steps.push_back("effect:loss");
    return steps;
}

// Names of steps that are to fail, e.g. "effect:match" or a picture file.
using Failures = std::set<std::string>;

inline void failIf(const Failures& failures, const std::string& key, const std::string& message)
{
    if (failures.count(key))
        throw Error(message);
}

class FakeScreen final : public BoardScreen {
public:
    FakeScreen(Log& log, const Failures& failures) : log_(log), failures_(failures) {}

    void loadCellPicture(int cell, const std::string& file) override
    {
        if (file.empty())
            throw Error("Unknown picture file extension (.)");
        failIf(failures_, file, "Cannot open file " + file);
        log_.push_back("cell " + std::to_string(cell) + " " + file);
        pictures[static_cast<std::size_t>(cell)] = file;
    }
    void setCellEnabled(int cell, bool on) override
    {
        log_.push_back((on ? "enable " : "disable ") + std::to_string(cell));
        enabled[static_cast<std::size_t>(cell)] = on;
    }
    void loadFacePicture(const std::string& file) override
    {
        failIf(failures_, file, "Cannot open file " + file);
        log_.push_back("face " + file);
        face = file;
    }
    void setScoreText(const std::string& text) override
    {
        log_.push_back("score '" + text + "'");
        scoreText = text;
    }
    void setClockText(const std::string& text) override
    {
        log_.push_back("clock '" + text + "'");
        clockText = text;
    }
    void coverBoard(bool on) override
    {
        log_.push_back(on ? "cover on" : "cover off");
        covered = on;
    }

    std::array<std::string, kCellCount + 1> pictures{};  // what each cell shows
    std::array<bool, kCellCount + 1> enabled{};
    std::string face = "embedded";
    std::string scoreText = "";
    std::string clockText = "      ";
    bool covered = false;

    // All it shows but the cover.
    struct Shown {
        std::array<std::string, kCellCount + 1> pictures;
        std::array<bool, kCellCount + 1> enabled;
        std::string face, scoreText, clockText;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const { return {pictures, enabled, face, scoreText, clockText}; }

private:
    Log& log_;
    const Failures& failures_;
};

class FakeTimer final : public Switchable {
public:
    FakeTimer(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    bool enabled() const override { return on_; }
    void setEnabled(bool on) override
    {
        log_.push_back(name_ + (on ? " on" : " off"));
        on_ = on;
    }

private:
    Log& log_;
    std::string name_;
    bool on_ = false;
};

// Plays back a fixed list of draws, then zeros; records what was asked.
class ScriptedRandom final : public RandomDraw {
public:
    int draw(int n) override
    {
        asked.push_back(n);
        return next < script.size() ? script[next++] : 0;
    }
    std::vector<int> script;
    std::size_t next = 0;
    std::vector<int> asked;
};

class FakeSounds final : public GameSounds {
public:
    FakeSounds(Log& log, const Failures& failures) : log_(log), failures_(failures) {}
    void startMusic() override { step("music:start"); }
    void keepMusicAlive() override { step("music:keep"); }
    void playEffect(Effect effect) override
    {
        static constexpr const char* names[] = {"effect:match", "effect:miss", "effect:win", "effect:loss"};
        step(names[static_cast<int>(effect)]);
    }

private:
    void step(const std::string& key)
    {
        failIf(failures_, key, "Media error: " + key);
        log_.push_back(key);
    }
    Log& log_;
    const Failures& failures_;
};

class FakeWin final : public WinActions {
public:
    FakeWin(Log& log, const Failures& failures) : log_(log), failures_(failures) {}
    void saveLastResult(std::int32_t score, std::int32_t seconds) override
    {
        failIf(failures_, "save", "File access denied");
        log_.push_back("save " + std::to_string(score) + " " + std::to_string(seconds));
    }
    void showBestFive() override { log_.push_back("best-five"); }

private:
    Log& log_;
    const Failures& failures_;
};

// The board's state and every fake but its sounds, for rigs that bring
// sounds of their own.
struct BoardFakes {
    BoardFakes() { state.CardBackFile = std::string(kCardBackFile); }

    Log log;
    Failures failures;
    GameState state;
    FakeScreen screen{log, failures};
    FakeTimer flipTimer{log, "flip"};
    FakeTimer clock{log, "clock"};
    ScriptedRandom random;  // all zeros unless scripted: cells 2k-1 and 2k hold picture k
    FakeWin win{log, failures};
};

struct Rig : BoardFakes {
    FakeSounds sounds{log, failures};
    CardBoard board{state, {screen, flipTimer, clock, random, sounds, win}};

    // A click as the window delivers it: only enabled cells take one.
    void click(int cell)
    {
        if (screen.enabled[static_cast<std::size_t>(cell)])
            board.RevealCell(cell);
    }
    void flipTick()
    {
        if (flipTimer.enabled())
            board.FlipBackTick();
    }
    void clockTick()
    {
        if (clock.enabled())
            board.ClockTick();
    }
    // With the default all-zero draws, cells 2k-1 and 2k hold picture k.
    void newGame()
    {
        board.StartNewGame();
        log.clear();
    }
    void missAndTurnBack(int first, int second)
    {
        click(first);
        click(second);
        flipTick();
        flipTick();
    }
    std::vector<std::string> logOf(const std::function<bool(const std::string&)>& keep) const
    {
        std::vector<std::string> out;
        for (const auto& entry : log)
            if (keep(entry))
                out.push_back(entry);
        return out;
    }
    int enabledCells() const
    {
        int count = 0;
        for (int cell = 1; cell <= kCellCount; ++cell)
            count += screen.enabled[static_cast<std::size_t>(cell)] ? 1 : 0;
        return count;
    }
};

}  // namespace vinkora::testing
