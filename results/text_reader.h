// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reading the result files' text, byte by byte, under the text-file rules:
// the end mark, integers, names of up to nine bytes and line ends.
namespace vinkora {

// Where the bytes come from: a file, or memory for tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes into `into`; 0 only at the end. Throws EInOutError.
    virtual std::size_t read(char* into, std::size_t capacity) = 0;
};

class MemorySource final : public ByteSource {
public:
    // `chunk` limits the bytes given a read, so tests can cut the text anywhere.
    explicit MemorySource(std::string_view bytes, std::size_t chunk = SIZE_MAX);
    std::size_t read(char* into, std::size_t capacity) override;

private:
    std::string_view rest_;
    std::size_t chunk_;
};

class TextReader {
public:
    static constexpr unsigned char kEndMark = 0x1A;  // Ctrl-Z ends the file wherever it stands
    static constexpr std::size_t kNumberLength = 32;
    // No file of ours passes 200 bytes. A reading that needs a byte past this
    // many fails as a malformed file does (106), so that a file of gigabytes
    // of blanks answers at once; what lies past the values is never read.
    static constexpr std::size_t kMostBytesRead = std::size_t{64} << 10;

    explicit TextReader(ByteSource& source);

    // True at the end of the file or at a byte 1A, and from then on for ever.
    bool atEnd();
    // Skips bytes up to 20 hex across lines; 0 when the end comes first.
    // Fails with 106 when the next (at most 32) bytes are no 32-bit integer.
    // Each reading fails with 106 when it needs a byte past kMostBytesRead.
    std::int32_t readInteger();
    // Up to nine bytes up to, not including, the next CR.
    std::string readName();
    // Past the next CR and one LF right after it.
    void nextLine();

private:
    int peek();  // the next byte, or -1 at the end
    void take() { ++position_; }

    ByteSource& source_;
    std::array<char, 4096> buffer_{};
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::size_t before_ = 0;  // the bytes before the buffer's
    bool ended_ = false;
};

// The integer a token spells: [+|-]decimal digits or $hexadecimal digits,
// within the signed 32-bit range. False for anything else.
bool ParseInteger(std::string_view token, std::int32_t& value);

}  // namespace vinkora
