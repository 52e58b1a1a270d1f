// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "sound/audio_output.h"
#include "sound/media_error.h"
#include "sound/media_player.h"
#include "sound/output_meter.h"
#include "sound/synthesizer.h"
#include "support/sound_fixture.h"

namespace vinkora::testing {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;
using Clock = MediaClock;

void sleepFor(Clock::duration span)
{
    std::this_thread::sleep_for(span);
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Plays and checks that the player foresees its end `length` after the
// play; returns when the play began.
Clock::time_point playFor(MediaPlayer& player, Clock::duration length)
{
    const auto start = Clock::now();
    player.play();
    const auto started = Clock::now();
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    EXPECT_GE(player.playsUntil().value_or(start), start + length);
    EXPECT_LE(player.playsUntil().value_or(started), started + length);
    return start;
}

// One buffer of the device: the output runs this far ahead of the players.
constexpr std::int64_t kBuffer = kOutputFrames;

class Player : public ::testing::Test {
protected:
    std::string file(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = files.path(name);
        writeFile(path, bytes);
        return path;
    }
    void open(MediaPlayer& player, const std::string& path)
    {
        player.setFileName(path);
        player.open();
    }

    DiskAudio audio;  // before the players: the device closes after them
    TempFolder files;
    const std::string tune = file("tune.mid", testTune());
};

TEST_F(Player, TheTuneSoundsFromItsStartAndEndsAtItsLastEvent)
{
    std::int64_t playFrame = 0;
    std::int64_t endFrame = 0;
    double endedAfter = 0;
    {
        MediaPlayer player;
        open(player, tune);
        EXPECT_EQ(player.mode(), MediaMode::Stopped) << "just opened";
        EXPECT_FALSE(player.playsUntil());
        const auto start = playFor(player, std::chrono::milliseconds(kTestTuneMs));
        playFrame = mixedFrames();

        ASSERT_TRUE(waitUntil([&] { return player.mode() != MediaMode::Playing; }));
        endedAfter = millisecondsBetween(start, Clock::now());
        endFrame = mixedFrames();
        EXPECT_EQ(player.mode(), MediaMode::Stopped);
        sleepFor(2400ms);  // past the next pass that nobody asked for
    }
    // The device may start the tune a buffer late and runs a little fast.
    EXPECT_GE(endedAfter, kTestTuneMs - 30);
    EXPECT_LE(endedAfter, kTestTuneMs + 250) << "FluidSynth's own end comes seconds later";

    const Capture out = audio.capture();
    const auto start = out.firstSound(0);
    ASSERT_TRUE(start) << "nothing heard";
    EXPECT_LE(*start, playFrame + kBuffer) << "the tune starts at once";
    const double loud = out.levelAt(*start + framesOf(200));
    const double soft = out.levelAt(*start + framesOf(600));
    EXPECT_GT(loud, 3 * soft) << "a loud note, then a soft one";
    EXPECT_GT(soft, 20.0) << "the soft note is heard too";
    EXPECT_GT(out.levelAt(*start + framesOf(kTestTuneMs - 50)), 3 * soft) << "the last note sounds to its end";
    // The next pass follows in the same frame, ready for the reopening;
    // never asked for, it fades out two seconds on.
    const std::int64_t next = *start + framesOf(kTestTuneMs);
    EXPECT_NEAR(out.levelAt(next + framesOf(100)), loud, 0.2 * loud) << "the loud first note again";
    const auto silence = out.firstSilence(next, framesOf(100));
    ASSERT_TRUE(silence);
    EXPECT_GE(*silence, next + AudioOutput::kNextPassFrames - AudioOutput::kFadeFrames);
    EXPECT_LE(*silence, endFrame + AudioOutput::kNextPassFrames + AudioOutput::kFadeFrames + kBuffer);
}

TEST_F(Player, TheNextPassFollowsAtOnceAndReopensQuickly)
{
    std::vector<double> reopens;
    {
        MediaPlayer player;
        open(player, tune);
        player.play();
        // The loop as the game runs it: a mode query each tick of 10 ms and
        // a reopen when the pass is over.
        for (int pass = 1; pass < 4;) {
            sleepFor(10ms);
            if (player.mode() != MediaMode::Stopped)
                continue;
            const auto before = Clock::now();
            player.open();
            reopens.push_back(millisecondsBetween(before, Clock::now()));
            player.play();
            ++pass;
        }
        const std::int64_t lastPass = mixedFrames();
        ASSERT_TRUE(waitUntil([&] { return mixedFrames() >= lastPass + framesOf(300); }));
    }
    std::sort(reopens.begin(), reopens.end());
    // Reading the soundfont again takes tens of milliseconds; a busy machine
    // may add a few to the reopen itself (bench/sound_idle.sh measures it).
    EXPECT_LT(reopens[1], 20.0) << "the median reopen: only the tune is read again";

    // Three passes and 300 ms of the fourth, with no silence of 2 ms or
    // more anywhere: each pass follows the one before in the same frame.
    const Capture out = audio.capture();
    const auto start = *out.firstSound(0);
    for (const auto& [from, to] : out.silences(framesOf(2)))
        ADD_FAILURE() << "a gap of " << msOf(to - from) << " ms at " << msOf(from - start) << " ms";
    EXPECT_GE(msOf(out.soundEnd() - start), 3 * kTestTuneMs + 250) << "every pass played whole";
}

TEST_F(Player, StopSilencesAtOnceAndPlayStartsFromTheBeginning)
{
    std::int64_t stoppedAt = 0;
    std::int64_t playedAt = 0;
    {
        MediaPlayer player;
        open(player, tune);
        player.play();
        sleepFor(600ms);  // in the soft note
        player.stop();
        stoppedAt = mixedFrames();
        EXPECT_EQ(player.mode(), MediaMode::Stopped);
        EXPECT_FALSE(player.playsUntil());
        player.stop();  // again: nothing happens
        sleepFor(200ms);
        player.play();
        playedAt = mixedFrames();
        EXPECT_EQ(player.mode(), MediaMode::Playing);
        sleepFor(300ms);
    }
    const Capture out = audio.capture();
    const auto start = *out.firstSound(0);
    const auto silence = out.firstSilence(start, framesOf(100));
    ASSERT_TRUE(silence);
    // The stop fades the tune out over the next frames mixed; seen under a
    // loaded machine up to a buffer later than counted here.
    EXPECT_LE(*silence, stoppedAt + kBuffer + AudioOutput::kFadeFrames);
    const auto again = out.firstSound(*silence);
    ASSERT_TRUE(again);
    EXPECT_LE(*again, playedAt + kBuffer);
    EXPECT_NEAR(out.levelAt(*again + framesOf(100)), out.levelAt(start + framesOf(100)),
                0.2 * out.levelAt(start + framesOf(100)))
        << "the loud first note again, not the soft one where it stopped";
}

TEST_F(Player, AnEffectSoundsOverTheMusicAndEndsByItself)
{
    const std::string effect = file("effect.wav", steadyWave(6000, 300));
    std::int64_t effectAt = 0;
    {
        MediaPlayer music;
        MediaPlayer effects;
        open(music, tune);
        music.play();
        sleepFor(100ms);
        open(effects, effect);
        EXPECT_EQ(effects.mode(), MediaMode::Stopped);
        const auto start = playFor(effects, 300ms);
        effectAt = mixedFrames();
        ASSERT_TRUE(waitUntil([&] { return effects.mode() == MediaMode::Stopped; }));
        EXPECT_NEAR(millisecondsBetween(start, Clock::now()), 300.0, 60.0);
        EXPECT_EQ(music.mode(), MediaMode::Playing) << "the effect leaves the music alone";
    }
    const Capture out = audio.capture();
    const std::int64_t middle = effectAt + kBuffer + framesOf(100);
    EXPECT_NEAR(out.mean(middle, middle + framesOf(100)), 6000.0, 300.0) << "the effect is heard";
    EXPECT_GT(out.spread(middle, middle + framesOf(100)), 50.0) << "and the music with it";
    EXPECT_NEAR(out.mean(effectAt - framesOf(60), effectAt - framesOf(10)), 0.0, 300.0) << "not before";
}

TEST_F(Player, OpeningANewEffectCutsOffTheOneSounding)
{
    const std::string plus = file("plius.wav", steadyWave(5000, 500));
    const std::string minus = file("minus.wav", steadyWave(-5000, 500));
    std::int64_t secondAt = 0;
    {
        MediaPlayer effects;
        open(effects, plus);
        effects.play();
        sleepFor(150ms);
        open(effects, minus);
        EXPECT_EQ(effects.mode(), MediaMode::Stopped) << "the first one is gone";
        effects.play();
        secondAt = mixedFrames();
        sleepFor(300ms);
    }
    const Capture out = audio.capture();
    const std::int64_t during = secondAt + kBuffer + framesOf(50);
    EXPECT_NEAR(out.mean(during, during + framesOf(100)), -5000.0, 100.0) << "the second alone";
    EXPECT_NEAR(out.mean(secondAt - framesOf(100), secondAt - framesOf(40)), 5000.0, 100.0);
}

// The game has no SDL event loop: a signal must end it as it would end any
// program.
TEST_F(Player, TheDeviceLeavesTheSignalsThatEndTheGameAlone)
{
    MediaPlayer player;
    open(player, tune);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << strsignal(signal);
    }
}

// The threads of this process by id, with their names.
std::map<std::string, std::string> threadNames()
{
    std::map<std::string, std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::getline(comm, names[task.path().filename().string()]);
    }
    return names;
}

// FluidSynth would read the soundfont with a team of threads as wide as the
// machine, spinning at first and then kept for the whole run: only SDL's own
// audio thread and ours, the tune's rendering and the device's closing, may
// come with the music.
TEST_F(Player, TheMusicBringsNoThreadsButTheDevices)
{
    const auto before = threadNames();
    MediaPlayer player;
    open(player, tune);
    player.play();
    for (const auto& [id, name] : threadNames()) {
        if (!before.contains(id)) {
            EXPECT_THAT(name, ::testing::AnyOf(::testing::StartsWith("SDL"), ::testing::StartsWith("vinkora")))
                << "thread " << id;
        }
    }
}

TEST_F(Player, APlayerThatIsNotOpenIsNeitherPlayingNorStopped)
{
    MediaPlayer player;
    EXPECT_EQ(player.mode(), MediaMode::NotOpen);
    player.stop();
    player.play();
    player.setFileName(tune);  // a name alone opens nothing
    EXPECT_EQ(player.mode(), MediaMode::NotOpen);
    EXPECT_FALSE(player.playsUntil());
    EXPECT_FALSE(audioDeviceOpen());
}

// Odd files, each refused at open with what is wrong, leaving the player
// closed: a tune that played before is silent.
struct OddFile {
    const char* label;
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* message;  // after the path
};

std::ostream& operator<<(std::ostream& out, const OddFile& odd)
{
    return out << odd.label;
}

void write(const std::string& path, const Bytes& bytes)
{
    writeFile(path, bytes);
}

const std::vector<OddFile> kOddFiles = {
    {"MissingTune", "gone.mid", [](const std::string&) {}, ": No such file or directory"},
    {"MissingWave", "gone.wav", [](const std::string&) {}, ": No such file or directory"},
    {"EmptyTune", "empty.mid", [](const std::string& p) { write(p, {}); }, ": not a MIDI tune (no MThd header)"},
    {"TextAsTune", "text.mid",
     [](const std::string& p) {
         write(p, {'n', 'o', 't', 'e', 's', '\n'});
     },
     ": not a MIDI tune (no MThd header)"},
    {"TuneCutShort", "short.mid",
     [](const std::string& p) {
         Bytes tune = testTune();
         tune.resize(tune.size() / 2);
         write(p, tune);
     },
     ": MIDI tune cut short"},
    {"EmptyWave", "empty.wav", [](const std::string& p) { write(p, {}); }, ": not a wave sound (no RIFF WAVE header)"},
    {"TuneAsWave", "tune.wav", [](const std::string& p) { write(p, testTune()); },
     ": not a wave sound (no RIFF WAVE header)"},
    {"WaveCutShort", "short.wav",
     [](const std::string& p) {
         Bytes wave = steadyWave(1000, 100);
         wave.resize(30);
         write(p, wave);
     },
     ": "},
    // 31 kB at 10 Hz, whose conversion to the device's rate would take 2 GB.
    {"LowRateWave", "plius.wav",
     [](const std::string& p) {
         write(p, pcmWave({10, 8, 1}, 31000, 1000));
     },
     ": the wave sound is too long at 10 Hz to convert (over 128 MB)"},
    // Refused by their size alone: nothing of them is read.
    {"HugeTune", "huge.mid",
     [](const std::string& p) { std::filesystem::resize_file((write(p, testTune()), p), 50 << 20); },
     ": too large for a sound file (over 4 MB)"},
    {"HugeWave", "huge.wav",
     [](const std::string& p) { std::filesystem::resize_file((write(p, steadyWave(1, 10)), p), 50 << 20); },
     ": too large for a sound file (over 32 MB)"},
    {"TuneOfTooManyTracks", "tracks.mid",
     [](const std::string& p) {
         Bytes tune = testTune();
         tune[10] = 0;
         tune[11] = 128;  // declared, and the tracks are not there: the count alone is refused
         write(p, tune);
     },
     ": MIDI tune of 128 tracks, more than the synthesizer can play (127)"},
    {"Folder", "folder.mid", [](const std::string& p) { std::filesystem::create_directory(p); },
     ": not a regular file"},
    {"Fifo", "fifo.wav", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, ": not a regular file"},
    {"EndlessDevice", "zero.mid", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
     ": not a regular file"},
    {"Socket", "socket.wav",
     [](const std::string& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         p.copy(address.sun_path, sizeof address.sun_path - 1);
         ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
         ::close(fd);  // the socket file stays
     },
     ": No such device or address"},
};

class RefusedFile : public Player, public ::testing::WithParamInterface<OddFile> {};

TEST_P(RefusedFile, AtOnceWithWhatIsWrong)
{
    const OddFile& odd = GetParam();
    struct stat zero {};
    if (std::string(odd.label) == "EndlessDevice" && (::stat("/dev/zero", &zero) != 0 || !S_ISCHR(zero.st_mode)))
        GTEST_SKIP() << "/dev/zero is no device on this machine";
    const std::string path = files.path(odd.name);
    odd.make(path);
    std::int64_t failedAt = 0;
    {
        MediaPlayer player;
        open(player, tune);
        player.play();
        sleepFor(100ms);
        player.setFileName(path);
        EXPECT_EQ(player.mode(), MediaMode::Playing) << "a new name alone changes nothing";
        const auto before = Clock::now();
        try {
            player.open();
            ADD_FAILURE() << "opened";
        } catch (const MediaError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path + odd.message));
        }
        EXPECT_LT(millisecondsBetween(before, Clock::now()), 500.0);
        failedAt = mixedFrames();
        EXPECT_EQ(player.mode(), MediaMode::NotOpen);
        EXPECT_FALSE(player.playsUntil());
        player.play();  // nothing to play
        sleepFor(150ms);
    }
    const Capture out = audio.capture();
    const auto silence = out.firstSilence(*out.firstSound(0), framesOf(100));
    ASSERT_TRUE(silence);
    // The failed open stops the tune before: it fades out over the frames
    // after the stop, which the count had reached by `failedAt`; the buffer
    // is slack for the moment the mixing takes the stop.
    EXPECT_LE(*silence, failedAt + kBuffer + AudioOutput::kFadeFrames)
        << "the tune before was closed, the new file never played";
    EXPECT_FALSE(out.firstSound(*silence)) << "nothing after";
}

INSTANTIATE_TEST_SUITE_P(Player, RefusedFile, ::testing::ValuesIn(kOddFiles),
                         [](const auto& row) { return std::string(row.param.label); });

// The most tracks the tune check lets through are all played: only the last
// of them holds a note.
TEST_F(Player, TheLastOfTheMostTracksIsHeard)
{
    Bytes tracks = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 127, 0x01, 0xF4};
    const Bytes empty = {0x00, 0xFF, 0x2F, 0x00};
    const Bytes note = {0x00, 0xC0, 16, 0x00, 0x90, 60, 127, 0x83, 0x74, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    for (int i = 1; i <= 127; ++i) {
        const Bytes& events = i == 127 ? note : empty;
        tracks.insert(tracks.end(), {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(events.size())});
        tracks.insert(tracks.end(), events.begin(), events.end());
    }
    {
        MediaPlayer player;
        open(player, file("tracks.mid", tracks));
        player.play();
        sleepFor(400ms);
    }
    const Capture out = audio.capture();
    const auto heard = out.firstSound(0);
    ASSERT_TRUE(heard) << "silence";
    EXPECT_GT(out.levelAt(*heard + framesOf(200)), 200.0);
}

TEST_F(Player, AnUnknownKindOfFileIsRefused)
{
    MediaPlayer player;
    const std::string path = file("tune.ogg", testTune());
    player.setFileName(path);
    EXPECT_THROW(
        {
            try {
                player.open();
            } catch (const MediaError& error) {
                EXPECT_STREQ(error.what(), "Unknown sound file extension (.ogg)");
                throw;
            }
        },
        MediaError);
    // The case of the extension does not matter.
    open(player, file("TUNE.MID", testTune()));
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
}

// The failure comes at the tune's open, each time it is tried.
TEST_F(Player, WithoutASoundfontTheMusicFailsAndTheEffectsPlay)
{
    const std::string notAFont = file("font.sf2", testTune());
    const Soundfonts none({files.path("missing.sf2"), notAFont});
    {
        MediaPlayer music;
        music.setFileName(tune);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                music.open();
                ADD_FAILURE() << "opened";
            } catch (const MediaError& error) {
                EXPECT_EQ(std::string(error.what()), "No General MIDI soundfont found for the music (looked for " +
                                                         files.path("missing.sf2") + ", " + notAFont + ")");
            }
            EXPECT_EQ(music.mode(), MediaMode::NotOpen);
        }
        MediaPlayer effects;
        open(effects, file("effect.wav", steadyWave(4000, 200)));
        effects.play();
        EXPECT_EQ(effects.mode(), MediaMode::Playing);
    }
}

// A soundfont found where the desktop looks for shared data, through
// XDG_DATA_DIRS's folders in their order, before the fixed places.
TEST(SoundfontSearch, EachFolderOfTheSearchPathInItsOrderThenTheFixedPlaces)
{
    const std::vector<std::string> fromApp = soundfontSearchPath("/app/share:/usr/share/");
    const std::vector<std::string> wanted = {
        "/app/share/sounds/sf2/TimGM6mb.sf2",   "/app/share/sounds/sf3/default-GM.sf3",
        "/app/share/sounds/sf2/default-GM.sf2", "/app/share/sounds/sf2/FluidR3_GM.sf2",
        "/app/share/soundfonts/TimGM6mb.sf2",   "/app/share/soundfonts/default.sf2",
        "/app/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/TimGM6mb.sf2",
        "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
    };
    EXPECT_EQ(fromApp, wanted);

    struct Case {
        const char* dataDirs;
        std::vector<std::string> first;  // the search's first folders, each by its Debian soundfont
    };
    const Case cases[] = {
        {nullptr, {"/usr/local/share", "/usr/share"}},
        {"", {"/usr/local/share", "/usr/share"}},
        {"relative/share::/opt/games/share", {"/opt/games/share", "/usr/share"}},
        {"/", {"", "/usr/share"}},  // the root folder itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDirs ? c.dataDirs : "unset");
        std::vector<std::string> firsts;
        for (const std::string& candidate : soundfontSearchPath(c.dataDirs)) {
            if (candidate.ends_with("/sounds/sf2/TimGM6mb.sf2"))
                firsts.push_back(candidate.substr(0, candidate.size() - std::strlen("/sounds/sf2/TimGM6mb.sf2")));
        }
        EXPECT_EQ(firsts, c.first);
    }
}

// The tune plays from a soundfont that lies only in a folder of the search
// path, under the name other systems give it: no fixed place is tried.
TEST_F(Player, TheTunePlaysFromASoundfontFoundOnlyThroughTheSearchPath)
{
    const std::string system = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    if (::access(system.c_str(), R_OK) != 0)
        GTEST_SKIP() << system << " is not installed (timgm6mb-soundfont) to be copied";
    std::filesystem::create_directories(files.path("data/soundfonts"));
    std::filesystem::create_symlink(system, files.path("data/soundfonts/TimGM6mb.sf2"));
    std::vector<std::string> searched = soundfontSearchPath(files.path("data").c_str());
    std::erase_if(searched, [&](const std::string& path) { return !path.starts_with(files.path("data")); });
    ASSERT_FALSE(searched.empty());
    const Soundfonts onlyThere(searched);
    MediaPlayer music;
    open(music, tune);
    EXPECT_EQ(music.mode(), MediaMode::Stopped);
    music.play();
    EXPECT_EQ(music.mode(), MediaMode::Playing);
}

// Under a limit of the address space (ulimit -v) FluidSynth crashed where
// its unchecked allocations failed. Made in a child process that has the
// limit, with `room` more than it has mapped: refused as without a
// soundfont where the room is short, read where there is plenty.
struct AddressSpace {
    const char* label;
    std::uint64_t roomMb;
    int expected;  // the child's exit: 0 read, 1 refused as out of memory
};

std::ostream& operator<<(std::ostream& out, const AddressSpace& row)
{
    return out << row.label;
}

class SoundfontUnderALimit : public ::testing::TestWithParam<AddressSpace> {};

TEST_P(SoundfontUnderALimit, IsReadOrRefusedNeverACrash)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps terabytes of shadow memory: no address-space limit can apply";
#else
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        std::uint64_t usedKib = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                usedKib = std::stoull(line.substr(7));
        const rlim_t limit = usedKib * 1024 + (GetParam().roomMb << 20);
        const rlimit as{limit, limit};
        if (::setrlimit(RLIMIT_AS, &as) != 0)
            ::_exit(4);
        try {
            const Synthesizer synth;
            ::_exit(0);
        } catch (const MediaError& error) {
            ::_exit(error.fault() == MediaFault::Machine &&
                            std::string(error.what()).rfind("Out of memory: couldn't read the soundfont /", 0) == 0
                        ? 1
                        : 2);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed, signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), GetParam().expected) << "2: another error, 3: another exception";
#endif
}

INSTANTIATE_TEST_SUITE_P(Rooms, SoundfontUnderALimit,
                         ::testing::Values(AddressSpace{"TenMegabytes", 10, 1}, AddressSpace{"FortyMegabytes", 40, 1},
                                           AddressSpace{"FourHundredMegabytes", 400, 0}),
                         [](const auto& row) { return std::string(row.param.label); });

struct MissingDevice {
    const char* label;
    const char* driver;
    const char* device;  // AUDIODEV, where the driver reads it
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const MissingDevice& missing)
{
    return out << missing.label;
}

class NoAudioDevice : public ::testing::TestWithParam<MissingDevice> {};

TEST_P(NoAudioDevice, EachOpenFailsClearlyAndAtOnce)
{
    const MissingDevice& missing = GetParam();
    const ScopedEnv driver("SDL_AUDIODRIVER", missing.driver);
    const ScopedEnv device("AUDIODEV", missing.device);
    TempFolder files;
    const std::string tune = files.path("tune.mid");
    const std::string effect = files.path("effect.wav");
    writeFile(tune, testTune());
    writeFile(effect, steadyWave(1000, 100));

    MediaPlayer music;
    MediaPlayer effects;
    music.setFileName(tune);
    effects.setFileName(effect);
    const auto before = Clock::now();
    for (MediaPlayer* player : {&music, &effects, &music}) {
        try {
            player->open();
            ADD_FAILURE() << "opened " << player->fileName();
        } catch (const MediaError& error) {
            EXPECT_THAT(error.what(), HasSubstr(missing.message));
        }
        EXPECT_EQ(player->mode(), MediaMode::NotOpen);
        player->play();
        player->stop();
    }
    // A tenth of a second here: the bound catches an open that waits for a
    // device, not a machine busy with other work.
    EXPECT_LT(millisecondsBetween(before, Clock::now()), 5000.0);
}

INSTANTIATE_TEST_SUITE_P(
    Player, NoAudioDevice,
    ::testing::Values(MissingDevice{"NoSuchAlsaDevice", "alsa", "hw:97", "ALSA: Couldn't open audio device"},
                      MissingDevice{"NoSuchDriver", "nonesuch", "", "Audio target 'nonesuch' not available"}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace vinkora::testing
