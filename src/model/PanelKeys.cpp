/*
 * Translates a key code into the key numbers used by other parts of the program, and two of them
 * back. Forward lookups check the range and index one constant table by key code; reverse lookups
 * scan that table for a matching row. Nothing here changes state, so the functions can be called
 * in any order.
 */
#include "model/PanelKeys.h"

namespace {

// A row's position is its key code, so moving or inserting one renumbers the keys after it.
struct KeyRow {
    int name;      // string number
    int file;      // project file
    int button;    // global button (-1: none)
    int download;  // download key record
};
// By key code.
constexpr KeyRow kKeys[kPanelKeyCount] = {
    {61303, 1, 11, 3},   // ←
    {61304, 2, 5, 8},    // →
    {61305, 4, 23, 14},  // ↑
    {61306, 3, 17, 19},  // ↓
    {61302, 0, 13, 4},   // ESC
    {61308, 5, 1, 13},   // SET
    {61309, 6, 3, 18},   // ENT
    {61310, 7, 9, 9},    // ALM
    {61311, 8, 18, 15},  // '0'
    {61312, 9, 12, 10},  // '1'
    {61313, 10, 6, 5},   // '2'
    {61314, 11, 0, 0},   // '3'
    {61315, 12, 19, 16}, // '4'
    {61316, 13, 20, 11}, // '5'
    {61317, 14, 14, 6},  // '6'
    {61318, 15, 8, 1},   // '7'
    {61319, 16, 2, 17},  // '8'
    {61320, 17, 21, 12}, // '9'
    {61321, 18, 15, 7},  // +/-
    {61307, 19, 7, 2},   // CLR
    {61322, 20, 22, 23}, // F1
    {61323, 21, 16, 22}, // F2
    {61324, 22, 10, 21}, // F3
    {61325, 23, 4, 20},  // F4
    {61411, 24, -1, 24}, // F5
};

bool IsKey(int keyCode) { return keyCode >= 0 && keyCode < kPanelKeyCount; }

}  // namespace

int KeyNameString(int keyCode) { return IsKey(keyCode) ? kKeys[keyCode].name : 0; }

int FileCodeOfKey(int keyCode) { return IsKey(keyCode) ? kKeys[keyCode].file : 0; }

int KeyOfFileCode(int fileCode)
{
    // File code 4 stops at row 2 (↑), for example.
    for (int key = 0; key < kPanelKeyCount; ++key)
        if (kKeys[key].file == fileCode)
            return key;
    return panelkey::kEsc;
}

int ButtonKeyOf(int keyCode) { return IsKey(keyCode) ? kKeys[keyCode].button : -1; }

int KeyOfButtonKey(int buttonKey)
{
    // Without this test, -1 would match the F5 row and return key 24.
    if (buttonKey < 0)
        return -1;
    for (int key = 0; key < kPanelKeyCount; ++key)
        if (kKeys[key].button == buttonKey)
            return key;
    return -1;
}

int DownloadKeyOf(int keyCode) { return kKeys[IsKey(keyCode) ? keyCode : panelkey::kEsc].download; }
