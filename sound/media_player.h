// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vinkora {

class AudioOutput;

// The modes the game acts on. A player that is not open is neither playing
// nor stopped.
enum class MediaMode { NotOpen, Stopped, Playing };

using MediaClock = std::chrono::steady_clock;

// What the game asks of a media player; a recording fake stands in for it
// in tests. Only open() reports failures.
class MediaControl {
public:
    virtual ~MediaControl() = default;
    // Stores the name; a file already open stays open and playing.
    virtual void setFileName(const std::string& name) = 0;
    // Closes an open file, which silences it, then opens the named file,
    // stopped at its beginning. Throws MediaError and leaves the player
    // closed when that fails.
    virtual void open() = 0;
    // Starts the open file from its beginning and returns at once.
    virtual void play() = 0;
    // Stops playback and returns once it is silent.
    virtual void stop() = 0;
    virtual MediaMode mode() = 0;
    // Since the last play: the moment that playback reaches its end by
    // itself, known in advance; until then the mode stays playing unless
    // the player is stopped, closed or opened again. Empty before a play
    // and after a stop.
    virtual std::optional<MediaClock::time_point> playsUntil() const = 0;
};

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
