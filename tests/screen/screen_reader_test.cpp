// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game read the way a screen reader reads it: in an X server of
// its own, with a private session bus, the AT-SPI bus and registry, Qt's
// AT-SPI bridge switched on, and a reader on pyatspi (the library Orca uses).
// The cards are turned with keys sent by xdotool.

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "support/work_folder.h"
#include "support/x_server.h"

namespace vinkora::testing {
namespace {

// The build passes these paths in as string literals, so a program may be missing on the machine
// that runs the test. ReaderSession checks the first four before it uses them.
const QString kLauncher = QStringLiteral(VINKORA_ATSPI_BUS_LAUNCHER);
const QString kDbusSend = QStringLiteral(VINKORA_DBUS_SEND);
const QString kXdotool = QStringLiteral(VINKORA_XDOTOOL);
const QString kPython = QStringLiteral(VINKORA_SYSTEM_PYTHON);
const QString kReader = QStringLiteral(VINKORA_ATSPI_READER);

// What the program printed, if it ended well within the time.
std::optional<QByteArray> output(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                                 int ms = 5000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // A program that cannot be started fails this wait too, so it gives nothing, just like one
    // that runs too long.
    if (!process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // The exit code has a meaning only after a normal exit, so the status is asked first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

bool runs(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    // Success without a word still counts: the optional then holds an empty array. xdotool's key
    // presses depend on this, as they print nothing.
    return output(program, arguments, env).has_value();
}

void stop(QProcess& process)
{
    // A process that was not started, or has already ended, is left alone, so TearDown can call
    // this however far SetUp came.
    if (process.state() == QProcess::NotRunning)
        return;
    // The polite request comes first, so that the program can clean up after itself. One that
    // ignores it for 3 seconds is killed, and the second wait collects it.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The accessibility bus beside the X server's session bus. Whatever did not
// start is named by problem().
class ReaderSession {
public:
    // Each step needs the ones before it, so the first that fails sets problem_ and ends the
    // constructor. The object exists all the same: ask problem() before relying on the
    // environment.
    explicit ReaderSession(const XServer& server)
    {
        env_ = server.environment();
        env_.insert("XDG_RUNTIME_DIR", runtime_.path());  // the accessibility bus's socket goes here
        for (const QString& program : {kLauncher, kDbusSend, kXdotool, kPython})
            if (program.isEmpty() || !QFile::exists(program)) {
                problem_ = "missing program " + program + " (at-spi2-core, dbus, xdotool, python3-pyatspi)";
                return;
            }
        // The interpreter being there does not show that it has the module, so a real import is
        // tried.
        if (!runs(kPython, {"-c", "import pyatspi"}, env_)) {
            problem_ = "python3-pyatspi is not installed";
            return;
        }
        if (!env_.contains("DBUS_SESSION_BUS_ADDRESS")) {
            problem_ = "the X server's session bus did not start";
            return;
        }
        launcher_.setProcessEnvironment(env_);
        launcher_.setProcessChannelMode(QProcess::ForwardedChannels);
        launcher_.start(kLauncher, {"--launch-immediately"});
        QElapsedTimer waited;
        waited.start();
        // Asked without being started: the bus would start a launcher of its own.
        const QStringList launched = {"--session",
                                      "--print-reply",
                                      "--dest=org.freedesktop.DBus",
                                      "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus.NameHasOwner",
                                      "string:org.a11y.Bus"};
        // A dbus-send that fails or hangs counts as "not yet", through the empty default. The
        // limit is looked at between tries, and one try may take 5 seconds, so the whole wait can
        // pass 10 seconds. A launcher that has died ends it early.
        while (!output(kDbusSend, launched, env_).value_or("").contains("boolean true")) {
            if (waited.elapsed() > 10000 || launcher_.state() == QProcess::NotRunning) {
                problem_ = "the AT-SPI bus launcher did not answer";
                return;
            }
            // Qt's events run during this wait, as they would not in a plain sleep, so
            // launcher_.state() can change when the process ends.
            QTest::qWait(100);
        }
    }
    ~ReaderSession()
    {
        stop(launcher_);  // takes the accessibility bus and the registry with it
    }

    const QString& problem() const { return problem_; }
    const QProcessEnvironment& environment() const { return env_; }

private:
    // Members are destroyed in reverse order after the destructor's body, so the launcher is
    // stopped before the folder with its socket is removed.
    QTemporaryDir runtime_;
    QProcessEnvironment env_;
    QProcess launcher_;
    QString problem_;
};

// One accessible object as the reader reported it at one moment. heard() fills in the name and
// role alone, so empty states from there say nothing about the object.
struct Seen {
    QString name;
    QString role;
    QStringList states;
    QStringList actions;
};

// The reader prints one JSON object a line. The empty piece after the last newline, and any line
// that is not a JSON object, parse to an empty object and are passed over. A missing key gives an
// empty string or list.
std::vector<Seen> parseLines(const QByteArray& output)
{
    std::vector<Seen> seen;
    for (const QByteArray& line : output.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.isEmpty())
            continue;
        seen.push_back({object["name"].toString(), object["role"].toString(),
                        object["states"].toVariant().toStringList(), object["actions"].toVariant().toStringList()});
    }
    return seen;
}

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure or a skip in SetUp keeps the test's body from running, but TearDown
        // still runs.
        ASSERT_FALSE(server_.display().isEmpty()) << "Xvfb did not start";
        session_.emplace(server_);
        if (!session_->problem().isEmpty())
            GTEST_SKIP() << "no accessibility bus on this machine: " << session_->problem().toStdString();
        env_ = session_->environment();
        // The bridge otherwise waits for a sign on the bus that assistive technology is in use;
        // this switches it on regardless.
        env_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        env_.insert("SDL_AUDIODRIVER", "dummy");
        // The program is started from the stage folder but works in this copy, so files it opens
        // by relative paths are the test's own.
        ASSERT_TRUE(CopyFolder(QStringLiteral(VINKORA_STAGE_DIR), folder_.path())) << "the staged game not copied";
        game_.setWorkingDirectory(folder_.path());
        game_.setProcessEnvironment(env_);
        game_.setProcessChannelMode(QProcess::ForwardedChannels);
        game_.start(QStringLiteral(VINKORA_STAGE_DIR "/vinkora"), {});
        // This tells that the process runs, not that its window is up; the tests wait for the
        // cells themselves.
        ASSERT_TRUE(game_.waitForStarted(5000));
    }
    void TearDown() override
    {
        // The reader and the game use the accessibility bus, so they stop before the session that
        // holds it.
        stop(listener_);
        stop(game_);
        session_.reset();
    }

    // Each call runs the reader afresh and takes a new snapshot. A reader that exceeds 20 seconds
    // gives an empty list, in which find() finds nothing.
    std::vector<Seen> tree()
    {
        QProcess reader;
        reader.setProcessEnvironment(env_);
        reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reader.start(kPython, {kReader, "tree"});
        if (!reader.waitForFinished(20000)) {
            reader.kill();
            reader.waitForFinished(1000);
            return {};
        }
        return parseLines(reader.readAllStandardOutput());
    }
    // The prefix is the fixed part of a name: "Taškai" finds "Taškai: 25" whatever the score. The
    // first match in the reader's order wins.
    std::optional<Seen> find(const std::vector<Seen>& seen, const QString& prefix)
    {
        for (const Seen& object : seen)
            if (object.name.startsWith(prefix))
                return object;
        return std::nullopt;
    }
    // Waits until the tree has an object whose name starts so and passes the check.
    std::optional<Seen> waitFor(const QString& prefix, const std::function<bool(const Seen&)>& check, int ms)
    {
        QElapsedTimer waited;
        waited.start();
        // The tree is read at least once, however short the time. The time is checked between
        // reads, so a slow read can carry the wait past it.
        do {
            if (auto found = find(tree(), prefix); found && check(*found))
                return found;
            QTest::qWait(100);
        } while (waited.elapsed() < ms);
        return std::nullopt;
    }

    // The key goes to whichever window has the focus, so the game's must have it first. True means
    // that xdotool ended well, not that the game has acted; the tests wait for the effect.
    bool key(const QString& name) { return runs(kXdotool, {"key", name}, env_); }

    void startListening()
    {
        listener_.setProcessEnvironment(env_);
        listener_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Python holds back output to a pipe unless told not to; with -u each event arrives as it
        // is printed.
        listener_.start(kPython, {"-u", kReader, "listen", "60"});
        ASSERT_TRUE(listener_.waitForReadyRead(10000)) << "the reader did not start listening";
        // Taking this line off first leaves just the events for heard() to read.
        ASSERT_EQ(listener_.readLine().trimmed(), "ready");
    }
    // The game's window takes the keys; the first arrow brings the cursor up
    // and the reader hears the focus land on row 1, column 1. Until the
    // bridge knows of the reader, more arrows are needed: Left stays there.
    void listenFromTheFirstCell()
    {
        // The search waits for the window to appear, within the 5 seconds that runs() allows. The
        // anchors keep out windows whose titles merely contain the name.
        ASSERT_TRUE(runs(kXdotool,
                         {"search", "--sync", "--onlyvisible", "--name", "^Vinkora$", "windowfocus", "--sync"}, env_));
        startListening();
        std::optional<Seen> focus;
        for (int attempt = 0; attempt < 20 && !focus; ++attempt) {
            ASSERT_TRUE(key("Left"));
            focus = heard("object:state-changed:focused", QRegularExpression("^1 eilė, 1 stulpelis: užversta$"), 500);
        }
        ASSERT_TRUE(focus) << "the reader heard no focus on the first cell";
    }
    // The next event of this type about an object whose name matches, within the
    // time; for focus, one that gives it.
    std::optional<Seen> heard(const QString& type, const QRegularExpression& name, int ms)
    {
        // Events that do not match are read and dropped, so expectations must be asked in the
        // order in which the events come. An event that came before the call still counts if no
        // earlier call has read it.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            while (listener_.canReadLine()) {
                const QJsonObject event = QJsonDocument::fromJson(listener_.readLine()).object();
                // Gaining and losing the focus have the same event type; detail1 is 1 for the
                // gain. Without this check a cell that just lost the focus could pass for the one
                // that got it.
                const bool lost = type.endsWith("focused") && event["detail1"].toInt() != 1;
                if (event["type"].toString() == type && !lost && name.match(event["name"].toString()).hasMatch())
                    return Seen{event["name"].toString(), event["role"].toString(), {}, {}};
            }
            // This returns as soon as something arrives, and after 100 ms at the latest, so the
            // deadline is checked often.
            listener_.waitForReadyRead(100);
        }
        return std::nullopt;
    }

    // Declared first and so destroyed last: the session and both processes depend on this server.
    XServer server_;
    std::optional<ReaderSession> session_;
    QProcessEnvironment env_;
    QTemporaryDir folder_;
    QProcess game_;
    QProcess listener_;
};

// True for "1 eilė, 1 stulpelis: užversta"; a cell under the pause cover ends in ": uždengta" and
// is not counted as face down.
bool faceDown(const Seen& cell)
{
    return cell.name.endsWith(QStringLiteral(": užversta"));
}

TEST_F(ScreenReader, HearsTheCellsTurnAndTheScoreAfterAMiss)
{
    // The result is not asserted until the search for message boxes is done, so a box that holds
    // up the start is reported with its text rather than as missing cells.
    const auto up = waitFor(QStringLiteral("1 eilė, 1 stulpelis"), faceDown, 15000);
    const std::vector<Seen> start = tree();
    QStringList texts;
    for (const Seen& object : start)
        texts << object.name;
    for (const Seen& object : start)
        ASSERT_NE(object.role, "alert") << "a message box at start-up: " << texts.join(" | ").toStdString();
    ASSERT_TRUE(up) << "no application \"Vinkora\" with its cells on the accessibility bus";
    int cells = 0;
    for (const Seen& object : start)
        if (object.name.contains(QStringLiteral(" eilė, "))) {
            ++cells;
            EXPECT_TRUE(faceDown(object)) << object.name.toStdString();
            EXPECT_EQ(object.role, "push button");
            EXPECT_TRUE(object.states.contains("enabled")) << object.name.toStdString();
            EXPECT_TRUE(object.states.contains("focusable"));
            EXPECT_FALSE(object.states.contains("focused"));
            EXPECT_EQ(object.actions, QStringList{"Press"});
        }
    // The count also guards the loop above, which would pass without a single check if no cell
    // were found.
    EXPECT_EQ(cells, 48);
    ASSERT_TRUE(find(start, "Vinkora"));
    EXPECT_EQ(find(start, "Vinkora")->role, "application");
    ASSERT_TRUE(find(start, QStringLiteral("Naujas žaidimas")));
    EXPECT_EQ(find(start, QStringLiteral("Naujas žaidimas"))->role, "push button");
    ASSERT_TRUE(find(start, QStringLiteral("Taškai")));
    EXPECT_EQ(find(start, QStringLiteral("Taškai"))->name, QStringLiteral("Taškai: 25"));
    EXPECT_EQ(find(start, QStringLiteral("Taškai"))->role, "label");
    ASSERT_TRUE(find(start, QStringLiteral("Laikas")));
    EXPECT_EQ(find(start, QStringLiteral("Laikas"))->name, QStringLiteral("Laikas: 0"));

    // A fatal assertion in a helper returns from that helper alone; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(listenFromTheFirstCell());

    // Turn cards along row 1, two at a time, until a pair is missed.
    const QString nameChange = QStringLiteral("object:property-change:accessible-name");
    // The place is escaped and matched literally, while the rest is a pattern. With "(?!užversta)"
    // it accepts any name for that place except one that says face down again.
    const auto placeThen = [](const QString& place, const QString& rest) {
        return QRegularExpression("^" + QRegularExpression::escape(place + ": ") + rest);
    };
    const QRegularExpression pictureName(QStringLiteral("^[a-ząčęėįšųūž ]+$"));
    int pairs = 0;
    QString missed[2];
    // The columns go 1, 3, 5, 7, each with its right neighbour, so row 1 holds four tries. A miss
    // fills missed[0] and ends the loop.
    for (int column = 1; column < 8 && missed[0].isEmpty(); column += 2) {
        const QString first = QStringLiteral("1 eilė, %1 stulpelis").arg(column);
        const QString second = QStringLiteral("1 eilė, %1 stulpelis").arg(column + 1);
        // The cursor still stands on the last pair's second card, so one step right reaches the
        // next first card, as from column 2 to 3. On the first pass it is on column 1 already.
        if (column > 1) {
            ASSERT_TRUE(key("Right"));
        }
        ASSERT_TRUE(key("space"));
        const auto turned = heard(nameChange, placeThen(first, "(?!užversta)"), 5000);
        ASSERT_TRUE(turned) << "no name change heard for " << first.toStdString();
        // The 2 skips the colon and space: "1 eilė, 1 stulpelis" has 19 characters, so the picture
        // starts at index 21.
        const QString picture = turned->name.mid(first.size() + 2);
        EXPECT_TRUE(pictureName.match(picture).hasMatch()) << picture.toStdString();

        ASSERT_TRUE(key("Right"));
        ASSERT_TRUE(key("Return"));
        // A missed card may lie face down again by the time the reader asks
        // its name; the score tells a pair from a miss.
        ASSERT_TRUE(heard(nameChange, placeThen(second, ""), 5000))
            << "no name change heard for " << second.toStdString();
        const std::vector<Seen> now = tree();
        const auto score = find(now, QStringLiteral("Taškai"));
        ASSERT_TRUE(score);
        // The game starts at 25 and a pair adds 3: the first pair makes 28, the second 31.
        if (score->name == QStringLiteral("Taškai: %1").arg(25 + 3 * (pairs + 1))) {
            ++pairs;
            for (const QString& place : {first, second})
                EXPECT_EQ(find(now, place)->name, place + ": " + picture + QStringLiteral(", rasta pora"));
            continue;
        }
        // Any other score must be that of a miss, one point less: 24 at once, or 27 after one
        // pair.
        EXPECT_EQ(score->name, QStringLiteral("Taškai: %1").arg(25 + 3 * pairs - 1));
        missed[0] = first;
        missed[1] = second;
    }
    ASSERT_FALSE(missed[0].isEmpty()) << "four pairs in a row: a deal of one in millions";

    // The pair turns back: the reader hears the second card face down again,
    // and sees both enabled.
    EXPECT_TRUE(
        heard("object:property-change:accessible-name", QRegularExpression("^" + missed[1] + ": užversta$"), 5000));
    // Read after the event above, since a missed pair lies face up for a while first.
    const std::vector<Seen> after = tree();
    for (const QString& place : missed) {
        const auto cell = find(after, place);
        ASSERT_TRUE(cell) << place.toStdString();
        EXPECT_TRUE(faceDown(*cell)) << cell->name.toStdString();
        EXPECT_TRUE(cell->states.contains("enabled"));
    }
    // No key was pressed since the second card was turned, so the focus should still be there.
    EXPECT_TRUE(find(after, missed[1])->states.contains("focused"));
    // The first try used columns 1 and 2, so after any pair the cell at column 1 is a taken one.
    // With no pair it is the missed card, checked above.
    if (pairs > 0) {
        const auto taken = find(after, QStringLiteral("1 eilė, 1 stulpelis"));
        EXPECT_TRUE(taken->name.endsWith(QStringLiteral(", rasta pora"))) << taken->name.toStdString();
        EXPECT_FALSE(taken->states.contains("enabled"));
    }
}

// The pause as a reader hears it: "Pauzė" as the cover takes the focus, the
// cells under it covered, not by their faces; then "Žaidimas tęsiamas" and
// the focus back on the card under the frame.
TEST_F(ScreenReader, HearsThePauseAndItsEnd)
{
    ASSERT_TRUE(waitFor(QStringLiteral("1 eilė, 1 stulpelis"), faceDown, 15000))
        << "no application \"Vinkora\" with its cells on the accessibility bus";
    ASSERT_NO_FATAL_FAILURE(listenFromTheFirstCell());
    ASSERT_TRUE(key("space"));  // the first card: a game under way
    const QString nameChange = QStringLiteral("object:property-change:accessible-name");
    ASSERT_TRUE(heard(nameChange, QRegularExpression(QStringLiteral("^1 eilė, 1 stulpelis: (?!užversta)")), 5000));

    ASSERT_TRUE(key("p"));
    EXPECT_TRUE(heard("object:state-changed:focused", QRegularExpression(QStringLiteral("^Pauzė$")), 5000))
        << "the reader heard no pause";
    // The focus event has come by now, so the cover is up when the tree is read.
    const std::vector<Seen> paused = tree();
    const auto first = find(paused, QStringLiteral("1 eilė, 1 stulpelis"));
    ASSERT_TRUE(first);
    // The whole name is compared, so a picture name left in it would fail.
    EXPECT_EQ(first->name, QStringLiteral("1 eilė, 1 stulpelis: uždengta"));

    ASSERT_TRUE(key("p"));
    // heard() drops what it reads past, so this also requires the message to come before the focus
    // event below.
    EXPECT_TRUE(heard(nameChange, QRegularExpression(QStringLiteral("^Žaidimas tęsiamas$")), 5000))
        << "the reader heard no end of the pause";
    EXPECT_TRUE(
        heard("object:state-changed:focused", QRegularExpression(QStringLiteral("^1 eilė, 1 stulpelis: ")), 5000))
        << "the focus did not come back to the card under the frame";
    const auto after = find(tree(), QStringLiteral("1 eilė, 1 stulpelis"));
    ASSERT_TRUE(after);
    // The card was turned before the pause, so afterwards it must be neither covered nor face
    // down.
    EXPECT_FALSE(after->name.endsWith(QStringLiteral("uždengta"))) << after->name.toStdString();
    EXPECT_FALSE(faceDown(*after)) << after->name.toStdString();
}

}  // namespace
}  // namespace vinkora::testing
