// SPDX-License-Identifier: GPL-3.0-or-later
// The kept zoom, read from and written to the player's configuration folder:
// whatever stands in the settings file's place, start-up answers at once.
#include <gtest/gtest.h>

#include <QByteArray>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_folder.h"
#include "ui/toolkit/zoom_memory.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

struct KeptSettings {
    const char* name;
    std::function<void(const std::string& path)> make;
    int zoom;
};
void PrintTo(const KeptSettings& row, std::ostream* out)
{
    *out << row.name;
}

std::function<void(const std::string&)> text(const std::string& bytes)
{
    return [bytes](const std::string& path) { std::ofstream(path, std::ios::binary) << bytes; };
}

const KeptSettings kKeptSettings[] = {
    {"Nothing", [](const std::string&) {}, 1},
    {"Kept", text("[window]\nzoom=3\n"), 3},
    {"KeptWithBlanksAndCrLf", text("[General]\r\nx=1\r\n[window]\r\n zoom = 2 \r\n"), 2},
    {"OtherSection", text("[other]\nzoom=3\n"), 1},
    {"NotANumber", text("[window]\nzoom=x\n"), 1},
    {"NoWholeFactor", text("[window]\nzoom=0\n"), 1},
    {"Empty", text(""), 1},
    {"Fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, 1},
    {"Folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, 1},
    {"LinkToDevZero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }, 1},
};

class ZoomMemory : public ::testing::Test {
protected:
    ZoomMemory()
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path()));
        ::mkdir(config_.path("vinkora").c_str(), 0700);
    }
    ~ZoomMemory() override { qunsetenv("XDG_CONFIG_HOME"); }

    std::string settingsPath() const { return config_.path("vinkora/vinkora.conf"); }

    // Runs `call` on a thread of its own and says whether it answered within
    // a moment; one that waits on a FIFO is set free by a writer.
    bool answersAtOnce(const std::function<void()>& call)
    {
        auto done = std::async(std::launch::async, call);
        if (done.wait_for(2s) == std::future_status::ready)
            return true;
        const int writer = ::open(settingsPath().c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        done.wait();
        return false;
    }

private:
    TempFolder config_;
};

class KeptSettingsFile : public ZoomMemory, public ::testing::WithParamInterface<KeptSettings> {};

TEST_P(KeptSettingsFile, IsReadAtOnce)
{
    const KeptSettings& row = GetParam();
    row.make(settingsPath());
    int zoom = 0;
    EXPECT_TRUE(answersAtOnce([&] { zoom = RememberedZoom(); }));
    EXPECT_EQ(zoom, row.zoom);
}

INSTANTIATE_TEST_SUITE_P(Settings, KeptSettingsFile, ::testing::ValuesIn(kKeptSettings),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ZoomMemory, AZoomKeptIsTheNextStartsAndReplacesTheOneBefore)
{
    RememberZoom(3);
    EXPECT_EQ(RememberedZoom(), 3);
    RememberZoom(2);
    EXPECT_EQ(RememberedZoom(), 2);
}

// A FIFO in the file's place is neither waited on nor replaced.
TEST_F(ZoomMemory, NothingIsKeptOverAFifo)
{
    ASSERT_EQ(::mkfifo(settingsPath().c_str(), 0600), 0);
    EXPECT_TRUE(answersAtOnce([] { RememberZoom(3); }));
    struct stat info {};
    ASSERT_EQ(::lstat(settingsPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(RememberedZoom(), 1);
}

}  // namespace
}  // namespace vinkora::testing
