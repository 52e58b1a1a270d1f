// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_files.h"

#include <fstream>
#include <iterator>

namespace vinkora::testing {

// Reads whole files in binary and builds paths under the build's VINKORA_STAGE_DIR; a file that
// cannot be opened gives an empty string.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string stagedSound(const std::string& name)
{
    return std::string(VINKORA_STAGE_DIR) + "/" + name;
}

}  // namespace vinkora::testing
