#include "sound/sound_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "files/open_regular_file.h"
#include "sound/media_error.h"

namespace vinkora {

namespace {

MediaError failure(const char* what, const std::string& name, const char* why)
{
    return mediaError(std::string(what) + " " + name + ": " + why);
}

}  // namespace

std::vector<std::uint8_t> readSoundFile(const std::string& name)
{
    const RegularFileOpening opening = OpenRegularFile(name.c_str(), O_RDONLY);
    if (opening.notRegular)
        throw failure("Couldn't open", name, "not a regular file");
    if (!opening.opened())
        throw failure("Couldn't open", name, std::strerror(opening.error));
    const int fd = opening.file.get();  // closed with the opening

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(opening.info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw failure("Couldn't read", name, std::strerror(errno));
        if (got == 0)
            break;  // shrunk while we read
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace vinkora
