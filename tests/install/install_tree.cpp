// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/install_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace vinkora::testing {

// Helpers for the install tests: they run programs, install the build into a temporary prefix,
// read files and compare an installed tree with the stage. Failures come back as values, not as
// test failures: an exit code of -1, an empty prefix, empty contents or a list of fault texts,
// which the calling test must check. The file listings are relative and sorted, so that two of
// them can be compared directly.
Ran run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        ran.output = "did not end in time: " + process.readAll();
        return ran;
    }
    ran.output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        ran.exitCode = process.exitCode();
    return ran;
}

// prefix_ is set only after an exit code of 0, so an empty prefix marks a failed install. The log
// is kept either way, to explain the failure.
InstalledTree::InstalledTree()
{
    const QString prefix = dir_.filePath("my games/usr");
    const Ran ran =
        run(QStringLiteral(VINKORA_CMAKE), {"--install", QStringLiteral(VINKORA_BUILD_DIR), "--prefix", prefix});
    log_ = ran.output;
    if (ran.exitCode == 0)
        prefix_ = prefix;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QString> DesktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        // Any other group header ends the reading of keys until the wanted header returns. A line
        // is cut at its first "=" only: "Exec=a b=c" gives the key "Exec" and the value "a b=c".
        const QString line = in.readLine();
        if (line.startsWith('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.contains('='))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return keys;
}

QString iconPath(int size)
{
    // arg replaces both %1 marks, so 48 gives the folder 48x48.
    return QString("share/icons/hicolor/%1x%1/apps/" VINKORA_APP_ID ".png").arg(size);
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // Hidden files are included, so a stray dot file shows up in the comparison of the data
    // folder. The iterator promises no order, hence the sort.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList linkedDataFiles(const QString& data)
{
    QStringList files = filesUnder(data);
    files.removeIf([](const QString& file) { return file.startsWith("fresh/"); });
    return files;
}

QStringList mappedFiles(qint64 pid)
{
    QStringList files;
    // Five fields separated by single spaces precede the path: addresses, permissions, offset,
    // device and inode. section(' ', 5) takes all the rest, so a path with spaces stays whole, and
    // trimmed drops the padding. Entries such as [heap] fail the test for a leading slash.
    for (const QString& line : QString::fromLocal8Bit(contents(QString("/proc/%1/maps").arg(pid))).split('\n')) {
        const QString path = line.section(' ', 5).trimmed();
        if (path.startsWith('/') && QFileInfo(path).isFile())
            files << QFileInfo(path).canonicalFilePath();
    }
    // A library is usually mapped in several segments, with one line for each.
    files.removeDuplicates();
    return files;
}

std::vector<std::string> treeFaults(const QString& prefix)
{
    std::vector<std::string> faults;
    const QDir root(prefix);
    QStringList wanted{kLauncher, kGame, kSoundModule, kDesktopEntry, kMetainfo, kManPage, kCopyright, kChangelog};
    for (const int size : {16, 32, 48, 64, 128, 256})
        wanted << iconPath(size);
    for (const QString& file : wanted) {
        if (!QFileInfo(root.filePath(file)).isFile())
            faults.push_back(file.toStdString() + " is missing");
    }
    for (const QString& program : {kLauncher, kGame}) {
        if (!QFileInfo(root.filePath(program)).isExecutable())
            faults.push_back(program.toStdString() + " is not executable");
    }

    // The data folder holds the staged pictures and sounds and the fresh
    // result files, nothing else.
    const QString stage = QStringLiteral(VINKORA_STAGE_DIR);
    // The pattern takes only pictures directly in the folder, none from a deeper one.
    QStringList staged = filesUnder(stage).filter(QRegularExpression("^paveiksliukai/[^/]*\\.bmp$"));
    if (staged.size() != 28)
        faults.push_back("the stage holds " + std::to_string(staged.size()) + " pictures, not 28");
    staged << "vinkora.mid"
           << "plius.wav"
           << "minus.wav"
           << "laimejimas.wav"
           << "pralosimas.wav";
    const QStringList fresh{"fresh/vinkora.dat", "fresh/vinkora.bst"};
    QStringList wantedData = staged + fresh;
    // filesUnder returns a sorted list, so this one must be sorted too. The lists must then match
    // exactly: an extra file is a fault just as a missing one is.
    wantedData.sort();
    const QStringList installed = filesUnder(root.filePath(kData));
    if (installed != wantedData)
        faults.push_back("the data folder holds " + installed.join(", ").toStdString() + "; not " +
                         wantedData.join(", ").toStdString());
    for (const QString& file : fresh) {
        const QString made = QStringLiteral(VINKORA_FRESH_RESULTS "/") + QFileInfo(file).fileName();
        // contents gives empty bytes for a file it cannot read, so without the isFile test two
        // missing files would count as equal.
        if (!QFileInfo(made).isFile() || contents(root.filePath(kData + "/" + file)) != contents(made))
            faults.push_back(file.toStdString() + " is not installed as made");
    }
    for (const QString& file : staged) {
        const QByteArray bytes = contents(stage + "/" + file);
        // An empty staged file is a fault in itself, as it could not be told from an unreadable
        // one.
        if (bytes.isEmpty() || contents(root.filePath(kData + "/" + file)) != bytes)
            faults.push_back(file.toStdString() + " is not installed as staged");
    }
    return faults;
}

}  // namespace vinkora::testing
