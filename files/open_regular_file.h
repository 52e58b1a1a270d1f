// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include "files/file_descriptor.h"

namespace vinkora {

// What opening a file for the game found. Only a regular file is kept open:
// a FIFO, a device, a socket or a folder in a file's place is never read, so
// nothing waits on a FIFO's writer and nothing feeds us without end.
struct RegularFileOpening {
    FileDescriptor file;      // open and blocking, when a regular file was found
    int error = 0;            // errno of a failed open or look at the file
    bool notRegular = false;  // something else stands at the path
    struct stat info {};      // the opened file's, for its size and identity

    bool opened() const { return file.isOpen(); }
};

// Opens with `flags` (O_RDONLY, O_WRONLY, ...) without waiting, then looks at
// what was opened, whatever stood at the path a moment before.
RegularFileOpening OpenRegularFile(const char* path, int flags);

}  // namespace vinkora
