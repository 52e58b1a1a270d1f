// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace vinkora::testing {

// A fault that a test sets up and that lasts while the object lives. ok() is
// false, with the reason, where this machine allows none.
class FaultSetUp {
public:
    FaultSetUp() = default;
    FaultSetUp(const FaultSetUp&) = delete;
    FaultSetUp& operator=(const FaultSetUp&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }

protected:
    ~FaultSetUp() = default;
    std::string why_;
};

// A file or folder that may not be written: the immutable attribute (works as
// root on ext4), or without root, permission bits.
class Unwritable : public FaultSetUp {
public:
    explicit Unwritable(const std::string& path);
    ~Unwritable();

private:
    std::string path_;
    bool immutable_ = false;
    unsigned oldMode_ = 0;
};

// A 16 KiB tmpfs mounted on a new folder (needs root).
class SmallDisk : public FaultSetUp {
public:
    explicit SmallDisk(const std::string& folder);
    ~SmallDisk();

    const std::string& path() const { return folder_; }
    // Writes a file "filler" until the disk is full.
    void fill() const;

private:
    std::string folder_;
};

// Every file descriptor in use, under a lowered limit.
class NoFreeDescriptors : public FaultSetUp {
public:
    NoFreeDescriptors();
    ~NoFreeDescriptors();

private:
    unsigned long long oldLimit_ = 0;
    std::vector<int> taken_;
};

}  // namespace vinkora::testing
