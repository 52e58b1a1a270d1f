// SPDX-License-Identifier: GPL-3.0-or-later
#include "deal.h"

namespace vinkora {

// Deals the cards: each picture name goes into the pool twice, then the pool is emptied at random
// onto the board, and a cell's partner is found by comparing names. FillPicturePool has to run
// before each Deal, since dealing shifts the pool and leaves repeated entries in its tail.
const std::array<std::string_view, kPairCount> PictureFiles = {
    "paveiksliukai\\tech16.bmp",     "paveiksliukai\\chem16.bmp",     "paveiksliukai\\earth16.bmp",
    "paveiksliukai\\chip16.bmp",     "paveiksliukai\\constr16.bmp",   "paveiksliukai\\factry16.bmp",
    "paveiksliukai\\Financ16.bmp",   "paveiksliukai\\handsh16.bmp",   "paveiksliukai\\ship16.bmp",
    "paveiksliukai\\skylin16.bmp",   "paveiksliukai\\waves16.bmp",    "paveiksliukai\\alarm16.bmp",
    "paveiksliukai\\bookshut16.bmp", "paveiksliukai\\calculat16.bmp", "paveiksliukai\\comppc16.bmp",
    "paveiksliukai\\floppy16.bmp",   "paveiksliukai\\ARROW3U16.bmp",  "paveiksliukai\\BULBOFF16.bmp",
    "paveiksliukai\\CDDRIVE16.bmp",  "paveiksliukai\\FIRSTAID16.bmp", "paveiksliukai\\HOURGLAS16.bmp",
    "paveiksliukai\\KEY16.bmp",      "paveiksliukai\\LOCKSHUT16.bmp", "paveiksliukai\\TRASH16.bmp",
};

void FillPicturePool(GameState& state)
{
    for (std::size_t k = 0; k < PictureFiles.size(); ++k) {
        // Picture k takes two neighbouring slots: k = 0 fills 0 and 1, k = 23 fills 46 and 47.
        state.PicturePool[2 * k] = PictureFiles[k];
        state.PicturePool[2 * k + 1] = PictureFiles[k];
    }
}

void Deal(GameState& state, RandomDraw& random)
{
    auto& pool = state.PicturePool;
    for (int d = 1; d <= kCellCount; ++d) {
        // The range shrinks with the entries left: the first cell draws from 0 to 47, the last
        // only 0, so each entry is dealt exactly once.
        const auto r = static_cast<std::size_t>(random.draw(kCellCount + 1 - d));
        state.Board[static_cast<std::size_t>(d)] = pool[r];
        // The gap always closes up to slot 46; the stale tail is never drawn.
        for (std::size_t j = r; j + 1 < pool.size(); ++j)
            pool[j] = pool[j + 1];
    }
}

int PartnerCell(const GameState& state, int cell)
{
    if (cell < 1 || cell > kCellCount)
        return 0;
    const std::string& picture = state.Board[static_cast<std::size_t>(cell)];
    // Before the first deal all names are empty and would match one another.
    if (picture.empty())
        return 0;
    for (int other = 1; other <= kCellCount; ++other)
        if (other != cell && state.Board[static_cast<std::size_t>(other)] == picture)
            return other;
    return 0;
}

}  // namespace vinkora
