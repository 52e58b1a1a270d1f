// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` into a player's own ~/.local, as a per-user install is
// made: the desktop entry's Exec is found on the PATH such a prefix comes
// with, and the game starts from it as that player, not as root.

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "install/desktop_start.h"
#include "install/install_tree.h"
#include "support/test_tools.h"

namespace vinkora::testing {
namespace {

TEST(PerUserInstall, StartsFromItsDesktopEntryAsAPlainUser)
{
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_SETPRIV, "setpriv");
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_XVFB, "Xvfb");
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_XDOTOOL, "xdotool");
    // The folders are chosen by the prefix configured: a build for /usr has
    // Debian's, whose games/ no per-user PATH has.
    if (kGamesDir != "bin")
        GTEST_SKIP() << "configured with the launcher in " VINKORA_INSTALL_GAMESDIR
                        "/ (as for /usr): a per-user install is configured for its own prefix";
    // In /tmp, which uid 65534 may pass through, whatever TMPDIR says.
    std::string folder = "/tmp/vinkora-home-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const QString root = QString::fromStdString(folder);
    struct Removal {
        QString root;
        ~Removal() { QDir(root).removeRecursively(); }
    } removal{root};
    const PlainUser user{root + "/player"};
    const QString prefix = user.home + "/.local";

    const Ran installed =
        run(QStringLiteral(VINKORA_CMAKE), {"--install", QStringLiteral(VINKORA_BUILD_DIR), "--prefix", prefix});
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    for (const std::string& fault : treeFaults(prefix))
        ADD_FAILURE() << fault;
    if (::geteuid() == 0) {
        const Ran given = run("chown", {"-R", "65534:65534", root});
        ASSERT_EQ(given.exitCode, 0) << given.output.toStdString();
    }
    // The PATH of a per-user prefix has ~/.local/bin, and nothing else of it.
    startFromDesktopEntry(prefix + "/" + kDesktopEntry, prefix + "/bin", prefix + "/" + kData, &user);
}

}  // namespace
}  // namespace vinkora::testing
