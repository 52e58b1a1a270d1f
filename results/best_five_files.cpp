#include "results/best_five_files.h"

#include <optional>
#include <utility>

#include "results/in_out_error.h"
#include "results/regular_file.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/results_lock.h"

namespace vinkora {

namespace {

std::function<void()>& betweenSaveWrites()
{
    static std::function<void()> step;
    return step;
}

FileStamp stampOf(const struct stat& info)
{
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool writtenAfter(const FileStamp& later, const FileStamp& earlier)
{
    return later.written.tv_sec != earlier.written.tv_sec ? later.written.tv_sec > earlier.written.tv_sec
                                                          : later.written.tv_nsec > earlier.written.tv_nsec;
}

struct ReadTable {
    BestFiveTable rows;
    FileStamp stamp;
};

// The table as the file holds it now; none when it cannot be read whole.
std::optional<ReadTable> currentTable()
{
    try {
        InputFile file(kBestFiveFile);
        TextReader text(file);
        ReadTable table;
        ReadBestFiveFrom(text, [&](int index, const ResultRow& row) {
            table.rows[static_cast<std::size_t>(index)] = row;
        });
        table.stamp = stampOf(file.info());
        file.close();
        return table;
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

// Whether vinkora.dat still holds the result that the loading read there:
// the same version of the file, with the same points and seconds.
bool stillWaiting(const BestFiveLoading& loading)
{
    try {
        InputFile file(kLastResultFile);
        TextReader text(file);
        std::int32_t score = 0;
        std::int32_t seconds = 0;
        ReadLastResultFrom(text, score, seconds);
        file.close();
        return stampOf(file.info()) == loading.waiting && score == loading.score && seconds == loading.seconds;
    } catch (const EInOutError&) {
        return false;
    }
}

}  // namespace

void LoadBestFive(BestFiveVariables& v, BestFiveLoading& loading)
{
    loading = {};
    ResultsLock lock(ResultsLock::Kind::Shared);
    {
        InputFile file(kLastResultFile);
        TextReader text(file);
        ReadLastResultFrom(text, v.LastScore, v.LastTime);
        file.close();
        loading.score = v.LastScore;
        loading.seconds = v.LastTime;
        loading.waiting = stampOf(file.info());
    }
    StartRanking(v);
    InputFile file(kBestFiveFile);
    TextReader text(file);
    ReadBestFiveFrom(text, [&v](int index, const ResultRow& row) { CountRow(v, index, row); });
    file.close();
    loading.complete = true;

    if (!ResultEnters(v))
        return;
    const BestFiveTable table = TableOf(v);
    loading.rowsHoldingIt = RowsHolding(table, v.LastScore, v.LastTime);
    // Neither file may change its format, so their write times tell: a table
    // written after the result, with a row of its points and seconds, was
    // written by the save that took it in. A later game's result with the same
    // figures is newer than the table and still enters.
    if (writtenAfter(stampOf(file.info()), loading.waiting) && loading.rowsHoldingIt > 0) {
        loading.alreadyIn = true;
        v.LastScore = 0;
        v.LastTime = 0;
        StartRanking(v);
        return;
    }
    TakeInWaitingResult(v);
    loading.takenIn = true;
}

void SaveWithName(BestFiveVariables& v, const BestFiveLoading& loading, const std::string& nameBytes)
{
    if (v.LastScore <= 0)
        return;
    ResultsLock lock(ResultsLock::Kind::Exclusive);
    const BestFiveTable loaded = TableOf(v);
    NameNewRow(v, nameBytes);
    std::optional<ReadTable> current = loading.complete ? currentTable() : std::nullopt;
    if (!loading.takenIn) {
        // The result stays out: the table goes back as this window read it,
        // or as another game has written it since.
        const bool changed = current && current->rows != loaded;
        WriteBestFive(kBestFiveFile, changed ? current->rows : TableOf(v));
        if (changed)
            SetTable(v, current->rows);
        return;
    }
    if (!current) {
        WriteBestFive(kBestFiveFile, TableOf(v));  // what the window shows
    } else if (RowsHolding(current->rows, loading.score, loading.seconds) > loading.rowsHoldingIt) {
        // A row more of these figures than this window read: another window
        // over the same waiting result has saved it since.
        SetTable(v, current->rows);
    } else {
        const bool entered = InsertResult(current->rows, {nameBytes, loading.score, loading.seconds});
        WriteBestFive(kBestFiveFile, current->rows);
        SetTable(v, current->rows);
        if (!entered)
            return;  // better results came meanwhile: it stays waiting
    }
    if (betweenSaveWrites())
        betweenSaveWrites()();
    // Only now is the result safely in the table's file.
    if (stillWaiting(loading))
        EmptyLastResult(kLastResultFile);
}

void WriteResetTable(const BestFiveVariables& v, const BestFiveLoading& loading)
{
    ResultsLock lock(ResultsLock::Kind::Exclusive);
    WriteBestFive(kBestFiveFile, TableOf(v));
    if (loading.alreadyIn && stillWaiting(loading))
        EmptyLastResult(kLastResultFile);
}

void SaveWaitingResult(std::int32_t score, std::int32_t seconds)
{
    ResultsLock lock(ResultsLock::Kind::Exclusive);
    WriteLastResult(kLastResultFile, score, seconds);
}

void SetBetweenSaveWrites(std::function<void()> step) { betweenSaveWrites() = std::move(step); }

}  // namespace vinkora
