#pragma once
// The one place where text crosses between the model's GBK bytes and Qt's Unicode.
#include <QString>
#include <string>

// Unicode to GBK bytes; a character GBK cannot hold becomes '?'.
std::string ToGbk(const QString& text);
// GBK bytes to Unicode; a broken byte sequence becomes U+FFFD.
QString FromGbk(const std::string& bytes);
QString FromGbk(const char* bytes, size_t length);
// Length in GBK bytes of a Unicode text.
int GbkLength(const QString& text);
