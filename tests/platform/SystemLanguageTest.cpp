/*
 * Checks how the language id is chosen from LC_ALL, LC_MESSAGES and LANG, in that order. The first
 * test passes the values straight to LangIdFromLocale; the second sets real environment variables
 * and restores them at the end.
 */
#include <gtest/gtest.h>

#include "platform/SystemLanguage.h"

#include <cstdlib>

TEST(SystemLanguage, FirstNonEmptyLocaleVariableDecides)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LANGID expected;
    };
    // An empty value is passed over like an unset one, but "C" counts: with LC_MESSAGES "C" and
    // LANG "zh_TW" the result is 0x0804. The territory must end at the end of the text, a dot or
    // an @, so zh_TWX is not taken for zh_TW.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0x0804},
        {"", "", "", 0x0804},
        {nullptr, nullptr, "zh_TW.UTF-8", 0x0404},
        {nullptr, nullptr, "zh_HK", 0x0404},
        {nullptr, nullptr, "zh_HK.Big5HKSCS", 0x0404},
        {nullptr, nullptr, "zh_TW@radical", 0x0404},
        {nullptr, nullptr, "zh_CN.UTF-8", 0x0804},
        {nullptr, nullptr, "zh_SG", 0x0804},
        {nullptr, nullptr, "en_US.UTF-8", 0x0804},
        {nullptr, nullptr, "C", 0x0804},
        {nullptr, nullptr, "zh_TWX", 0x0804},
        {nullptr, nullptr, "zh", 0x0804},
        {"zh_TW.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8", 0x0404},
        {"en_US.UTF-8", "zh_TW.UTF-8", "zh_TW.UTF-8", 0x0804},
        {"", "zh_HK.UTF-8", "en_US.UTF-8", 0x0404},
        {"", "", "zh_TW", 0x0404},
        {nullptr, "C", "zh_TW", 0x0804},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-")
                                        << " / " << (c.lang ? c.lang : "-"));
        EXPECT_EQ(LangIdFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

TEST(SystemLanguage, ReadsTheEnvironmentAtEachCall)
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    // Values from the caller's environment would outrank those set below, so the three are saved
    // and cleared first.
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(names[i]);
    }
    // Set from the weakest variable to the strongest, with the expected id changing each time, so
    // a remembered answer would fail.
    setenv("LANG", "zh_TW.UTF-8", 1);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0404);
    setenv("LC_MESSAGES", "zh_CN.UTF-8", 1);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0804);
    setenv("LC_ALL", "zh_HK.UTF-8", 1);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0404);
    for (int i = 0; i < 3; ++i) {
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
        else unsetenv(names[i]);
    }
}
