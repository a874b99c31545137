#pragma once
// The table editors over a document with the fixture address table ("X" bits, "M" coils, "D"
// 16-bit and "DL" 32-bit registers): messages answered from a list and recorded, modal
// windows worked from a timer, and the bytes a save writes.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "common/TableFixture.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include "common/ModalWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tablestest {

using testcommon::WhenShown;

inline std::string Gbk(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// Little-endian bytes of a section as the writer lays it out.
class Bytes {
public:
    Bytes& U8(int v) { m_s.push_back(char(std::uint8_t(v))); return *this; }
    Bytes& Le16(int v) { return U8(v).U8(v >> 8); }
    Bytes& Le32(std::uint32_t v) { return Le16(int(v & 0xFFFF)).Le16(int(v >> 16)); }
    const std::string& str() const { return m_s; }

private:
    std::string m_s;
};

class TablesFixture : public ::testing::Test {
protected:
    TablesFixture()
    {
        Fields(doc).m_addrGroups = modelfx::FixtureTable();
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_strDllName = "ModBus Slave.dll";
        doc.SetProjModified(false);
    }

    // The project's bytes with its global-button and password sections replaced: the two count
    // bytes of a project without either sit before the 31 settings and 14 tail bytes.
    static std::string WithSections(const std::string& without, const std::string& buttons, const std::string& passwords)
    {
        const size_t end = without.size() - 45;
        EXPECT_EQ(without.substr(end - 2, 2), std::string(2, '\0'));
        return without.substr(0, end - 2) + buttons + passwords + without.substr(end);
    }
    std::string Saved() { return ProjectFileBytes(doc, 0, 1); }

    static void Type(QLineEdit* e, const QString& text) { testcommon::Type(e, text); }
    static void Choose(QComboBox* c, int row) { testcommon::Choose(c, row); }
    static void ChooseText(QComboBox* c, const QString& text)
    {
        const int row = c->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        Choose(c, row);
    }
    static void Click(QAbstractButton* b)
    {
        b->setChecked(true);
        emit b->clicked(true);
    }
    QString LastMessage() const { return messages.empty() ? QString() : messages.back(); }

    CKelmTextDoc doc;
    std::vector<QString> messages;
    // Answers to Yes/No questions, in order; Yes when the list is used up.
    std::deque<QMessageBox::StandardButton> answers;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages.push_back(r.text);
        if (r.buttons != MsgButtons::YesNo)
            return QMessageBox::Ok;
        if (answers.empty())
            return QMessageBox::Yes;
        const QMessageBox::StandardButton a = answers.front();
        answers.pop_front();
        return a;
    }};
    testcommon::ModalGuard modalGuard;  // a modal window nothing answers fails the test
};

}  // namespace tablestest
