// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/face_button.h"
#include "window_rig.h"

// Pictures as a careless or hostile player may leave them: no picture file at
// all in place of one, or one far larger than what it is shown in.
namespace vinkora::testing {
namespace {

// Ends the test program when the test has not finished in time: a load that
// waits for a FIFO's writer, or reads an endless device, never returns.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fputs("The test did not finish in time: a picture load hung.\n", stderr);
                  std::abort();
              }
          })
    {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

// Makes something that is no regular file at a path of the work folder;
// returns why it could not, or an empty string.
using OddMaker = std::function<std::string(const QByteArray& path)>;

struct OddFile {
    const char* name;
    OddMaker make;
};

void PrintTo(const OddFile& row, std::ostream* out)
{
    *out << row.name;
}

std::string fifo(const QByteArray& path)
{
    return ::mkfifo(path.constData(), 0600) == 0 ? "" : "mkfifo failed";
}

std::string linkToDevZero(const QByteArray& path)
{
    if (::access("/dev/zero", R_OK) != 0)
        return "no /dev/zero";
    return ::symlink("/dev/zero", path.constData()) == 0 ? "" : "symlink failed";
}

std::string folder(const QByteArray& path)
{
    return ::mkdir(path.constData(), 0700) == 0 ? "" : "mkdir failed";
}

std::string socketFile(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return "socket path too long";
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0)
        return "no socket";
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);  // the socket file stays
    return bound ? "" : "bind failed";
}

// The picture under its relative path, as the socket's address wants it short.
QByteArray relative(const char* picture)
{
    return QByteArray("paveiksliukai/") + picture;
}

class AnOddFileInPlaceOfAPicture : public ::testing::TestWithParam<OddFile> {};

TEST_P(AnOddFileInPlaceOfAPicture, FailsAtOnceWithOneBoxAndTheGameGoesOn)
{
    const Watchdog watchdog(std::chrono::seconds(10));
    const OddMaker& make = GetParam().make;
    WindowRig rig;

    // The card back at start-up: the window still comes up.
    ASSERT_TRUE(QFile::rename(rig.folder.path("knopka.bmp"), rig.folder.path("knopka.kept")));
    if (const std::string why = make(relative("knopka.bmp")); !why.empty())
        GTEST_SKIP() << "cannot make the odd file: " << why;
    MainWindow& form = rig.open();
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\knopka.bmp"});
    EXPECT_TRUE(form.isVisible());

    // The card back put back and a card face odd instead: only that pick fails.
    ASSERT_EQ(std::remove(relative("knopka.bmp").constData()), 0);
    ASSERT_TRUE(QFile::rename(rig.folder.path("knopka.kept"), rig.folder.path("knopka.bmp")));
    QFile::remove(rig.folder.path("chem16.bmp"));
    ASSERT_EQ(make(relative("chem16.bmp")), "");
    rig.errors.clear();
    guarded([&] { form.NewGameClick(); });
    EXPECT_TRUE(rig.errors.messages().empty());
    rig.clickCell(3);
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\chem16.bmp"});
    EXPECT_TRUE(rig.showsFile(3, "paveiksliukai\\knopka.bmp"));
    rig.clickCell(1);
    rig.clickCell(2);
    EXPECT_EQ(rig.state.PairsFound, 1);
    EXPECT_EQ(rig.errors.messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnOddFileInPlaceOfAPicture,
                         ::testing::Values(OddFile{"fifo", fifo}, OddFile{"linkToDevZero", linkToDevZero},
                                           OddFile{"folder", folder}, OddFile{"socket", socketFile}),
                         [](const auto& param) { return std::string(param.param.name); });

// Every pixel a different colour, shifted by seed, so two pictures differ.
QImage bigPicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x + seed) % 256, (y * 3 + seed) % 256, (x / 256 + y / 256 * 16) % 256));
    return image;
}

void writeBmp(const GameFolder& folder, const char* picture, const QImage& image)
{
    ASSERT_TRUE(image.save(folder.path(picture), "BMP"));
}

// Every cell keeps, and shows, just the top-left part of the card back that
// fits it.
void expectCellsShowTheTopLeftOf(const MainWindow& form, const QImage& back)
{
    for (int cell = 1; cell <= 48; ++cell) {
        const CellImage& image = *form.cellImage(cell);
        EXPECT_EQ(image.picture(), back.copy(QRect(QPoint(0, 0), image.size()))) << cell;
    }
}

TEST(BigPicture, IsDecodedOncePerFileAndCellsKeepOnlyWhatTheyShow)
{
    WindowRig rig;
    MainWindow& form = rig.open();
    const QImage back = bigPicture(1200, 900, 0);
    writeBmp(rig.folder, "knopka.bmp", back);
    writeBmp(rig.folder, "vinkora1.bmp", bigPicture(300, 200, 7));

    const auto before = pictureDecodes();
    form.NewGameClick();
    EXPECT_EQ(pictureDecodes() - before, 2u);  // 48 cells, one face: two files
    expectCellsShowTheTopLeftOf(form, back);
    EXPECT_EQ(form.faceButton->glyph().size(), form.faceButton->size());
    form.NewGameClick();
    form.NewGameClick();
    EXPECT_EQ(pictureDecodes() - before, 2u);
    EXPECT_TRUE(rig.errors.messages().empty());

    // Each new game still looks at the files.
    rig.folder.remove("knopka.bmp");
    guarded([&] { form.NewGameClick(); });
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\knopka.bmp"});
    rig.folder.spoil("knopka.bmp");
    guarded([&] { form.NewGameClick(); });
    EXPECT_EQ(rig.errors.messages().back(), "Bitmap image is not valid");

    rig.errors.clear();
    const QImage changed = bigPicture(1100, 900, 40);
    writeBmp(rig.folder, "knopka.bmp", changed);
    const auto beforeChange = pictureDecodes();
    guarded([&] { form.NewGameClick(); });
    EXPECT_TRUE(rig.errors.messages().empty());
    EXPECT_EQ(pictureDecodes() - beforeChange, 1u);
    expectCellsShowTheTopLeftOf(form, changed);
}

}  // namespace
}  // namespace vinkora::testing
