#include "model/PanelKeys.h"

#include <gtest/gtest.h>

namespace {

// Every numbering of every key, as the project file, the global buttons and the key records
// number it.
TEST(PanelKeys, NumberingsOfEveryKey)
{
    const struct {
        int code, name, file, button, download;
    } keys[] = {
        {0, 61303, 1, 11, 3},   {1, 61304, 2, 5, 8},    {2, 61305, 4, 23, 14},  {3, 61306, 3, 17, 19},
        {4, 61302, 0, 13, 4},   {5, 61308, 5, 1, 13},   {6, 61309, 6, 3, 18},   {7, 61310, 7, 9, 9},
        {8, 61311, 8, 18, 15},  {9, 61312, 9, 12, 10},  {10, 61313, 10, 6, 5},  {11, 61314, 11, 0, 0},
        {12, 61315, 12, 19, 16}, {13, 61316, 13, 20, 11}, {14, 61317, 14, 14, 6}, {15, 61318, 15, 8, 1},
        {16, 61319, 16, 2, 17}, {17, 61320, 17, 21, 12}, {18, 61321, 18, 15, 7}, {19, 61307, 19, 7, 2},
        {20, 61322, 20, 22, 23}, {21, 61323, 21, 16, 22}, {22, 61324, 22, 10, 21}, {23, 61325, 23, 4, 20},
        {24, 61411, 24, -1, 24},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(KeyNameString(k.code), k.name);
        EXPECT_EQ(FileCodeOfKey(k.code), k.file);
        EXPECT_EQ(KeyOfFileCode(k.file), k.code);
        EXPECT_EQ(ButtonKeyOf(k.code), k.button);
        if (k.button >= 0)
            EXPECT_EQ(KeyOfButtonKey(k.button), k.code);
        EXPECT_EQ(DownloadKeyOf(k.code), k.download);
    }
    // Outside the keys: no name, file code 0 and back ESC, no button, ESC's panel number.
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
