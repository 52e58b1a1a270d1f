// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/results_ledger.h"

#include <algorithm>
#include <charconv>

#include "results/best_five.h"
#include "results/result_text.h"

namespace vinkora {

namespace {

// Turns a ledger into text and back, and applies the rules by which waiting results enter the
// best-five table or are dropped. The text is a header line and then one line of space-separated
// words for each item; file bytes are spelled in hex, so a blank or line end inside them cannot
// split a line. ParseLedger checks each line by itself and then the identities together, and gives
// either a whole ledger or none. RecordWin, AdoptLastResult and SaveResult work on values in
// memory and keep `lastResult` in step with the end of `waiting`; CommitResults writes the outcome
// to the files.
constexpr std::string_view kHeader = "vinkora results 1";
constexpr std::string_view kEmpty = "-";
// Cannot be mistaken for bytes, since 'n' is no hex digit; "-" stands for a file that is there but
// empty.
constexpr std::string_view kNone = "none";
constexpr char kDigits[] = "0123456789abcdef";

std::string hex(std::string_view bytes)
{
    if (bytes.empty())
        return std::string(kEmpty);
    std::string text;
    for (const char c : bytes) {
        // Through unsigned char, since a negative char would shift to a negative index. A CR, 13,
        // gives digits 0 and 13, so "0d".
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string hexOrNone(const std::optional<std::string>& bytes)
{
    return bytes ? hex(*bytes) : std::string(kNone);
}

int digitValue(char c)
{
    // The search covers the 16 digits and not the terminating NUL. Capitals are not found, so "0D"
    // is refused where "0d" is read.
    const char* at = std::find(kDigits, kDigits + 16, c);
    return at == kDigits + 16 ? -1 : static_cast<int>(at - kDigits);
}

std::optional<std::string> unhex(std::string_view text)
{
    if (text == kEmpty)
        return std::string();
    // An empty word is refused, because hex() writes "-" for no bytes.
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        const int low = digitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// A field that may be absent: "none", or the bytes.
bool unhexOrNone(std::string_view text, std::optional<std::string>& into)
{
    if (text == kNone) {
        into.reset();
        return true;
    }
    // A malformed word also leaves `into` empty, so only the returned false tells it from "none".
    into = unhex(text);
    return into.has_value();
}

// Decimal as this file writes it: no sign but "-", no leading zeros.
template <typename Number>
bool number(std::string_view text, Number& value)
{
    // "0" passes because the whole text is one character; "007" and "-0" do not.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || (digits[0] == '0' && text.size() > 1))
        return false;
    // The type of `value` sets the range: "-5" is read for a score but refused for an unsigned
    // ResultId. In "12x" the parse stops before the x, so `end` falls short and the word is
    // refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> split(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        // At the last word `space` is the line's length, which puts `start` past it and ends the
        // loop. Two blanks in a row, or one at the end, give an empty word, so the word counts in
        // parseLine refuse such lines. An empty line still gives one word, which keeps w[0] valid.
        const std::size_t space = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

bool parseLine(std::string_view line, ResultsLedger& ledger)
{
    const std::vector<std::string_view> w = split(line);
    if (w[0] == "next" && w.size() == 2)
        return number(w[1], ledger.nextId);
    if (w[0] == "dat" && w.size() == 2) {
        const auto bytes = unhex(w[1]);
        ledger.lastResult = bytes.value_or("");
        return bytes.has_value();
    }
    // Refused once a change has been read, so the change line can only come last, and only once.
    if (w[0] == "waiting" && w.size() == 4 && !ledger.change) {
        WonResult result;
        if (!number(w[1], result.id) || !number(w[2], result.score) || !number(w[3], result.seconds))
            return false;
        ledger.waiting.push_back(result);
        return true;
    }
    if (w[0] == "change" && w.size() == 4 && !ledger.change) {
        ResultsLedger::Change change;
        const auto before = unhex(w[1]);
        if (!before || !unhexOrNone(w[2], change.tableBefore) || !unhexOrNone(w[3], change.tableAfter))
            return false;
        change.lastResultBefore = *before;
        ledger.change = change;
        return true;
    }
    return false;
}

bool consistent(const ResultsLedger& ledger)
{
    // Each identity must lie from 1 to nextId - 1 and occur once: with nextId 4, only 1, 2 and 3
    // can wait. Otherwise RecordWin could give out an identity that is already waiting, and
    // SaveResult, which takes the first match, could save the wrong result.
    for (std::size_t i = 0; i < ledger.waiting.size(); ++i) {
        const ResultId id = ledger.waiting[i].id;
        if (id == 0 || id >= ledger.nextId)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (ledger.waiting[j].id == id)
                return false;
    }
    return true;
}

}  // namespace

std::string LedgerBytes(const ResultsLedger& ledger)
{
    std::string text = std::string(kHeader) + "\n";
    text += "next " + std::to_string(ledger.nextId) + "\n";
    text += "dat " + hex(ledger.lastResult) + "\n";
    for (const WonResult& result : ledger.waiting)
        text += "waiting " + std::to_string(result.id) + " " + std::to_string(result.score) + " " +
                std::to_string(result.seconds) + "\n";
    if (ledger.change)
        text += "change " + hex(ledger.change->lastResultBefore) + " " + hexOrNone(ledger.change->tableBefore) + " " +
                hexOrNone(ledger.change->tableAfter) + "\n";
    return text;
}

std::optional<ResultsLedger> ParseLedger(std::string_view bytes)
{
    if (bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    bytes.remove_suffix(1);
    ResultsLedger ledger;
    bool first = true;
    bool sawNext = false;
    bool sawDat = false;
    while (true) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::string_view line = bytes.substr(0, end);
        if (first) {
            if (line != kHeader)
                return std::nullopt;
            first = false;
        } else {
            // The first line after the header must be "next" and no later one may be: before it is
            // seen, isNext has to be true, afterwards false.
            const bool isNext = line.starts_with("next ");
            const bool isDat = line.starts_with("dat ");
            // next and dat once each, in that order, before the results
            if (isNext != (!sawNext) || (isDat && sawDat) || (!isNext && !isDat && !sawDat))
                return std::nullopt;
            if (!parseLine(line, ledger))
                return std::nullopt;
            sawNext = sawNext || isNext;
            sawDat = sawDat || isDat;
        }
        if (end == bytes.size())
            break;
        bytes.remove_prefix(end + 1);
    }
    if (!sawDat || !consistent(ledger))
        return std::nullopt;
    return ledger;
}

std::string LastResultFor(const std::vector<WonResult>& waiting)
{
    return waiting.empty() ? std::string() : LastResultBytes(waiting.back().score, waiting.back().seconds);
}

ResultsLedger AdoptLastResult(const std::string& lastResultBytes, std::int32_t score, std::int32_t seconds,
                              ResultId firstId)
{
    ResultsLedger ledger;
    // Identity 0 is never given out, as consistent() refuses it on reading. With firstId 100 the
    // adopted result gets 100 and nextId becomes 101.
    ledger.nextId = std::max<ResultId>(firstId, 1);
    if (score > 0)
        RecordWin(ledger, score, seconds);
    // Must follow RecordWin, which sets lastResult to newly formatted text. The file's own bytes
    // may be spelled differently, and ReadFolderResults compares them exactly.
    ledger.lastResult = lastResultBytes;
    return ledger;
}

bool Beats(const WonResult& result, const BestFiveTable& table)
{
    // A tie does not enter: against 50 points in row 5, 50 stays out and 51 goes in. The test for
    // 0 matters when row 5 is below zero.
    return result.score != 0 && result.score > table.back().points;
}

WonResult RecordWin(ResultsLedger& ledger, std::int32_t score, std::int32_t seconds)
{
    const WonResult result{ledger.nextId++, score, seconds};
    ledger.waiting.push_back(result);
    ledger.lastResult = LastResultFor(ledger.waiting);
    return result;
}

std::optional<std::size_t> OfferedResult(const std::vector<WonResult>& waiting, const BestFiveTable& table)
{
    // With 50 in row 5, waiting scores 40, 60, 70 give index 1, the first that beats it; 40, 30
    // also give index 1, as the last.
    for (std::size_t i = 0; i < waiting.size(); ++i)
        if (Beats(waiting[i], table))
            return i;
    if (!waiting.empty())
        return waiting.size() - 1;
    return std::nullopt;
}

SaveOutcome SaveResult(ResultsLedger& ledger, BestFiveTable& table, ResultId id, const std::string& nameBytes)
{
    auto& waiting = ledger.waiting;
    const auto it = std::find_if(waiting.begin(), waiting.end(), [id](const WonResult& r) { return r.id == id; });
    // Ledger and table are both still untouched here.
    if (it == waiting.end())
        return SaveOutcome::NotWaiting;
    // Both are copies, because the erasures below move or remove the elements they come from.
    const WonResult result = *it;
    const WonResult mostRecent = waiting.back();
    const bool entered = InsertResult(table, {nameBytes, result.score, result.seconds});
    waiting.erase(it);  // in the table, or pushed out by better results
    // The rest that can no longer enter are pushed out; the most recent
    // stays, as vinkora.dat holds it.
    for (std::size_t i = 0; i + 1 < waiting.size();) {
        // Runs after the insertion, so it measures against the new row 5. If that rose from 50 to
        // 55, waiting scores 52, 58, 40 become 58, 40: the 40 is last and is not tested. After an
        // erasure `i` stays, since the next result has moved into its place.
        if (Beats(waiting[i], table))
            ++i;
        else
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // vinkora.dat is rewritten only when its result changes.
    if (waiting.empty() || !(waiting.back() == mostRecent))
        ledger.lastResult = LastResultFor(waiting);
    return entered ? SaveOutcome::Entered : SaveOutcome::StaysOut;
}

}  // namespace vinkora
