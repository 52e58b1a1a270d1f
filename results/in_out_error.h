// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace vinkora {

// The I/O error of the result files: a code and its message.
//   2 "File not found", 3 "Invalid filename", 4 "Too many open files",
//   5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
//   106 "Invalid numeric input", any other "I/O error <code>".
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);
    int code() const { return code_; }
    static std::string messageFor(int code);

private:
    int code_;
};

// The code for an operating-system error number (errno): a missing file 2,
// a file that may not be written or a folder in its place 5, a full disk 101,
// too many open files 4, anything else its own number.
int InOutCodeOf(int errorNumber);

}  // namespace vinkora
