// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sound_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "sound/audio_output.h"
#include "sound/output_meter.h"

namespace vinkora::testing {

namespace {

// Builds MIDI and WAV files as byte vectors, and gathers what SDL's disk driver plays as frames
// that tests can measure. The device writes into a FIFO; a relay thread copies that to a plain
// file, pads the file with zeros while the device is closed, and notes which bytes came from which
// opening. Once the device has closed, DiskAudio::capture() pairs those notes with the mixer's own
// openings and moves each one's frames to their counted place. The thread shares its state with
// the test through atomics and one mutex, and ends before the SoundCard that owns it.
void bigEndian(Bytes& out, std::uint32_t value, int bytes)
{
    // 500 in two bytes takes shifts 8 and 0: 0x01, 0xF4.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void littleEndian(Bytes& out, std::uint32_t value, int bytes)
{
    // 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// MIDI's variable-length number: seven bits a byte, the highest group first, the top bit set on
// all but the last byte. 400 splits into 0x10 and 3, and is written as 83 10.
void variable(Bytes& out, std::uint32_t value)
{
    // The lowest group goes in before the loop, so that zero still yields one byte.
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7)
        groups.push_back(static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.rbegin(), groups.rend());
}

}  // namespace

// Times must not be negative, and a note must end after it starts: with equal times its note-off
// would sort before its note-on.
Bytes midiTune(const std::vector<Note>& notes)
{
    // Events by time; at the same time note-offs first.
    std::multimap<std::pair<int, int>, Bytes> events;
    for (const Note& note : notes) {
        // MIDI data bytes have seven bits, so key and velocity must lie in 0 to 127; a velocity of
        // 0 would mean note-off.
        const auto key = static_cast<std::uint8_t>(note.key);
        events.emplace(std::pair(note.startMs, 1), Bytes{0x90, key, static_cast<std::uint8_t>(note.velocity)});
        // The 0 sorts before the 1 of a note-on at the same time, so a key struck again at once is
        // not cut by the end of its previous note.
        events.emplace(std::pair(note.endMs, 0), Bytes{0x80, key, 0});
    }
    Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 500000 us a quarter
                   0x00, 0xC0, 16};                           // drawbar organ
    int now = 0;
    for (const auto& [at, event] : events) {
        // MIDI stores the time since the previous event, not since the start: testTune() gives 0,
        // 400, 0, 400, 0, 400.
        variable(track, static_cast<std::uint32_t>(at.first - now));
        track.insert(track.end(), event.begin(), event.end());
        now = at.first;
    }
    // End of track with a delta of 0, so no silence follows the last note-off.
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

    Bytes file = {'M', 'T', 'h', 'd'};
    bigEndian(file, 6, 4);
    bigEndian(file, 0, 2);    // format 0
    bigEndian(file, 1, 2);    // one track
    bigEndian(file, 500, 2);  // ticks a quarter: one a millisecond at 120 beats a minute
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The length precedes the events, which is why the track is built in a buffer of its own
    // first.
    bigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

Bytes testTune()
{
    return midiTune({{0, 400, 72, 127}, {400, 800, 60, 64}, {800, kTestTuneMs, 67, 127}});
}

// The sizes are 32-bit, so 36 bytes plus all the samples must fit in 32 bits.
Bytes pcmWave(const WaveFormat& format, std::uint32_t frames, std::int16_t level)
{
    const std::uint32_t sampleBytes = format.bits / 8;
    const std::uint32_t frameBytes = sampleBytes * format.channels;
    const std::uint32_t dataSize = frames * frameBytes;
    Bytes file = {'R', 'I', 'F', 'F'};
    // RIFF counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // chunk's header make 36.
    littleEndian(file, 36 + dataSize, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    littleEndian(file, 16, 4);
    littleEndian(file, 1, 2);  // PCM
    littleEndian(file, format.channels, 2);
    littleEndian(file, format.rate, 4);
    littleEndian(file, format.rate * frameBytes, 4);  // bytes a second
    littleEndian(file, frameBytes, 2);
    littleEndian(file, format.bits, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    littleEndian(file, dataSize, 4);
    // 8-bit samples are unsigned, 128 the silence.
    const auto sample =
        format.bits == 8 ? static_cast<std::uint16_t>(128 + level / 256) : static_cast<std::uint16_t>(level);
    // Each channel of each frame gets the same value. In 8 bits a level of 16384 becomes 128 + 64
    // = 192, and -32768 becomes 0.
    for (std::uint32_t i = 0; i < frames * format.channels; ++i)
        littleEndian(file, sample, static_cast<int>(sampleBytes));
    return file;
}

Bytes steadyWave(std::int16_t level, int ms)
{
    return pcmWave({44100, 16, 2}, static_cast<std::uint32_t>(framesOf(ms)), level);
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened ends here too, since its stream is already in a failed
    // state.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it runs at least once, even with a limit of
    // zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name)
{
    // Copied before setenv, which may invalidate the pointer. A variable that was unset leaves
    // old_ empty, unlike one set to an empty string.
    if (const char* old = std::getenv(name))
        old_ = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

// The current list is copied in the initializer, before the body overwrites it. Nested instances
// must end in reverse order to bring the first list back.
Soundfonts::Soundfonts(std::vector<std::string> paths) : saved_(soundfontCandidates())
{
    soundfontCandidates() = std::move(paths);
}

Soundfonts::~Soundfonts()
{
    soundfontCandidates() = saved_;
}

Capture::Capture(const std::string& file, std::optional<std::int64_t> bytes)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg() the file's size; a file that cannot be opened counts as 0
    // bytes and gives an empty capture.
    const std::streamoff size =
        std::min<std::streamoff>(in ? static_cast<std::streamoff>(in.tellg()) : 0, bytes.value_or(INT64_MAX));
    samples_.resize(static_cast<std::size_t>(size / 2));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(samples_.data()), static_cast<std::streamsize>(samples_.size() * 2));
    // Keeps only whole samples that were really read, should the read come up short.
    samples_.resize(static_cast<std::size_t>(in.gcount() / 2));
}

// The range is clamped to the capture, and an empty one gives 0; mean() and spread() do the same.
int Capture::peak(std::int64_t from, std::int64_t to) const
{
    int peak = 0;
    for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < std::min(to, frames()); ++frame)
        for (int channel = 0; channel < 2; ++channel)
            peak = std::max(peak, std::abs(int{samples_[static_cast<std::size_t>(2 * frame + channel)]}));
    return peak;
}

double Capture::mean(std::int64_t from, std::int64_t to) const
{
    double sum = 0;
    std::int64_t count = 0;
    // Counts samples, not frames, hence 2 a frame: a single frame of 100 and 300 has the mean 200.
    for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < std::min(to, frames()); ++frame, count += 2)
        sum += samples_[static_cast<std::size_t>(2 * frame)] + samples_[static_cast<std::size_t>(2 * frame + 1)];
    return count ? sum / static_cast<double>(count) : 0.0;
}

// Standard deviation of both channels together. Taking the mean off first removes a steady offset:
// samples 90 and 110 give 10, as would 1090 and 1110.
double Capture::spread(std::int64_t from, std::int64_t to) const
{
    const double centre = mean(from, to);
    double sum = 0;
    std::int64_t count = 0;
    for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < std::min(to, frames()); ++frame)
        for (int channel = 0; channel < 2; ++channel, ++count)
            sum += std::pow(samples_[static_cast<std::size_t>(2 * frame + channel)] - centre, 2);
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Both channels must be below kSilence. The index is not checked, so callers keep it within [0,
// frames()).
bool Capture::silent(std::int64_t frame) const
{
    return std::abs(int{samples_[static_cast<std::size_t>(2 * frame)]}) < kSilence &&
           std::abs(int{samples_[static_cast<std::size_t>(2 * frame + 1)]}) < kSilence;
}

std::optional<std::int64_t> Capture::firstSound(std::int64_t from) const
{
    for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < frames(); ++frame)
        if (!silent(frame))
            return frame;
    return std::nullopt;
}

std::optional<std::int64_t> Capture::firstSilence(std::int64_t from, std::int64_t length) const
{
    std::int64_t run = 0;
    for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < frames(); ++frame) {
        run = silent(frame) ? run + 1 : 0;
        // The run is complete at its last frame, so its start is counted back: with a length of 3
        // and silence at 5, 6 and 7 it matches at 7 and returns 5.
        if (run == length)
            return frame - length + 1;
    }
    return std::nullopt;
}

std::int64_t Capture::soundEnd() const
{
    // Looks at the frame before the index, so the result is an exclusive end.
    for (std::int64_t frame = frames(); frame > 0; --frame)
        if (!silent(frame - 1))
            return frame;
    return 0;
}

std::vector<std::pair<std::int64_t, std::int64_t>> Capture::silences(std::int64_t length) const
{
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    const std::optional<std::int64_t> start = firstSound(0);
    if (!start)
        return runs;
    // -1 means that no run is open.
    std::int64_t begin = -1;
    const std::int64_t end = soundEnd();
    // Both the first and the last frame of this range sound, so each run that opens is also closed
    // inside the loop.
    for (std::int64_t frame = *start; frame < end; ++frame) {
        const bool quiet = silent(frame);
        if (quiet && begin < 0)
            begin = frame;
        if (!quiet && begin >= 0) {
            if (frame - begin >= length)
                runs.emplace_back(begin, frame);
            begin = -1;
        }
    }
    return runs;
}

SoundCard::SoundCard(std::string fifo, std::string file) : fifo_(std::move(fifo)), file_(std::move(file))
{
    // The FIFO must exist before the thread starts, as relay() gives up when it cannot open it.
    // mkfifo also fails if the path is already taken.
    if (::mkfifo(fifo_.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the FIFO " + fifo_);
    thread_ = std::thread([this] { relay(); });
}

SoundCard::~SoundCard()
{
    // relay() polls for 2 ms at a time, so it soon sees this; the join must come before the
    // members it uses go away.
    stop_ = true;
    thread_.join();
}

// Returns at once if nothing was ever written, and gives up after two seconds.
void SoundCard::drain() const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (written_ && !closed_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SoundCard::relay()
{
    using Clock = std::chrono::steady_clock;
    const int out = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (out < 0)
        return;
    std::int64_t written = 0;
    // write() may take only part of the data, so this repeats until all is out or an error comes.
    // Only bytes that reached the file are counted.
    const auto put = [out, &written](const char* bytes, std::size_t size) {
        while (size > 0) {
            const ssize_t done = ::write(out, bytes, size);
            if (done <= 0)
                return;
            bytes += done;
            size -= static_cast<std::size_t>(done);
            written += done;
        }
    };
    std::vector<char> buffer(1 << 16);
    while (!stop_) {
        // Opened without waiting for a writer; no writer yet reads as no data.
        const int in = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        if (in < 0)
            return;
        // The FIFO is opened again right after a writer closes, so this stands for the moment of
        // closing.
        const Clock::time_point closedAt = Clock::now();
        std::int64_t padded = 0;
        bool connected = false;
        while (!stop_) {
            pollfd wait{in, POLLIN, 0};
            if (::poll(&wait, 1, 2) > 0) {
                const ssize_t got = ::read(in, buffer.data(), buffer.size());
                if (got > 0) {
                    {
                        // The first data after an opening starts a new connection at the current
                        // file offset, so this must come before put() moves `written` on.
                        const std::lock_guard lock(connectionsLock_);
                        if (!connected)
                            connections_.push_back({written, 0});
                        connections_.back().bytes += got;
                    }
                    connected = true;
                    closed_ = false;
                    written_ = true;
                    put(buffer.data(), static_cast<std::size_t>(got));
                    continue;
                }
                if (got == 0 && connected)
                    break;  // the device closed
            }
            // No padding before the first data, so the file begins with what the device wrote.
            if (!connected && written_) {
                // Asleep: silence, at the device's rate, since it closed.
                const auto slept = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - closedAt);
                // Reckoned from the whole pause less what is already padded, so rounding does not
                // add up: after 10 ms 441 frames are due, and with 88 padded 353 remain.
                const std::int64_t due = slept.count() * 44100 / 1'000'000 - padded;
                if (due > 0) {
                    const std::vector<char> silence(static_cast<std::size_t>(due) * 4, 0);
                    put(silence.data(), silence.size());
                    padded += due;
                }
            }
        }
        ::close(in);
        if (connected) {
            // Set before closed_, so that whoever sees closed_ also finds this size.
            bytesAtClose_ = written;
            closed_ = true;
        }
    }
    ::close(out);
}

// The members come first: by now the card is relaying and the environment names its FIFO. If this
// throws, they are undone again.
DiskAudio::DiskAudio()
{
    if (audioDeviceOpen())
        throw std::logic_error("a capture begun while a device is open");
    countMixedFramesAnew();
}

std::vector<SoundCard::Connection> SoundCard::connections() const
{
    // The copy lets the caller read on while the relay thread adds more.
    const std::lock_guard lock(connectionsLock_);
    return connections_;
}

Capture DiskAudio::capture() const
{
    if (audioDeviceOpen())
        return Capture(file_);
    // The device may have closed before the relay copied its last bytes, so this wait must precede
    // reading the connections.
    card_.drain();
    const std::vector<SoundCard::Connection> connections = card_.connections();
    const std::vector<DeviceOpening> openings = deviceOpenings();
    // Openings and connections are paired by index. An opening that wrote nothing leaves no
    // connection, and then the file is returned unplaced, up to the last close.
    if (connections.empty() || connections.size() != openings.size())
        return Capture(file_, card_.bytesAtClose());
    // Each opening's stream begins with what SDL wrote before the mixing
    // began, which no count holds: the mixed frames are its last ones.
    const Capture written(file_);
    std::vector<std::int16_t> placed(static_cast<std::size_t>(2 * openings.back().closed), 0);
    for (std::size_t k = 0; k < openings.size(); ++k) {
        const std::int64_t mixed = openings[k].closed - openings[k].opened;
        // Four bytes a frame. With 20000 bytes from offset 0 and 4000 mixed frames, the end is
        // 5000 and frames 1000 to 4999 are taken.
        const std::int64_t end = (connections[k].start + connections[k].bytes) / 4;
        if (mixed < 0 || end - mixed < connections[k].start / 4 || end > written.frames())
            throw std::logic_error("the device wrote fewer frames than it mixed");
        // Counts samples, hence the factors of 2. Gaps between openings keep the zeros of
        // `placed`.
        std::copy_n(written.samples().begin() + 2 * (end - mixed), 2 * mixed, placed.begin() + 2 * openings[k].opened);
    }
    return Capture(std::move(placed));
}

}  // namespace vinkora::testing
