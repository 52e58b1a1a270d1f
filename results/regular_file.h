// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "files/file_descriptor.h"
#include "results/text_reader.h"

// Result files on disk. Only regular files are opened: a FIFO, device, socket
// or folder in a file's place fails at once with "File access denied" (5), and
// nothing waits on it. Failures throw EInOutError with the code of errno.
namespace vinkora {

// A regular file opened for reading, read in small pieces as the text needs them.
class InputFile final : public ByteSource {
public:
    explicit InputFile(const std::string& path);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::size_t read(char* into, std::size_t capacity) override;
    void close();
    // The opened file's, for its identity and write time.
    const struct stat& info() const { return info_; }

private:
    FileDescriptor file_;
    struct stat info_ {};
};

// Replaces the file's whole content. The bytes go to a new file in the same
// folder that takes the old one's place only once complete, so a failed write
// leaves the old file as it was. Where the folder may not be written but the
// file may, the file is rewritten in place instead.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// For tests: every write of a result file (ours, a kept file, vinkora.dat,
// vinkora.bst) asks this hook first, with the path and its number in the run
// of writes since the hook was set (1, 2, ...). It may throw anything, which
// stands for a kill before that write: nothing of it happens. Otherwise it
// says how the write goes. An empty hook removes it.
struct WriteFault {
    int error = 0;             // errno (ENOSPC, EACCES, EIO): fails before any byte is written
    bool shortWrite = false;   // half the bytes reach the file, then it fails with ENOSPC
    bool killHalfway = false;  // half the bytes reach the file, then WriteKilled is thrown
};
struct WriteKilled {};
using WriteFaultHook = std::function<WriteFault(const std::string& path, int writeNumber)>;
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace vinkora
