// Byte-level text rules of the JSON library: the cleaning pass, the number
// check, escapes, and numbers to and from text. The reader, the writer and the
// validity checks share them; none of them depends on the C locale, since a
// Qt program runs with the user's locale and the wire format must not.
#pragma once

#include <string>
#include <string_view>

// Cleaning pass over received text: drops white space outside strings, turns
// comments into "#...#" sections and stops at the first byte that cannot be
// JSON. With replaceQuotes an escaped quote inside a string becomes 0x01, so
// later scans can find string ends without escape handling. stoppedEarly
// tells whether a byte that cannot be JSON cut the text short.
std::string JSONStrip(std::string_view text, bool replaceQuotes = true, bool* stoppedEarly = nullptr);

// Set once the cleaning pass has replaced an escaped quote by 0x01; the
// compact writer then turns 0x01 back into a quote when it copies raw text.
bool JSONEscapedQuoteSeen();

// The reader's number check: decimal, octal ("017") and hexadecimal ("0x1F")
// texts pass, anything else makes the member null.
bool JSONIsNumber(std::string_view text);

// Decimal-only text to number, as the C library's atof reads it in the "C"
// locale: leading blanks, sign, digits, point, exponent; "0x1F" reads as 0.
// Out of range gives an infinity or 0.
double JSONDecimalValue(std::string_view text);

// Decodes the bytes between the quotes of a string or name.
std::string JSONUnescape(std::string_view text, bool* hadBackslash = nullptr);

// Appends text with every byte the wire must not carry as it stands escaped.
void JSONEscape(std::string_view text, std::string& out);

// Text of a floating-point number: whole values as integers, others with up to
// six decimals and no trailing zeros ("2.5"); NaN and infinities give "null"
// so that a written message stays valid JSON.
std::string JSONNumberText(double value);
