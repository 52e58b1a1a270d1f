// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sound/media_control.h"

namespace vinkora {

class AudioOutput;

// A hidden media player. The file name's extension chooses how it plays:
// ".mid" as MIDI music, ".wav" as wave sound. Opening reads the whole file
// and checks it, so a damaged file is refused there and never plays.
class MediaPlayer final : public MediaControl {
public:
    MediaPlayer();
    ~MediaPlayer() override;  // closes the file: its sound ends
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    void setFileName(const std::string& name) override;
    void open() override;
    void play() override;
    void stop() override;
    MediaMode mode() override;
    std::optional<MediaClock::time_point> playsUntil() const override;

    const std::string& fileName() const { return fileName_; }

    class Media;  // what an open player plays

private:
    void openNew();
    void close();

    std::string fileName_;
    std::shared_ptr<AudioOutput> output_;  // held from the first open on
    std::unique_ptr<Media> media_;
    std::optional<MediaClock::time_point> startedAt_;
};

}  // namespace vinkora
