// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes read as either result file. Reading may fail only
// with "Invalid numeric input", reads the same whatever pieces the bytes come
// in, and a table read whole writes back to bytes that read as the same table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "results/in_out_error.h"
#include "results/ranking.h"
#include "results/result_text.h"

namespace {

using namespace vinkora;

// Feeds the same input to both readers and aborts on the first broken rule, which the fuzzer
// reports as a crash. fuzzLastResult() reads, writes and reads again; fuzzBestFive() first
// compares two readings in different pieces, then makes its own round trip. Unlike assert(), this
// check also works in builds with NDEBUG.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// rows counts the rows delivered before the end or a failure, and so is also the next index
// expected.
struct BestFiveReading {
    BestFiveTable table;
    int rows = 0;
    bool failed = false;
};

BestFiveReading readBestFive(std::string_view bytes, std::size_t piece)
{
    MemorySource source(bytes, piece);
    TextReader text(source);
    BestFiveReading reading;
    try {
        ReadBestFiveFrom(text, [&](int index, const ResultRow& row) {
            require(index == reading.rows, "rows in order");
            require(row.name.size() <= kNameCapacity, "a name of at most nine bytes");
            require(row.name.find('\r') == std::string::npos, "no CR in a name");
            // Stores the row and moves the count on, after the index check above has compared
            // against the old count.
            reading.table[static_cast<std::size_t>(reading.rows++)] = row;
        });
    } catch (const EInOutError& error) {
        require(error.code() == 106, "only invalid numbers fail");
        reading.failed = true;
    }
    return reading;
}

void fuzzLastResult(std::string_view bytes)
{
    MemorySource source(bytes);
    TextReader text(source);
    std::int32_t score = 0;
    std::int32_t seconds = 0;
    try {
        ReadLastResultFrom(text, score, seconds);
    } catch (const EInOutError& error) {
        require(error.code() == 106, "only invalid numbers fail");
        return;
    }
    const std::string bytesWritten = LastResultBytes(score, seconds);
    MemorySource written(bytesWritten);
    TextReader again(written);
    std::int32_t scoreAgain = 0;
    std::int32_t secondsAgain = 0;
    // Outside any try: if the written bytes did not read, the exception would leave the target and
    // stop the run.
    ReadLastResultFrom(again, scoreAgain, secondsAgain);
    require(scoreAgain == score && secondsAgain == seconds, "a last result reads back");
}

void fuzzBestFive(std::string_view bytes)
{
    const BestFiveReading whole = readBestFive(bytes, SIZE_MAX);
    // Pieces of three can split a number or a CR LF pair, which must change neither the rows nor
    // the failure.
    const BestFiveReading inPieces = readBestFive(bytes, 3);
    require(whole.rows == inPieces.rows && whole.failed == inPieces.failed && whole.table == inPieces.table,
            "the same reading in pieces");
    // Short input, even empty, may not end quietly with fewer rows.
    require(whole.failed || whole.rows == kRowCount, "five rows unless it failed");
    if (whole.failed)
        return;
    for (const ResultRow& row : whole.table)
        if (row.name.find('\n') != std::string::npos)
            return;  // an LF read into a name breaks the lines when written
    const std::string written = BestFiveBytes(whole.table);
    const BestFiveReading again = readBestFive(written, SIZE_MAX);
    require(!again.failed && again.table == whole.table, "a table reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Only a view: the bytes stay the fuzzer's and are valid until this call returns.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzLastResult(bytes);
    fuzzBestFive(bytes);
    return 0;
}
