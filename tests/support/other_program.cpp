// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/other_program.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace vinkora::testing {
namespace {

// A file that cannot be opened gives an empty string, like an empty one. Binary mode keeps the
// "\r\n" that ParseTableBytes looks for.
std::string bytesOf(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeWhole(const char* path, const std::string& bytes)
{
    // Cut, then written: the original program's single write.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

void OtherProgram::win(std::int32_t score, std::int32_t seconds)
{
    writeWhole("vinkora.dat", std::to_string(score) + " " + std::to_string(seconds) + "\r\n");
    if (oracle_)
        oracle_->won(-1, score, seconds, false);
    openWindow();
}

void OtherProgram::openWindow()
{
    std::istringstream last(bytesOf("vinkora.dat"));
    lastScore_ = 0;
    lastTime_ = 0;
    // A number too large would leave the type's limit here. Once the score fails, the time fails
    // too.
    if (!(last >> lastScore_))
        lastScore_ = 0;
    if (!(last >> lastTime_))
        lastTime_ = 0;
    // Bytes that do not parse leave the rows held before.
    if (const auto table = ParseTableBytes(bytesOf("vinkora.bst")))
        rows_ = *table;
    newRank_ = 6;
    // With rows 50, 40, 30, 20, 10 a score of 35 beats three, giving rank 3; a tie ranks below the
    // older row.
    for (const TableRow& row : rows_)
        if (row.points < lastScore_)
            --newRank_;
    open_ = true;
    if (lastScore_ == 0 || lastScore_ <= rows_.back().points)
        return;
    // Bottom up, so a row is copied before it is overwritten; the old fifth drops out.
    for (int k = 4; k >= newRank_; --k)
        rows_[static_cast<std::size_t>(k)] = rows_[static_cast<std::size_t>(k - 1)];
    rows_[static_cast<std::size_t>(newRank_ - 1)] = {"", lastScore_, lastTime_};
    // From here until gerai the result is held in rows_ alone.
    writeWhole("vinkora.dat", "");
    if (oracle_)
        oracle_->otherProgramTookIn(lastScore_, lastTime_);
}

void OtherProgram::gerai(const std::string& name)
{
    open_ = false;
    if (lastScore_ <= 0)
        return;
    // At rank 6 the rows go back as read.
    if (newRank_ <= 5)
        rows_[static_cast<std::size_t>(newRank_ - 1)].name = name.substr(0, 9);
    const std::string overwritten = bytesOf("vinkora.bst");
    writeWhole("vinkora.bst", TableBytesOf(rows_));
    if (oracle_)
        oracle_->otherProgramWroteTable(overwritten);
}

}  // namespace vinkora::testing
