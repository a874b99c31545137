#pragma once
// Number-text converters shared by the pages, the address-table dialogs and the device file.
#include <string>
#include <string_view>

// Hexadecimal text (either case) to int, the last character the lowest digit;
// -1 for any character outside 0-9/A-F, 0 for the empty text; the low 32 bits of the sum.
int HexTextToInt(std::string_view text);
// The same with the octal digits 0-7.
int OctalTextToInt(std::string_view text);
// The C library's atoi: leading white space, an optional sign, digits; 0 when there is no
// number. Held within the int range instead of overflowing.
int AtoiText(const std::string& text);
// White space as the C locale's isspace sees it (GBK bytes never count).
bool IsBlank(char c);
std::string TrimLeft(const std::string& s);
std::string Trim(const std::string& s);
// The same without a copy.
std::string_view TrimView(std::string_view s);
// GBK text cut to at most maxBytes, never inside a double-byte character.
std::string CutGbk(const std::string& text, size_t maxBytes);
