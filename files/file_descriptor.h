// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace vinkora {

// An open file descriptor, closed when this goes unless it was released.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes it now: 0, or the errno of a close that failed.
    int close();

private:
    int fd_ = -1;
};

}  // namespace vinkora
