#pragma once
// The numbered texts of the program, by string number.
#include <QString>
#include <string>

// The text of string `id` ("" when the table has no such number).
QString LoadStr(int id);
// The same text as GBK bytes, for the model and the image.
std::string LoadStrGbk(int id);
// Whether the table holds string `id`.
bool HasStr(int id);
