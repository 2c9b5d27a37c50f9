/*
 * Byte-level helpers that the reader, the writer and the validity checks share, with received text
 * taking one path through them. JSONStrip cleans the text first, using CopyString to carry strings
 * across with their escapes kept in pairs. JSONIsNumber and JSONDecimalValue then judge and
 * convert number text, and JSONUnescape decodes string bodies. On the way out, JSONEscape and
 * JSONNumberText produce wire text. The one piece of shared state is the flag that CopyString sets
 * when it rewrites an escaped quote as byte 0x01, which the writer reads through
 * JSONEscapedQuoteSeen. Number conversion goes through std::from_chars and std::to_chars, so the
 * process locale never changes a result.
 */
#include "JSONText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

// Set only by CopyString and read only through JSONEscapedQuoteSeen. Because it is process-wide,
// one replaced quote in any text makes every later compact write scan for 0x01.
bool g_escapedQuoteSeen = false;   // library-wide, never cleared

constexpr char kEscapedQuote = '\x01';   // stand-in for \" inside stripped strings

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsOctal(unsigned char c) { return c >= '0' && c <= '7'; }
bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Returns 0 for a byte that is not a hex digit, so the escape decoders turn a bad digit into zero
// instead of failing.
int HexValue(unsigned char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Copies a string from its opening quote; returns the index after it.
size_t CopyString(std::string_view in, size_t i, std::string& out, bool replaceQuotes)
{
    // Expects in[i] to be the opening quote; writing and skipping it here means the loop only sees
    // the string's body.
    out += '"';
    ++i;
    while (i < in.size()) {
        const char c = in[i];
        // A backslash and the byte after it are copied as a pair, so an escaped quote never ends
        // the string. A backslash as the last byte ends the copy with the string still open.
        if (c == '\\') {
            out += '\\';
            if (++i >= in.size())
                break;
            // The backslash is kept in front of 0x01, so JSONUnescape still meets it as an escape
            // and turns it back into a quote.
            if (in[i] == '"' && replaceQuotes) {
                out += kEscapedQuote;
                g_escapedQuoteSeen = true;
            } else {
                out += in[i];
            }
            ++i;
            continue;
        }
        out += c;
        ++i;
        // The closing quote is copied before the loop stops, so the returned index is just past
        // it. If the input ends first, the index equals in.size().
        if (c == '"')
            break;
    }
    return i;
}

bool AllOf(std::string_view s, bool (*pred)(unsigned char))
{
    for (unsigned char c : s)
        if (!pred(c))
            return false;
    return true;
}

}   // namespace

bool JSONEscapedQuoteSeen()
{
    return g_escapedQuoteSeen;
}

std::string JSONStrip(std::string_view in, bool replaceQuotes, bool* stoppedEarly)
{
    if (stoppedEarly)
        *stoppedEarly = false;
    std::string out;
    out.reserve(in.size() + 1);
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        // Only these four bytes count as white space; every other control byte ends the pass in
        // the branch below.
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
            ++i;
        } else if (c == '"') {
            i = CopyString(in, i, out, replaceQuotes);
        } else if (c == '#' || (c == '/' && i + 1 < n && in[i + 1] == '/')) {
            const size_t start = i + (c == '#' ? 1 : 2);
            const size_t lf = in.find('\n', start);
            const size_t end = lf == std::string_view::npos ? n : lf;
            out += '#';
            out.append(in.substr(start, end - start));
            out += '#';
            // A line comment with no newline runs to the end of the input, so the cleaned text
            // ends with a closed section.
            if (lf == std::string_view::npos)
                return out;
            i = lf;
        } else if (c == '/' && i + 1 < n && in[i + 1] == '*') {
            const size_t start = i + 2;
            const size_t close = in.find("*/", start);
            const size_t end = close == std::string_view::npos ? n : close;
            out += '#';
            out.append(in.substr(start, end - start));
            out += '#';
            if (close == std::string_view::npos)
                return out;
            i = close + 2;
        } else if (c == '/' || c < 32 || c > 126) {
            if (stoppedEarly)
                *stoppedEarly = true;
            return out;   // the rest cannot be JSON
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

bool JSONIsNumber(std::string_view s)
{
    const size_t n = s.size();
    if (n == 0)
        return false;
    bool decimal = false;
    bool exponent = false;
    size_t i = 0;
    // The first byte picks which forms are possible; the loop below then checks the digits, the
    // single point and the single exponent that may follow.
    switch (s[0]) {
    case '+':
    case '-':
        // A sign needs a digit next, so "+", "-.5" and "-e3" fail. A zero after the sign is
        // stepped over: "-012" passes in the loop, while "-0x1" fails there at 'x'.
        if (n == 1 || s[1] == '.' || s[1] == 'e' || s[1] == 'E')
            return false;
        i = s[1] == '0' ? 2 : 1;
        break;
    // A leading point starts the decimal part: ".5" passes and ".5." fails at its second point.
    case '.':
        decimal = true;
        i = 1;
        break;
    case '0':
        if (n == 1)
            return true;
        if (s[1] == '.') {
            decimal = true;
            i = 2;
        } else if (s[1] >= '1' && s[1] <= '7') {
            return AllOf(s.substr(1), IsOctal);
        } else if (s[1] == 'x') {
            return AllOf(s.substr(2), IsHex);
        } else if (s[1] == 'e' || s[1] == 'E') {
            if (n < 3 || !(s[2] == '+' || s[2] == '-' || IsDigit(s[2])))
                return false;
            exponent = true;
            i = 3;
        } else {
            return false;
        }
        break;
    default:
        // Any other number must start with 1 to 9, so "abc" and " 1" fail.
        if (s[0] < '1' || s[0] > '9')
            return false;
        i = 1;
        break;
    }
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsDigit(c))
            continue;
        // A point after the exponent is refused, so "1e5.0" fails while "1.5e3" passes.
        if (c == '.') {
            if (decimal || exponent)
                return false;
            decimal = true;
        } else if (c == 'e' || c == 'E') {
            if (exponent)
                return false;
            exponent = true;
            // The exponent's sign and first digit are taken here, and the loop goes on with the
            // rest: "1e+5" passes, while "1e" and "1e+" fail.
            if (i + 1 < n && IsDigit(s[i + 1]))
                i += 1;
            else if (i + 2 < n && (s[i + 1] == '+' || s[i + 1] == '-') && IsDigit(s[i + 2]))
                i += 2;
            else
                return false;
        } else {
            return false;
        }
    }
    return true;
}

double JSONDecimalValue(std::string_view s)
{
    const size_t n = s.size();
    size_t i = 0;
    // Counts as blanks the space and the bytes from tab to carriage return, the set isspace gives
    // in the C locale.
    while (i < n && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    // The sign is read here and applied at the end, because std::from_chars accepts '-' but not
    // '+'.
    if (i < n && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const size_t start = i;

    // Decimal magnitude, only needed to tell overflow from underflow.
    long magnitude = 0;
    bool nonZero = false;
    size_t digits = 0;
    // magnitude counts integer digits from the first non-zero one. For a value below one it counts
    // down the zeros right after the point, so it tracks the decimal exponent of the leading
    // digit. Example: "120" gives 3 and "0.001" gives -2.
    for (; i < n && IsDigit(s[i]); ++i, ++digits) {
        nonZero = nonZero || s[i] != '0';
        if (nonZero)
            ++magnitude;
    }
    if (i < n && s[i] == '.') {
        for (++i; i < n && IsDigit(s[i]); ++i, ++digits) {
            if (!nonZero && s[i] == '0')
                --magnitude;
            nonZero = nonZero || s[i] != '0';
        }
    }
    // With no digit before or after the point, as in "" or "-.", the result is 0 and from_chars is
    // never tried.
    if (digits == 0)
        return 0.0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t k = i + 1;
        bool negativeExponent = false;
        if (k < n && (s[k] == '+' || s[k] == '-'))
            negativeExponent = s[k++] == '-';
        // The exponent counts only when a digit follows the 'e' and its sign. Otherwise i stays
        // before the 'e', so "2e" reads as 2.
        if (k < n && IsDigit(s[k])) {
            long exponent = 0;
            for (; k < n && IsDigit(s[k]); ++k)
                exponent = std::min(exponent * 10 + (s[k] - '0'), 100000L);
            magnitude += negativeExponent ? -exponent : exponent;
            i = k;
        }
    }
    double value = 0.0;
    // Only start..i is parsed, so trailing bytes are ignored: "12abc" gives 12 and "0x1F" gives 0.
    const auto result = std::from_chars(s.data() + start, s.data() + i, value, std::chars_format::general);
    // from_chars reports overflow and underflow the same way, so magnitude decides between them.
    // "1e400" has magnitude 401 and becomes HUGE_VAL; "1e-400" has magnitude -399 and becomes 0.
    // Any other error also gives 0.
    if (result.ec == std::errc::result_out_of_range)
        value = nonZero && magnitude > 0 ? HUGE_VAL : 0.0;
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

std::string JSONUnescape(std::string_view s, bool* hadBackslash)
{
    std::string out;
    out.reserve(s.size());
    bool backslash = false;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        backslash = true;
        if (++i >= n)
            break;   // a trailing backslash is dropped
        const unsigned char e = static_cast<unsigned char>(s[i]);
        switch (e) {
        // Byte 0x01 after a backslash is the cleaning pass's form of an escaped quote, and it
        // turns back into '"'.
        case kEscapedQuote: out += '"'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7':
            // Three octal digits; too close to the end gives NUL and the
            // digits after the first are copied as they stand.
            if (n - i >= 4) {
                const int d2 = static_cast<unsigned char>(s[i + 1]) - '0';
                const int d3 = static_cast<unsigned char>(s[i + 2]) - '0';
                // Example: "\101" gives (1*8+0)*8+1 = 65. i moves onto the last digit, and the
                // loop's ++i steps past it.
                out += static_cast<char>(((e - '0') * 8 + d2) * 8 + d3);
                i += 2;
            } else {
                out += '\0';
            }
            break;
        case 'u':
            // Four hex digits, of which only the low byte is kept.
            if (n - i >= 5) {
                out += static_cast<char>(HexValue(s[i + 3]) * 16 + HexValue(s[i + 4]));
                i += 4;
            } else {
                out += '\0';
            }
            break;
        case 'x':
            // Two hex digits follow, so "\x41" gives 65; too close to the end, NUL is appended
            // instead.
            if (n - i > 3) {
                out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
                i += 2;
            } else {
                out += '\0';
            }
            break;
        default:
            out += static_cast<char>(e);   // "/", backslash and anything unknown
            break;
        }
    }
    if (hadBackslash)
        *hadBackslash = backslash;
    return out;
}

void JSONEscape(std::string_view s, std::string& out)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        // '/' is escaped as well, although JSON allows it bare.
        case '/': out += "\\/"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 32 || c > 126) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
            break;
        }
    }
}

std::string JSONNumberText(double value)
{
    if (!std::isfinite(value))
        return "null";
    constexpr double kTwoPow64 = 18446744073709551616.0;
    constexpr double kTwoPow63 = 9223372036854775808.0;
    constexpr double kWhole = 0.00001;   // closer than this to an integer prints as one
    // Non-negative values below 2^64 are tried as unsigned first, so values from 2^63 up still
    // print as whole numbers. The cast truncates, so only a small excess over the integer counts:
    // 3.000001 prints "3".
    if (value >= 0 && value < kTwoPow64) {
        const uint64_t whole = static_cast<uint64_t>(value);
        if (value - static_cast<double>(whole) < kWhole)
            return std::to_string(whole);
    }
    // Negative values reach here. Truncation toward zero puts whole above value, hence fabs:
    // -2.000001 gives whole -2 and prints "-2".
    if (value >= -kTwoPow63 && value < kTwoPow63) {
        const int64_t whole = static_cast<int64_t>(value);
        if (std::fabs(value - static_cast<double>(whole)) < kWhole)
            return std::to_string(whole);
    }
    // Six decimals like "%f", long enough for any finite double.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text(buffer, result.ptr);
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        // Trailing zeros are dropped, and so is the point when nothing follows it: "2.500000"
        // becomes "2.5" and "3.000000" becomes "3".
        size_t end = text.find_last_not_of('0');
        if (end == point)
            --end;
        text.resize(end + 1);
    }
    return text;
}
