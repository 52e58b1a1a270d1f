// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "files/open_regular_file.h"
#include "sound/media_error.h"

namespace vinkora {

namespace {

// Reads a whole sound file into memory, allocating its buffer only once the file has opened as a
// regular one within the limit. Each refusal or read error leaves as an exception built by
// failure() from the action, the name and the reason.
MediaError failure(const char* what, const std::string& name, const char* why)
{
    return mediaError(std::string(what) + " " + name + ": " + why);
}

}  // namespace

std::vector<std::uint8_t> readSoundFile(const std::string& name, std::size_t limit)
{
    const RegularFileOpening opening = OpenRegularFile(name.c_str(), O_RDONLY);
    if (opening.notRegular)
        throw failure("Couldn't open", name, "not a regular file");
    if (!opening.opened())
        throw failure("Couldn't open", name, std::generic_category().message(opening.error).c_str());
    const int fd = opening.file.get();  // closed with the opening

    const auto size = static_cast<std::uint64_t>(opening.info.st_size);
    // A size equal to the limit passes; a limit of 4 << 20 reads as 4 MB in the message.
    if (size > limit)
        throw failure("Couldn't open", name,
                      ("too large for a sound file (over " + std::to_string(limit >> 20) + " MB)").c_str());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // May return less than asked: after 3000 of 9000 bytes, the next call asks for 6000 at
        // offset 3000.
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw failure("Couldn't read", name, std::generic_category().message(errno).c_str());
        if (got == 0)
            break;  // shrunk while we read
        done += static_cast<std::size_t>(got);
    }
    // Drops the zeroed bytes that a file cut short left unfilled.
    bytes.resize(done);
    return bytes;
}

}  // namespace vinkora
