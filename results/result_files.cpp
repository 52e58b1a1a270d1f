// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/result_files.h"

#include "results/regular_file.h"
#include "results/result_text.h"

namespace vinkora {

// Each operation pairs the text form of a result file with one whole-file write or one reading
// from start to close.
void WriteLastResult(const std::string& path, std::int32_t score, std::int32_t seconds)
{
    WriteWholeFile(path, LastResultBytes(score, seconds));
}

void ReadLastResult(const std::string& path, std::int32_t& score, std::int32_t& seconds)
{
    InputFile file(path);
    TextReader text(file);
    ReadLastResultFrom(text, score, seconds);
    // Closed by hand so that a failing close throws too, though both values are already stored by
    // then.
    file.close();
}

void EmptyLastResult(const std::string& path)
{
    // Empty bytes still replace the content, so the file stays in place.
    WriteWholeFile(path, {});
}

void ReadBestFive(const std::string& path, const RowCallback& onRow)
{
    InputFile file(path);
    TextReader text(file);
    ReadBestFiveFrom(text, onRow);
    file.close();
}

void WriteBestFive(const std::string& path, const BestFiveTable& table)
{
    WriteWholeFile(path, BestFiveBytes(table));
}

}  // namespace vinkora
