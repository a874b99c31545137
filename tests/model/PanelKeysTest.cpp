#include "model/PanelKeys.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <string>

namespace {

// The legend a key's name shows: "'ESC'键" gives "ESC"; "" for a name of another form.
std::string Legend(int keyCode)
{
    const QString name = LoadStr(KeyNameString(keyCode));
    if (name.size() < 4 || !name.startsWith(u'\'') || !name.endsWith(QStringLiteral("'键")))
        return {};
    return name.mid(1, name.size() - 3).toStdString();
}

// The key whose name shows `legend`; -1 when no key or more than one does.
int KeyOf(const std::string& legend)
{
    int found = -1;
    for (int key = 0; key < kPanelKeyCount; ++key)
        if (Legend(key) == legend) {
            if (found >= 0)
                return -1;
            found = key;
        }
    return found;
}

// Whether `number(key)` over the keys in [0, count) gives every number of [0, count) once.
template <typename Number>
bool IsPermutation(int count, Number number)
{
    std::set<int> seen;
    for (int key = 0; key < count; ++key) {
        const int n = number(key);
        if (n < 0 || n >= count || !seen.insert(n).second)
            return false;
    }
    return true;
}

// Every key: name -> key -> name, and each numbering there and back.
TEST(PanelKeys, EveryNumberingOfEveryKeyLeadsBack)
{
    for (int key = 0; key < kPanelKeyCount; ++key) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(HasStr(KeyNameString(key)));
        ASSERT_FALSE(Legend(key).empty()) << LoadStr(KeyNameString(key)).toStdString();
        EXPECT_EQ(KeyOf(Legend(key)), key);
        EXPECT_EQ(KeyOfFileCode(FileCodeOfKey(key)), key);
        const int button = ButtonKeyOf(key);
        if (button >= 0)
            EXPECT_EQ(KeyOfButtonKey(button), key);
    }
    for (int button = 0; button < kButtonKeyCount; ++button)
        EXPECT_EQ(ButtonKeyOf(KeyOfButtonKey(button)), button) << button;

    // Each numbering gives each of its numbers to one key; the panel's own numbering included,
    // so every download key leads back to one key.
    EXPECT_TRUE(IsPermutation(kPanelKeyCount, FileCodeOfKey));
    EXPECT_TRUE(IsPermutation(kPanelKeyCount, DownloadKeyOf));
    EXPECT_TRUE(IsPermutation(kButtonKeyCount, KeyOfButtonKey));
    // F5 is the one key without a global button.
    for (int key = 0; key < kPanelKeyCount; ++key)
        EXPECT_EQ(ButtonKeyOf(key) < 0, Legend(key) == "F5") << key;
}

// The numbers the editor's own texts and the panel give for some keys.
TEST(PanelKeys, KnownNumbers)
{
    EXPECT_EQ(KeyNameString(0), 61303);
    EXPECT_EQ(KeyNameString(panelkey::kEsc), 61302);
    EXPECT_EQ(KeyNameString(24), 61411);
    EXPECT_EQ(LoadStr(KeyNameString(panelkey::kEsc)), QStringLiteral("'ESC'键"));
    // The keys the other rows of the program name by code.
    EXPECT_EQ(Legend(panelkey::kUp), "↑");
    EXPECT_EQ(Legend(panelkey::kDown), "↓");
    EXPECT_EQ(Legend(panelkey::kSet), "SET");
    EXPECT_EQ(Legend(panelkey::kAlm), "ALM");
    // The digits are the keys 8 to 17.
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(KeyOf(std::to_string(digit)), 8 + digit) << digit;

    // The project file renumbers only the first five keys.
    struct Anchor {
        const char* legend;
        int number;
    };
    for (const Anchor& a : {Anchor{"ESC", 0}, {"←", 1}, {"→", 2}, {"↓", 3}, {"↑", 4}})
        EXPECT_EQ(FileCodeOfKey(KeyOf(a.legend)), a.number) << a.legend;
    for (int key = 0; key < kPanelKeyCount; ++key)
        if (FileCodeOfKey(key) > 4)
            EXPECT_EQ(FileCodeOfKey(key), key);

    for (const Anchor& a : {Anchor{"F1", 22}, {"F2", 16}, {"F3", 10}, {"→", 5}, {"↑", 23}, {"ESC", 13}, {"ALM", 9}})
        EXPECT_EQ(ButtonKeyOf(KeyOf(a.legend)), a.number) << a.legend;

    for (const Anchor& a : {Anchor{"←", 3}, {"ESC", 4}, {"3", 0}, {"F1", 23}, {"F5", 24}})
        EXPECT_EQ(DownloadKeyOf(KeyOf(a.legend)), a.number) << a.legend;
}

TEST(PanelKeys, NumbersOutsideTheKeys)
{
    // No name, file code 0 and back ESC, no button, ESC's panel number.
    for (int outside : {-1, 25}) {
        EXPECT_EQ(KeyNameString(outside), 0);
        EXPECT_EQ(FileCodeOfKey(outside), 0);
        EXPECT_EQ(ButtonKeyOf(outside), -1);
        EXPECT_EQ(DownloadKeyOf(outside), 4);
    }
    EXPECT_EQ(KeyOfFileCode(25), panelkey::kEsc);
    EXPECT_EQ(KeyOfFileCode(-1), panelkey::kEsc);
    EXPECT_EQ(KeyOfButtonKey(24), -1);
    EXPECT_EQ(KeyOfButtonKey(-1), -1);
}

}  // namespace
