#pragma once
// Helpers of the model tests: byte strings and their hex dumps, whole files, the fixture
// address table and a document UI that records its messages.
#include "common/TableFixture.h"
#include "model/IDocumentUi.h"

#include <gtest/gtest.h>

#include <QFile>

#include <initializer_list>
#include <string>
#include <vector>

// Own namespace: every test of the folder links into one program.
namespace modelfx {

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v & 0xFF));
    return s;
}

// "01 AB " for each byte.
inline std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// Equality of two byte strings, reported as the first differing offset.
inline ::testing::AssertionResult SameBytes(const std::string& a, const std::string& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at offset " << i
                                         << ": " << Hex(a.substr(i, 16)) << "| " << Hex(b.substr(i, 16));
}

inline std::string ReadFileBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// Writes `bytes` to `path`; fails the test when the file does not open.
inline void PutFile(const std::string& path, const std::string& bytes)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), qint64(bytes.size()));
}

// Records what the document shows and answers as told.
class RecordingUi : public IDocumentUi {
public:
    std::vector<int> messages;
    int answer = IDNO;

    void ShowMessage(int id) override { messages.push_back(id); }
    int Ask(const QString&, int) override { return answer; }
    bool OpenProgress(int, int) override { return true; }
    void SetProgressRange(int, int) override {}
    void SetProgressPos(int) override {}
    void StepProgress() override {}
    void CloseProgress() override {}
};

}  // namespace modelfx
