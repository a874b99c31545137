/*
 * Maps the locale variables to one of two Chinese language ids; a locale of another language, or
 * none at all, gives the simplified one.
 */
#include "platform/SystemLanguage.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace {

// "zh_TW", "zh_TW.UTF-8", "zh_HK@modifier", ...: the territory ends at '.', '@' or the end.
bool NamesTraditional(const char* locale)
{
    for (const char* prefix : {"zh_TW", "zh_HK"}) {
        if (std::strncmp(locale, prefix, 5) == 0) {
            const char next = locale[5];
            // The character after the prefix must end the territory, so "zh_TWX" does not match.
            if (next == '\0' || next == '.' || next == '@') return true;
        }
    }
    return false;
}

} // namespace

LANGID LangIdFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang}) {
        // The first non-empty value decides alone: "en_US" in lcAll gives simplified even when
        // lang is "zh_TW".
        if (value && *value) return NamesTraditional(value) ? kLangChineseTraditional : kLangChineseSimplified;
    }
    return kLangChineseSimplified;
}

LANGID GetSystemDefaultLangID()
{
    return LangIdFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
