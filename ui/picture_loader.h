#pragma once

#include <QImage>
#include <string>

namespace vinkora {

// Loads a picture named the game's way: a path relative to the current
// folder with '\' between folders, e.g. "paveiksliukai\knopka.bmp". Only
// bitmaps (".bmp", any letter case) are known. Returns a Format_RGB32 image.
// Throws vinkora::Error: "Unknown picture file extension (.<ext>)",
// "Cannot open file <name>" or "Bitmap image is not valid".
QImage loadPicture(const std::string& name);

}  // namespace vinkora
