// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/won_results.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "results/in_out_error.h"
#include "results/regular_file.h"
#include "results/result_files.h"
#include "results/result_text.h"

namespace vinkora {

namespace {

using Waiting = WonResults::Waiting;

constexpr int kVersion = 1;
// Enough to tell a save from a result still waiting for as long as a window
// may hold its offer; the list only bounds the file.
constexpr std::size_t kSavesRemembered = 1000;
// Far past any folder's results (some forty bytes each); only a stray file
// of gigabytes is not read whole.
constexpr std::size_t kLargestOurFile = std::size_t{256} << 20;
constexpr const char* kKeptPrefix = ".vinkora.kept.";

// A change on its way: written to our file before the files it touches, so
// that the next opening completes it where a kill cut it short.
struct Change {
    std::string lastResultBefore;
    std::string lastResultAfter;
    std::optional<std::string> tableBefore;  // none when it could not be read
    std::optional<std::string> tableAfter;   // none when the change writes no table
    // What it takes out of the waiting list (saved, or out for good), given
    // back when its table cannot be written, and the identities it records
    // saved, a result's own and the window's beside it, unrecorded then.
    std::vector<Waiting> taken;
    std::vector<ResultId> saved;
};

// What our file says.
struct OurFile {
    std::vector<Waiting> waiting;  // in the order the games were won
    std::vector<ResultId> saved;   // the most recent saves, oldest first
    std::string lastResult;        // the vinkora.dat that goes with this
    std::optional<Change> change;
};

ResultId newId()
{
    ResultId id = 0;
    while (id == 0)
        id = QRandomGenerator::system()->generate64();
    return id;
}

bool contains(const std::vector<Waiting>& list, ResultId id)
{
    return std::any_of(list.begin(), list.end(), [id](const Waiting& w) { return w.id == id; });
}

bool contains(const std::vector<ResultId>& list, ResultId id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

std::string lastResultFor(const std::vector<Waiting>& waiting)
{
    return waiting.empty() ? std::string() : LastResultBytes(waiting.back().points, waiting.back().seconds);
}

// ---- Bytes of the files ----

std::optional<std::string> readWhole(const char* path, std::size_t largest, struct stat* info = nullptr)
{
    try {
        InputFile file(path);
        if (info != nullptr)
            *info = file.info();
        std::string bytes;
        char buffer[4096];
        while (const std::size_t count = file.read(buffer, sizeof buffer)) {
            bytes.append(buffer, count);
            if (bytes.size() > largest)
                return std::nullopt;
        }
        file.close();
        return bytes;
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

std::optional<std::string> readResultFile(const char* path, struct stat* info = nullptr)
{
    return readWhole(path, TextReader::kMostBytesRead, info);
}

// The identity of a result taken in from vinkora.dat, which names none: that
// of the write of the file it came from, so that every game reading the same
// write takes in the same result, and a save recorded under it stops every
// window that offers it.
ResultId idOfWrite(const struct stat& info, const std::string& bytes)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto number : {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
                              static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
                              static_cast<long long>(info.st_mtim.tv_nsec), static_cast<long long>(info.st_ctim.tv_sec),
                              static_cast<long long>(info.st_ctim.tv_nsec)})
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&number), sizeof number));
    hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    ResultId id = 0;
    std::memcpy(&id, hash.result().constData(), sizeof id);
    return id == 0 ? 1 : id;
}

std::optional<BestFiveTable> tableOf(const std::optional<std::string>& bytes)
{
    if (!bytes)
        return std::nullopt;
    try {
        BestFiveTable table;
        MemorySource source(*bytes);
        TextReader text(source);
        ReadBestFiveFrom(text, [&](int index, const ResultRow& row) { table[static_cast<std::size_t>(index)] = row; });
        return table;
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

// The result vinkora.dat's bytes hold; none where none waits.
std::optional<Waiting> resultIn(const std::string& lastResult)
{
    std::int32_t points = 0;
    std::int32_t seconds = 0;
    try {
        MemorySource source(lastResult);
        TextReader text(source);
        ReadLastResultFrom(text, points, seconds);
    } catch (const EInOutError&) {
        return std::nullopt;
    }
    if (points < 1)
        return std::nullopt;
    return Waiting{0, points, seconds};
}

// ---- Our file as JSON ----

QString bytesText(const std::string& bytes)
{
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toBase64());
}

std::optional<std::string> textBytes(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded.toStdString();
}

QString idText(ResultId id)
{
    return QString::number(id);
}

std::optional<ResultId> idOf(const QJsonValue& value)
{
    bool ok = false;
    const ResultId id = value.toString().toULongLong(&ok);
    if (!ok || id == 0)
        return std::nullopt;
    return id;
}

QJsonArray waitingJson(const std::vector<Waiting>& waiting)
{
    QJsonArray list;
    for (const Waiting& w : waiting) {
        list.append(QJsonObject{{"id", idText(w.id)}, {"points", w.points}, {"seconds", w.seconds}});
    }
    return list;
}

std::optional<std::vector<Waiting>> waitingOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<Waiting> waiting;
    for (const auto& entry : value.toArray()) {
        const QJsonObject o = entry.toObject();
        const std::optional<ResultId> id = idOf(o.value("id"));
        if (!id || !o.value("points").isDouble() || !o.value("seconds").isDouble())
            return std::nullopt;
        if (!contains(waiting, *id))
            waiting.push_back({*id, o.value("points").toInt(), o.value("seconds").toInt()});
    }
    return waiting;
}

// Which folder our file was written in: a copy from another folder is not
// believed, as its results were never won here.
QString folderIdentity()
{
    struct stat info {};
    if (::stat(".", &info) != 0)
        return {};
    return QString::number(info.st_dev) + ":" + QString::number(info.st_ino);
}

QJsonArray idsJson(const std::vector<ResultId>& ids)
{
    QJsonArray list;
    for (const ResultId id : ids)
        list.append(idText(id));
    return list;
}

std::vector<ResultId> idsOf(const QJsonValue& value)
{
    std::vector<ResultId> ids;
    for (const auto& id : value.toArray())
        if (const auto known = idOf(id))
            ids.push_back(*known);
    return ids;
}

std::string ourFileBytes(const OurFile& ours)
{
    QJsonObject o{{"version", kVersion},
                  {"folder", folderIdentity()},
                  {"waiting", waitingJson(ours.waiting)},
                  {"saved", idsJson(ours.saved)},
                  {"lastResult", bytesText(ours.lastResult)}};
    if (ours.change) {
        const Change& c = *ours.change;
        QJsonObject change{{"lastResultBefore", bytesText(c.lastResultBefore)},
                           {"lastResultAfter", bytesText(c.lastResultAfter)},
                           {"taken", waitingJson(c.taken)},
                           {"saved", idsJson(c.saved)}};
        if (c.tableBefore)
            change.insert("tableBefore", bytesText(*c.tableBefore));
        if (c.tableAfter)
            change.insert("tableAfter", bytesText(*c.tableAfter));
        o.insert("change", change);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

std::optional<QJsonObject> ourJson(const std::optional<std::string>& bytes)
{
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(*bytes));
    if (!document.isObject() || document.object().value("version").toInt() != kVersion)
        return std::nullopt;
    return document.object();
}

std::optional<OurFile> parseOurFile(const std::optional<std::string>& bytes)
{
    const std::optional<QJsonObject> o = ourJson(bytes);
    if (!o || o->value("folder").toString() != folderIdentity())
        return std::nullopt;
    OurFile ours;
    const auto waiting = waitingOf(o->value("waiting"));
    const auto lastResult = textBytes(o->value("lastResult"));
    if (!waiting || !lastResult || !o->value("saved").isArray())
        return std::nullopt;
    ours.waiting = *waiting;
    ours.lastResult = *lastResult;
    ours.saved = idsOf(o->value("saved"));
    if (o->contains("change")) {
        const QJsonObject c = o->value("change").toObject();
        const auto before = textBytes(c.value("lastResultBefore"));
        const auto after = textBytes(c.value("lastResultAfter"));
        const auto taken = waitingOf(c.value("taken"));
        if (!before || !after || !taken)
            return std::nullopt;
        ours.change = Change{*before,
                             *after,
                             textBytes(c.value("tableBefore")),
                             textBytes(c.value("tableAfter")),
                             *taken,
                             idsOf(c.value("saved"))};
    }
    return ours;
}

// ---- The folder as one operation finds it ----

struct Folder {
    std::optional<OurFile> disk;  // our file as read: none when missing or not ours
    OurFile now;                  // with every result it must carry taken in
    std::optional<std::string> lastResult;
    std::optional<std::string> table;
    std::vector<std::string> keptFiles;  // taken in; removed once our file holds them
    // vinkora.dat's result that our file did not know, taken in here.
    ResultId adoptedId = 0;
    // The waiting result that vinkora.dat shows, and the identity of that
    // write of vinkora.dat.
    ResultId shown = 0;
    ResultId lastResultWrite = 0;
};

std::vector<std::string> keptFileNames()
{
    std::vector<std::string> names;
    DIR* folder = ::opendir(".");
    if (folder == nullptr)
        return names;
    // readdir shares nothing between streams, and this one is ours alone.
    while (const dirent* entry = ::readdir(folder)) {  // NOLINT(concurrency-mt-unsafe)
        const std::string name = entry->d_name;
        if (name.starts_with(kKeptPrefix) && name.size() == std::string_view(kKeptPrefix).size() + 16)
            names.push_back(name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

void takeIn(OurFile& ours, const Waiting& result)
{
    if (!contains(ours.waiting, result.id) && !contains(ours.saved, result.id))
        ours.waiting.push_back(result);
}

// Reads the folder; `locked`: under the lock, where a change on its way is
// completed first and kept files are taken in; `newTable`: the operation
// writes a table of its own over whatever stands, so a change whose table is
// not written yet is undone rather than completed only to be written over.
// Throws only when completing a change fails. Drops from `memory` what our
// file already holds.
Folder readFolder(std::vector<Waiting>& memory, bool locked, bool newTable = false)
{
    Folder f;
    f.disk = parseOurFile(readWhole(kOurResultsFile, kLargestOurFile));
    struct stat lastResultInfo {};
    f.lastResult = readResultFile(kLastResultFile, &lastResultInfo);
    const std::optional<std::string> lastResultRead = f.lastResult;
    f.table = readResultFile(kBestFiveFile);
    if (f.disk)
        f.now = *f.disk;
    if (f.now.change) {
        const Change change = *std::exchange(f.now.change, std::nullopt);
        // A table or vinkora.dat that somebody else wrote since is left as it
        // is. A change whose table can no longer be written is undone: the
        // results it took wait again.
        if (change.tableAfter && f.table != change.tableAfter && (newTable || f.table != change.tableBefore)) {
            for (const ResultId id : change.saved)
                std::erase(f.now.saved, id);
            for (const Waiting& w : change.taken) {
                std::erase(f.now.saved, w.id);
                takeIn(f.now, w);
            }
            f.now.lastResult = change.lastResultBefore;
        } else {
            if (change.tableAfter && locked && f.table != change.tableAfter)
                WriteWholeFile(kBestFiveFile, *change.tableAfter);
            if (change.tableAfter)
                f.table = change.tableAfter;
            if (f.lastResult == change.lastResultBefore || f.lastResult == change.lastResultAfter) {
                if (locked && f.lastResult != change.lastResultAfter)
                    WriteWholeFile(kLastResultFile, change.lastResultAfter);
                f.lastResult = change.lastResultAfter;
            }
            f.now.lastResult = change.lastResultAfter;
        }
    }
    if (f.lastResult) {
        // A write taken in as a result of its own shows that one; else the
        // most recent waiting result, where our file wrote it there. Bytes
        // that a change on its way is still to write have no write yet.
        f.lastResultWrite = f.lastResult == lastResultRead ? idOfWrite(lastResultInfo, *f.lastResult) : 0;
        if (contains(f.now.waiting, f.lastResultWrite) || contains(f.now.saved, f.lastResultWrite))
            f.shown = f.lastResultWrite;
        else if (*f.lastResult == f.now.lastResult && lastResultFor(f.now.waiting) == *f.lastResult &&
                 !f.now.waiting.empty())
            f.shown = f.now.waiting.back().id;
    }
    if (locked) {
        for (const std::string& name : keptFileNames()) {
            const std::optional<QJsonObject> o = ourJson(readWhole(name.c_str(), kLargestOurFile));
            if (const auto kept = o ? waitingOf(o->value("waiting")) : std::nullopt) {
                for (const Waiting& w : *kept)
                    takeIn(f.now, w);
                f.keptFiles.push_back(name);
            }
        }
    }
    // vinkora.dat as somebody else left it. Another result: that program's
    // win, which waits beside ours, won before this run's results in memory
    // (memory never holds what this run wrote there). Emptied: that program's
    // window took in a result, its own or ours, and nothing tells which; ours
    // keeps waiting, as a row twice is better than a result lost.
    if (f.lastResult && *f.lastResult != f.now.lastResult) {
        if (std::optional<Waiting> adopted = resultIn(*f.lastResult)) {
            adopted->id = f.lastResultWrite != 0 ? f.lastResultWrite : newId();
            takeIn(f.now, *adopted);
            f.adoptedId = adopted->id;
            f.shown = adopted->id;
        }
        f.now.lastResult = *f.lastResult;
    }
    // What our file holds, from a kept file that another game took in, is
    // the file's now: memory keeps only what no file of ours has written.
    if (f.disk)
        std::erase_if(memory, [&f](const Waiting& w) {
            return contains(f.disk->waiting, w.id) || contains(f.disk->saved, w.id);
        });
    for (const Waiting& w : memory)
        takeIn(f.now, w);
    return f;
}

// Results that can no longer beat row 5 leave the waiting list; the most
// recent stays, as vinkora.dat holds it.
void dropWhatCannotEnter(std::vector<Waiting>& waiting, const std::optional<BestFiveTable>& table)
{
    if (!table || waiting.empty())
        return;
    const Waiting mostRecent = waiting.back();
    std::erase_if(waiting, [&](const Waiting& w) { return !(w.points > 0 && w.points > table->back().points); });
    if (!contains(waiting, mostRecent.id))
        waiting.push_back(mostRecent);
}

bool somethingAt(const char* path)
{
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

bool isRegularFile(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Our file's write refused for good: a folder where this player may make no
// file, or something other than a regular file in its place. A refusal in a
// folder that takes files is a fault like any other.
bool noFileOfOursCanBeHere(const EInOutError& error)
{
    if (error.code() != InOutCodeOf(EACCES) && error.code() != InOutCodeOf(EROFS))
        return false;
    if (somethingAt(kOurResultsFile))
        return !isRegularFile(kOurResultsFile);
    return ::faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) != 0;
}

// The one way to the files: `next` (the folder's results as the operation
// leaves them) and the table, when it writes one, go to our file with the
// change announced, then vinkora.bst, vinkora.dat, and our file with the
// change done. Until our file holds them, this run's results wait in memory.
struct Commit {
    Folder& folder;
    OurFile next;
    std::optional<BestFiveTable> table;
    // A win writes vinkora.dat whatever stands there, as the original game
    // does; the rest leave one alone that cannot be read, as its own
    // opening has told.
    bool win = false;
    // The result that the window of this "Gerai" offers, as the folder holds it.
    ResultId offered = 0;
};

// What a write that failed or was cut short leaves to memory: each result
// of `carried`, what the operation had in hand at that point, that no file
// gives back. Our file gives back what it holds now (waiting, saved, or
// taken by the change on its way); vinkora.dat the one result it holds that
// our file does not know, which the next opening takes in anew. Both are
// read again, not trusted from the opening: something else may have deleted
// or spoiled our file meanwhile.
//
// The result a window offers is kept all the same, as vinkora.dat alone is
// the other program's to write over.
std::vector<Waiting> whatNoFileGivesBack(const std::vector<Waiting>& carried, ResultId offered)
{
    const std::optional<OurFile> ours = parseOurFile(readWhole(kOurResultsFile, kLargestOurFile));
    const auto held = [&ours](ResultId id) {
        return ours && (contains(ours->waiting, id) || contains(ours->saved, id) ||
                        (ours->change && contains(ours->change->taken, id)));
    };
    std::vector<Waiting> kept;
    for (const Waiting& w : carried)
        if (!held(w.id))
            kept.push_back(w);

    struct stat info {};
    const std::optional<std::string> lastResult = readResultFile(kLastResultFile, &info);
    if (!lastResult || (ours && ours->lastResult == *lastResult))
        return kept;
    const std::optional<Waiting> inLastResult = resultIn(*lastResult);
    if (!inLastResult)
        return kept;
    // It comes back under the identity of its write. Where our file holds
    // that one, nothing comes back; where it is among these, it is the one
    // given back, though the offered one stays in memory all the same, as
    // taking it in again adds nothing. A result of ours that it shows comes
    // back under another identity; results of the same figures are alike,
    // so any of them but the offered one is the one it gives back.
    const ResultId comesBackAs = idOfWrite(info, *lastResult);
    if (held(comesBackAs))
        return kept;
    auto given = std::find_if(kept.begin(), kept.end(), [&](const Waiting& w) { return w.id == comesBackAs; });
    if (given != kept.end()) {
        if (given->id != offered)
            kept.erase(given);
        return kept;
    }
    for (auto w = kept.end(); given == kept.end() && w != kept.begin();)
        if (--w; w->points == inLastResult->points && w->seconds == inLastResult->seconds && w->id != offered)
            given = w;
    if (given != kept.end())
        kept.erase(given);
    return kept;
}

void commitTo(Commit c, std::vector<Waiting>& memory)
{
    Folder& f = c.folder;
    OurFile& next = c.next;
    dropWhatCannotEnter(next.waiting, c.table ? c.table : tableOf(f.table));
    while (next.saved.size() > kSavesRemembered)
        next.saved.erase(next.saved.begin());
    const std::string lastResult = lastResultFor(next.waiting);
    const std::optional<std::string> table = c.table ? std::optional(BestFiveBytes(*c.table)) : std::nullopt;
    next.lastResult = lastResult;
    OurFile announced = next;
    announced.change = Change{f.lastResult.value_or(""), lastResult, f.table, table, {}, {}};
    for (const Waiting& w : f.now.waiting)
        if (!contains(next.waiting, w.id))
            announced.change->taken.push_back(w);
    for (const ResultId id : next.saved)
        if (!contains(f.now.saved, id))
            announced.change->saved.push_back(id);

    // Until the table is written the operation carries all it found; after
    // that, what it leaves waiting.
    const std::vector<Waiting>* carried = &f.now.waiting;
    bool ours = true;
    bool wroteLastResult = false;
    // Where no file of ours can be, vinkora.dat alone held the result it
    // showed, and writing over it loses it as the original game's win does.
    const auto leftToMemory = [&] {
        std::vector<Waiting> left = *carried;
        if (!ours && wroteLastResult)
            std::erase_if(left, [&f](const Waiting& w) { return w.id == f.adoptedId; });
        memory = whatNoFileGivesBack(left, c.offered);
    };
    try {
        try {
            WriteWholeFile(kOurResultsFile, ourFileBytes(announced));
        } catch (const EInOutError& error) {
            // A folder where no file of ours can be made, or something else in
            // its place: the two result files alone, as ever. Anything else
            // stops here, before either is touched.
            if (!noFileOfOursCanBeHere(error))
                throw;
            ours = false;
        }
        if (ours)
            for (const std::string& name : f.keptFiles)
                ::unlink(name.c_str());
        if (table && f.table != table) {
            try {
                WriteWholeFile(kBestFiveFile, *table);
            } catch (const EInOutError&) {
                // The table as it was: nothing of the change is done, and our
                // file says so again, or else completes it at the next opening.
                if (ours) {
                    try {
                        WriteWholeFile(kOurResultsFile, ourFileBytes(f.now));
                    } catch (const EInOutError&) {
                    }
                }
                throw;
            }
        }
        carried = &next.waiting;
        // Written anew also where it shows another result of the same
        // figures now, so that each write of it shows one result.
        const bool showsAnother = !next.waiting.empty() && f.lastResult && next.waiting.back().id != f.shown;
        if ((f.lastResult != lastResult || showsAnother) && (c.win || f.lastResult || !somethingAt(kLastResultFile))) {
            WriteWholeFile(kLastResultFile, lastResult);
            wroteLastResult = true;
        }
        if (ours) {
            try {
                WriteWholeFile(kOurResultsFile, ourFileBytes(next));
                // Our file holds all that still waits: nothing to read again.
                memory.clear();
                return;
            } catch (const EInOutError&) {
                // The announced change is done already: the next opening finds it so.
            }
        }
    } catch (const EInOutError&) {
        leftToMemory();
        throw;
    }
    leftToMemory();
}

// The identity under which `ours` holds the offered result as waiting: its
// own, or, where our file lost it since and took it in again from the
// vinkora.dat that showed it, that one. 0: none holds it.
ResultId heldAs(const OurFile& ours, const Offer& offer)
{
    if (contains(ours.waiting, offer.id))
        return offer.id;
    if (offer.comesBackAs != 0 && contains(ours.waiting, offer.comesBackAs))
        return offer.comesBackAs;
    return 0;
}

// Whether `ours` records the offered result saved, under either identity.
bool savedIn(const OurFile& ours, const Offer& offer)
{
    return contains(ours.saved, offer.id) || (offer.comesBackAs != 0 && contains(ours.saved, offer.comesBackAs));
}

// Results written to a kept file of their own beside ours, without the
// lock; the next opening under the lock takes them in, in the order of the
// names, and a result already known there is taken once. The name is the
// time in microseconds, so that kept files are taken in as they were won,
// and 13 random bits, so that no other game takes it.
std::string keepAside(const std::vector<Waiting>& results)
{
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const auto order = (static_cast<unsigned long long>(micros) << 13) | (newId() & 0x1fffU);
    char name[64];
    std::snprintf(name, sizeof name, "%s%016llx", kKeptPrefix, order);
    const QJsonObject kept{{"version", kVersion}, {"waiting", waitingJson(results)}};
    WriteWholeFile(name, QJsonDocument(kept).toJson(QJsonDocument::Compact).toStdString() + "\n");
    return name;
}

}  // namespace

// A kept file of this run that is gone was taken in by another game, which
// wrote our file first: the result is the file's now, not memory's, lest it
// come back a second time should our file be lost. A game takes in every
// kept file it finds, so the gone ones are the oldest.
void WonResults::forgetWhatOthersTookIn()
{
    std::size_t gone = 0;
    while (gone < keptAside_.size() && !somethingAt(keptAside_[gone].second.c_str()))
        ++gone;
    for (std::size_t k = 0; k < gone; ++k)
        std::erase_if(memory_, [id = keptAside_[k].first](const Waiting& w) { return w.id == id; });
    keptAside_.erase(keptAside_.begin(), keptAside_.begin() + static_cast<std::ptrdiff_t>(gone));
}

WonResults::WonResults(std::chrono::milliseconds patience) : patience_(patience) {}
WonResults::~WonResults() = default;

void WonResults::setWindowHooks(WindowHooks hooks)
{
    hooks_ = std::move(hooks);
}

void WonResults::saveLastResult(std::int32_t points, std::int32_t seconds)
{
    forgetWhatOthersTookIn();
    const Waiting result{newId(), points, seconds};
    justWon_ = result.id;
    memory_.push_back(result);
    try {
        std::optional<ResultsLock> lock;
        try {
            lock.emplace(patience_);
        } catch (const EInOutError& error) {
            // Another game keeps the files: offered from memory, and kept in
            // the files at the next write.
            // Kept beside the files as well, so that a kill before the next
            // write loses nothing.
            if (error.code() == ResultsLock::kHeldElsewhere) {
                try {
                    keptAside_.emplace_back(result.id, keepAside({result}));
                } catch (const EInOutError&) {
                }
                return;
            }
            throw;
        }
        Folder folder = readFolder(memory_, true);
        commitTo({folder, folder.now, std::nullopt, true}, memory_);
    } catch (const EInOutError& error) {
        if (!hooks_.report)
            throw;
        hooks_.report(error);
    }
}

void WonResults::showBestFive()
{
    if (hooks_.showBestFive)
        hooks_.showBestFive();
}

Offer WonResults::offer()
{
    forgetWhatOthersTookIn();
    Offer offer;
    // Where the lock is free this moment, a change left on its way, kept
    // files, results in memory and vinkora.dat's own result go to our file
    // first; what fails keeps waiting where it was.
    try {
        const ResultsLock lock(std::chrono::milliseconds(0));
        Folder locked = readFolder(memory_, true);
        const bool news = locked.disk ? locked.disk->change || !locked.keptFiles.empty() ||
                                            ourFileBytes(*locked.disk) != ourFileBytes(locked.now)
                                      : !locked.now.waiting.empty();
        if (news)
            commitTo({locked, locked.now, std::nullopt}, memory_);
    } catch (const EInOutError&) {
    }
    const Folder folder = readFolder(memory_, false);
    const std::vector<Waiting>& candidates = folder.now.waiting;
    try {
        ReadLastResult(kLastResultFile, v_.LastScore, v_.LastTime);
    } catch (const EInOutError&) {
        // A result kept elsewhere is offered all the same.
        if (candidates.empty())
            throw;
        v_.LastScore = candidates.back().points;
        v_.LastTime = candidates.back().seconds;
    }
    // Nothing waits, while another game completes a change on its way:
    // vinkora.dat as that change leaves it, not the result it has saved.
    if (candidates.empty() && folder.disk && folder.disk->change && folder.lastResult) {
        v_.LastScore = 0;
        v_.LastTime = 0;
        try {
            MemorySource source(*folder.lastResult);
            TextReader text(source);
            ReadLastResultFrom(text, v_.LastScore, v_.LastTime);
        } catch (const EInOutError&) {
        }
    }
    std::vector<ResultRow> rows;
    const auto rank = [&] {
        StartRanking(v_);
        for (std::size_t i = 0; i < rows.size(); ++i)
            CountRow(v_, static_cast<int>(i), rows[i]);
    };
    try {
        ReadBestFive(kBestFiveFile, [&rows](int, const ResultRow& row) { rows.push_back(row); });
    } catch (const EInOutError&) {
        rank();
        throw;
    }
    std::copy(rows.begin(), rows.end(), offer.tableRead.begin());
    offer.complete = true;

    // The window of a win offers that win's result while it waits; any other
    // the earliest won that beats row 5, else the most recent.
    const ResultId own = std::exchange(justWon_, std::nullopt).value_or(0);
    const Waiting* offered = nullptr;
    for (const Waiting& w : candidates)
        if (w.id == own)
            offered = &w;
    for (const Waiting& w : candidates)
        if (offered == nullptr && w.points > 0 && w.points > offer.tableRead.back().points)
            offered = &w;
    if (offered == nullptr && !candidates.empty())
        offered = &candidates.back();
    if (offered != nullptr) {
        v_.LastScore = offered->points;
        v_.LastTime = offered->seconds;
        offer.id = offered->id;
        if (offered->id == folder.shown)
            offer.comesBackAs = folder.lastResultWrite;
        offer.points = offered->points;
        offer.seconds = offered->seconds;
    }
    rank();
    if (ResultEnters(v_)) {
        TakeInWaitingResult(v_);
        offer.takenIn = true;
    }
    return offer;
}

void WonResults::save(const Offer& offer, const std::string& nameBytes)
{
    forgetWhatOthersTookIn();
    if (v_.LastScore <= 0)
        return;
    std::optional<ResultsLock> lock;
    Folder folder;
    try {
        lock.emplace(patience_);
        NameNewRow(v_, nameBytes);
        folder = readFolder(memory_, true);
    } catch (const EInOutError&) {
        // No lock, or a change on its way that could not be completed: the
        // offered result, unless our file as it stands holds it, waits in
        // memory, as vinkora.dat alone is the other program's to overwrite.
        const OurFile known = readFolder(memory_, false).disk.value_or(OurFile{});
        if (offer.takenIn && !savedIn(known, offer) && heldAs(known, offer) == 0 && !contains(memory_, offer.id))
            memory_.push_back({offer.id, offer.points, offer.seconds});
        throw;
    }
    OurFile next = folder.now;
    if (!offer.complete) {
        commitTo({folder, next, v_.Rows}, memory_);  // the table the window shows
        return;
    }
    const std::optional<BestFiveTable> current = tableOf(folder.table);
    if (!offer.takenIn) {
        // The result stays out: the table goes back as this window read it,
        // or as another game has written it since.
        if (current && *current != offer.tableRead)
            v_.Rows = *current;
        commitTo({folder, next, v_.Rows}, memory_);
        return;
    }
    BestFiveTable table = current.value_or(offer.tableRead);
    v_.Rows = table;  // unless it enters below
    if (savedIn(next, offer)) {
        // Another window saved it. A change on its way that this opening
        // completed is recorded done, lest a later opening undo it.
        if (folder.disk && folder.disk->change)
            commitTo({folder, next, std::nullopt}, memory_);
        return;
    }
    // Saved whether or not our file knows it: only a recorded save stops it.
    // Known to this window alone, it waits in memory should the save fail.
    ResultId id = heldAs(next, offer);
    if (id == 0) {
        id = offer.id;
        folder.now.waiting.push_back({id, offer.points, offer.seconds});
    }
    // Out where a better five stands now; only a row in the table is a
    // save, so that a window still offering it saves it should an older
    // table come back.
    const bool entered = InsertResult(table, {nameBytes, offer.points, offer.seconds});
    std::erase_if(next.waiting, [&](const Waiting& w) { return w.id == id || w.id == offer.id; });
    if (entered) {
        next.saved.push_back(offer.id);
        if (id != offer.id)
            next.saved.push_back(id);
    }
    commitTo({folder, next, table, false, id}, memory_);
    v_.Rows = table;
}

void WonResults::reset()
{
    forgetWhatOthersTookIn();
    ResetRows(v_);
    ResultsLock lock(patience_);
    Folder folder = readFolder(memory_, true, true);
    commitTo({folder, folder.now, v_.Rows}, memory_);
}

void WonResults::flush()
{
    forgetWhatOthersTookIn();
    if (memory_.empty())
        return;
    try {
        ResultsLock lock(patience_);
        Folder folder = readFolder(memory_, true);
        commitTo({folder, folder.now, std::nullopt}, memory_);
    } catch (const EInOutError&) {
        // Kept below, in a file of its own.
    }
    if (memory_.empty())
        return;
    keepAside(memory_);
    memory_.clear();
}

}  // namespace vinkora
