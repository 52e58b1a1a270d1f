// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A media player that records what it is sent. A tune played on it ends by
// itself after `length`, as a real one does.

#include <optional>
#include <string>
#include <vector>

#include "sound/media_control.h"
#include "sound/media_error.h"

namespace vinkora::testing {

class RecordingPlayer final : public MediaControl {
public:
    void setFileName(const std::string& name) override
    {
        sent.push_back("name " + name);
        fileName = name;
    }
    void open() override
    {
        sent.push_back("open");
        state_ = MediaMode::NotOpen;
        if (failure)
            throw *failure;
        if (failsToOpen)
            throw MediaError("Couldn't open " + fileName + ": No such file or directory");
        state_ = MediaMode::Stopped;
    }
    void play() override
    {
        sent.push_back("play");
        if (state_ == MediaMode::NotOpen)
            return;
        state_ = MediaMode::Playing;
        until_ = MediaClock::now() + length;
    }
    void stop() override
    {
        sent.push_back("stop");
        if (state_ == MediaMode::Playing)
            state_ = MediaMode::Stopped;
    }
    MediaMode mode() override
    {
        ++modeQueries;
        if (state_ == MediaMode::Playing && MediaClock::now() >= until_)
            state_ = MediaMode::Stopped;
        return state_;
    }
    std::optional<MediaClock::time_point> playsUntil() const override
    {
        return state_ == MediaMode::Playing ? std::optional(until_) : std::nullopt;
    }

    // Puts the player in a mode, as if it had got there itself.
    void be(MediaMode mode)
    {
        state_ = mode;
        until_ = MediaClock::now() + length;
    }

    std::vector<std::string> sent;  // every command but the mode query
    int modeQueries = 0;
    std::string fileName;
    bool failsToOpen = false;
    std::optional<MediaError> failure;  // thrown by every open while set
    MediaClock::duration length = std::chrono::hours(1);

private:
    MediaMode state_ = MediaMode::NotOpen;
    MediaClock::time_point until_{};
};

}  // namespace vinkora::testing
