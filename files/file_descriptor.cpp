// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace vinkora {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int FileDescriptor::close()
{
    if (fd_ < 0)
        return 0;
    // Linux frees the descriptor even when close() is interrupted.
    if (::close(release()) != 0 && errno != EINTR)
        return errno;
    return 0;
}

}  // namespace vinkora
