// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/open_regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace vinkora {

// Opens a path and hands over a blocking descriptor only when a regular file was opened; otherwise
// the result carries an errno or notRegular.
RegularFileOpening OpenRegularFile(const char* path, int flags)
{
    RegularFileOpening opening;
    int fd = -1;
    // O_NONBLOCK keeps the open from waiting for a FIFO's other end; a signal's interruption just
    // retries.
    do
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        opening.error = errno;
        return opening;
    }
    // Owns the descriptor from here: each path that doesn't move it out closes it on return.
    FileDescriptor file(fd);
    if (::fstat(fd, &opening.info) != 0) {
        opening.error = errno;
    } else if (!S_ISREG(opening.info.st_mode)) {
        opening.notRegular = true;
    } else {
        // Opened without waiting; read and written as usual from here on.
        const int status = ::fcntl(fd, F_GETFL);
        if (status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0)
            opening.file = std::move(file);
        else
            opening.error = errno;
    }
    return opening;
}

}  // namespace vinkora
