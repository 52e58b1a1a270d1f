// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/text_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "results/in_out_error.h"
#include "results/result_row.h"

namespace vinkora {

namespace {

// Reads integers, names and line ends from a ByteSource through one buffer. The reading methods
// look at a byte with peek(), which refills the buffer and detects the end, and consume it with
// take(), so the byte that stops a value stays for the next call. That is why nextLine() has to
// follow a value before the next line's name is read.
constexpr int kInvalidNumericInput = 106;
constexpr unsigned char kBlank = 0x20;

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // In base 10 the letters give 10 to 15 and so fail here.
    return value < base ? value : -1;
}

}  // namespace

// The bytes are viewed, not copied, and must outlive the source. A chunk of 0 is raised to 1,
// since a read of 0 bytes would mean the end.
MemorySource::MemorySource(std::string_view bytes, std::size_t chunk)
    : rest_(bytes), chunk_(std::max<std::size_t>(chunk, 1))
{}

std::size_t MemorySource::read(char* into, std::size_t capacity)
{
    const std::size_t count = std::min({capacity, chunk_, rest_.size()});
    std::memcpy(into, rest_.data(), count);
    rest_.remove_prefix(count);
    return count;
}

// "$FF" gives 255, while "-$5" fails because a sign and "$" do not combine. On failure `value` is
// left as it was.
bool ParseInteger(std::string_view token, std::int32_t& value)
{
    int base = 10;
    bool negative = false;
    if (!token.empty() && token.front() == '$') {
        base = 16;
        token.remove_prefix(1);
    } else if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty())
        return false;
    // The magnitude may reach 2^31 only for a negative number.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (const char c : token) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the token
        // is.
        if (magnitude > limit)
            return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

TextReader::TextReader(ByteSource& source) : source_(source) {}

int TextReader::peek()
{
    if (ended_)
        return -1;
    // After 65536 bytes `room` is 0 and one byte is still requested: none means a file of exactly
    // that size, one means a longer file and error 106.
    if (position_ == length_) {
        before_ += length_;
        position_ = 0;
        // At the limit one byte more is asked for, to tell the end from more.
        const std::size_t room = kMostBytesRead - before_;
        length_ = source_.read(buffer_.data(), std::clamp<std::size_t>(room, 1, buffer_.size()));
        if (length_ == 0) {
            ended_ = true;
            return -1;
        }
        if (room == 0) {
            length_ = 0;  // and again at every later reading
            throw EInOutError(kInvalidNumericInput);
        }
    }
    const auto byte = static_cast<unsigned char>(buffer_[position_]);
    if (byte == kEndMark) {
        ended_ = true;
        return -1;
    }
    return byte;
}

bool TextReader::atEnd()
{
    return peek() < 0;
}

std::int32_t TextReader::readInteger()
{
    int c = peek();
    for (; c >= 0 && c <= kBlank; c = peek())
        take();
    if (c < 0)
        return 0;
    std::string token;
    // The blank or CR after the number is left unread.
    for (; c > kBlank && token.size() < kNumberLength; c = peek()) {
        token.push_back(static_cast<char>(c));
        take();
    }
    std::int32_t value = 0;
    if (!ParseInteger(token, value))
        throw EInOutError(kInvalidNumericInput);
    return value;
}

std::string TextReader::readName()
{
    std::string name;
    // Only CR ends a name early, so an LF would become part of it.
    for (int c = peek(); c >= 0 && c != '\r' && name.size() < kNameCapacity; c = peek()) {
        name.push_back(static_cast<char>(c));
        take();
    }
    return name;
}

void TextReader::nextLine()
{
    for (int c = peek(); c >= 0; c = peek()) {
        take();
        if (c == '\r') {
            // A CR alone ends the line too; an LF without a CR before it is skipped like any other
            // byte.
            if (peek() == '\n')
                take();
            return;
        }
    }
}

}  // namespace vinkora
