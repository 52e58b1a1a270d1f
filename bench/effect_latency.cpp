// How soon an effect is in the device's stream, for bench/run.sh: from the
// effect's play() to its first sample written by SDL's disk driver, which
// writes into a FIFO read here; the driver writes each buffer as soon as it
// has mixed it.
//   effect_latency EFFECT.wav COUNT
// Prints "open MS" for effects played while the device is open (a pair, and
// 300 ms later the next), then "rest MS" for effects played after the
// device has slept.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "sound/audio_output.h"
#include "sound/media_error.h"
#include "sound/media_player.h"
#include "sound/output_meter.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time of the first sample that is not silence after `armed` was set,
// read from the FIFO.
class Listener {
public:
    explicit Listener(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { listen(); }) {}
    ~Listener()
    {
        stop_ = true;
        thread_.join();
    }
    void arm() { heard_ = false, armed_ = true; }
    bool heard() const { return heard_; }
    Clock::time_point at() const { return at_; }

private:
    void listen()
    {
        std::int16_t samples[4096];
        while (!stop_) {
            const int in = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
            bool connected = false;
            while (!stop_) {
                pollfd wait{in, POLLIN, 0};
                if (::poll(&wait, 1, 1) <= 0)
                    continue;
                const ssize_t got = ::read(in, samples, sizeof samples);
                if (got == 0 && connected)
                    break;
                connected = connected || got > 0;
                for (ssize_t i = 0; i < got / 2 && armed_; ++i)
                    if (std::abs(samples[i]) > 16) {  // the effects begin from silence, undithered
                        at_ = Clock::now();
                        armed_ = false;
                        heard_ = true;
                    }
            }
            ::close(in);
        }
    }
    std::string fifo_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> armed_{false};
    std::atomic<bool> heard_{false};
    Clock::time_point at_;
    std::thread thread_;
};

double playAndWait(vinkora::MediaPlayer& effect, Listener& listener)
{
    effect.open();
    listener.arm();
    const auto before = Clock::now();
    effect.play();
    while (!listener.heard())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return std::chrono::duration<double, std::milli>(listener.at() - before).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    char folder[] = "/tmp/vinkora-latency-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    const std::string fifo = std::string(folder) + "/audio.fifo";
    ::mkfifo(fifo.c_str(), 0600);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    const int count = std::atoi(argv[2]);
    int status = 0;
    {
        Listener listener(fifo);
        try {
            vinkora::MediaPlayer effect;
            effect.setFileName(argv[1]);
            for (int i = 0; i < count; ++i) {
                playAndWait(effect, listener);
                // At every phase of the device's buffer.
                std::this_thread::sleep_for(std::chrono::microseconds(300'000 + 2'300 * (i % 10)));
                std::printf("open %.3f\n", playAndWait(effect, listener));
                std::fflush(stdout);
                while (vinkora::audioDeviceOpen())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::this_thread::sleep_for(std::chrono::microseconds(200'000 + 2'300 * (i % 10)));
                std::printf("rest %.3f\n", playAndWait(effect, listener));
                std::fflush(stdout);
                while (vinkora::audioDeviceOpen())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } catch (const vinkora::MediaError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            status = 1;
        }
    }
    ::unlink(fifo.c_str());
    ::rmdir(folder);
    return status;
}
