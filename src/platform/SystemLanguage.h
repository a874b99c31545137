#pragma once
// The system default language, as the download asks for it to choose the glyph face.
#include <cstdint>

using LANGID = std::uint16_t;

constexpr LANGID kLangChineseTraditional = 0x0404;
constexpr LANGID kLangChineseSimplified = 0x0804;

// 0x0404 when the first non-empty of LC_ALL, LC_MESSAGES and LANG names zh_TW or zh_HK,
// else 0x0804. Read from the environment at each call.
LANGID GetSystemDefaultLangID();
// The same rule over given values (null or empty = unset).
LANGID LangIdFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
