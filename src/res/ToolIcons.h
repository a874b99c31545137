#pragma once
// Icons of the commands and of the program, drawn by code.
#include <QImage>

// The 16 × 16 icon of command `id` (transparent background); a plain frame for a command without its own picture.
QImage CommandIcon(int id);
// Whether `id` has a picture of its own.
bool HasCommandIcon(int id);
// The program's icon (resource 128), 32 × 32.
QImage AppIcon();
// An icon resource by number (128: the program's icon); a null image when there is none.
QImage ResourceIcon(int number);
