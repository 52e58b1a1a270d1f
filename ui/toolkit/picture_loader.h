// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

namespace vinkora {

// Loads a picture named the game's way: a path relative to the current
// folder with '\' between folders, e.g. "paveiksliukai\knopka.bmp". Only
// bitmaps (".bmp", any letter case) in regular files are read. Returns a
// Format_RGB32 image.
// Throws vinkora::Error: "Unknown picture file extension (.<ext>)",
// "Cannot open file <name>" (also for a folder, FIFO, device or socket) or
// "Bitmap image is not valid".
//
// Every load opens the file and looks at it; a file with the same device,
// inode, size and modification time as one decoded lately gives that
// picture again without decoding it anew.
QImage loadPicture(const std::string& name);

// How many times this run has decoded a file, for tests and measurements.
std::uint64_t pictureDecodes();

}  // namespace vinkora
