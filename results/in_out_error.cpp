// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/in_out_error.h"

#include <cerrno>

namespace vinkora {

EInOutError::EInOutError(int code) : std::runtime_error(messageFor(code)), code_(code) {}

std::string EInOutError::messageFor(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    // EINVAL, 22 on Linux, has no code of its own and ends here as "I/O error 22".
    default: return "I/O error " + std::to_string(code);
    }
}

int InOutCodeOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return 2;
    case ENOTDIR:  // a part of the path is no folder
    case ENAMETOOLONG:
    case ELOOP:  // the path cannot be resolved
        return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:  // an immutable file or folder
    case EISDIR:
    case EROFS: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    default: return errorNumber;
    }
}

}  // namespace vinkora
