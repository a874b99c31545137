#pragma once
// The panel's keys. The function key numbers them by key code (0..24, kKeyCount in KeyGlyphs);
// the project file, the global buttons and the download's key records each have a numbering
// of their own, converted by the one table of PanelKeys.cpp.

constexpr int kPanelKeyCount = 25;
// Global buttons number 24 keys (no F5).
constexpr int kButtonKeyCount = 24;

namespace panelkey {
constexpr int kUp = 2, kDown = 3, kEsc = 4, kSet = 5, kAlm = 7;
}

// The string number of a key's name ("'←'键" ...); 0 outside 0..24.
int KeyNameString(int keyCode);

// The project file's code of a key (ESC 0, ← 1, → 2, ↓ 3, ↑ 4, the others their own code); 0
// outside 0..24.
int FileCodeOfKey(int keyCode);
// The key of a file code; ESC for a code that names none.
int KeyOfFileCode(int fileCode);

// A global button's key number of a key code (-1 for F5 and outside), and back (-1 outside 0..23).
int ButtonKeyOf(int keyCode);
int KeyOfButtonKey(int buttonKey);

// The panel's own number of a key in the download's key record; ESC's for a code outside 0..24.
int DownloadKeyOf(int keyCode);
