// SPDX-License-Identifier: GPL-3.0-or-later
// write_fresh_results FOLDER: the two result files of a fresh game folder, no
// result waiting and the reset table, written by the game's own writers. The
// staged game, the installed launcher and the benchmarks copy them from here.

#include <cstdio>
#include <exception>
#include <string>

#include "results/ranking.h"
#include "results/result_files.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        vinkora::EmptyLastResult(folder + "/" + vinkora::kLastResultFile);
        vinkora::WriteBestFive(folder + "/" + vinkora::kBestFiveFile, vinkora::ResetTable());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
