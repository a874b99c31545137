/*
 * Supplies the two ends of a project test: a document filled in memory, and a way to load one from
 * raw bytes. FillRichProject first collects elements in plain screen records, hands those to the
 * document through ProjectBuilder, which passes on their ownership, and then sets alarms, buttons,
 * passwords and panel settings through Fields(). The device name and address table it uses match
 * the defaults of ProgramDir, which has to stay alive while the program's folder is needed,
 * because its base restores the earlier folders when destroyed. ViewUi sees a document's calls and
 * signals once attached, and turns them into logs and a screen tree that a test can compare.
 */
#pragma once
// Projects on disk for the project-file tests: a program folder with one device, a UI that
// records what the document shows, and a project holding every kind of element.
#include "common/ModelFixture.h"
#include "common/DocFields.h"
#include "common/ProgramFolder.h"
#include "common/ProjectBuilder.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/IDocumentUi.h"
#include "model/ProjectLoader.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

// Used unqualified by the project and the application tests.
using modelfx::FixtureTable;
using modelfx::ReadFileBytes;
using modelfx::SameBytes;
using modelfx::WriteFileBytes;

// A program folder in a temporary directory with the device "Dev".
class ProgramDir : public testcommon::ProgramFolder {
public:
    explicit ProgramDir(const std::vector<AddrGroup>& table = FixtureTable(), const std::string& device = "Dev")
    {
        // The base class is complete by now, so the temporary root exists and is already set as
        // the program's folder. The assertion sits in AddDevice because a fatal gtest assertion
        // cannot be used in a constructor.
        AddDevice(device, table);
    }

    void AddDevice(const std::string& name, const std::vector<AddrGroup>& table)
    {
        // A failed write returns from AddDevice alone: the test is marked as failed, but the
        // caller carries on without the device file.
        ASSERT_TRUE(modelfx::WriteDeviceFile(Root(), name, table));
    }
};

// Records what the model asks of the user and what it tells through its signals; the tree
// follows the screens as the project tree does.
class ViewUi : public IDocumentUi {
public:
    std::vector<int> messages;
    std::vector<std::string> progress;  // "open 61375", "range 0..5", "pos 1", "step", "close"
    struct TreeItem {
        int number;
        QString text;
    };
    std::vector<TreeItem> tree;  // screen items in tree order
    int selected = -1;
    // Questions are answered yes unless the test changes this, while RecordingUi starts with IDNO.
    int answer = IDYES;
    bool progressFails = false;
    // "screen N" (made current), "loaded", "reset", "table", "changed K" (element of kind K)
    std::vector<std::string> pageCalls;
    int maxPwdLevel = -1;
    CElement* passwordElement = nullptr;
    // Keeps -2 until the first passwordLevelsChanged signal; passwordCalls tells how many have
    // come.
    int passwordKind = -2;
    int passwordCalls = 0;
    // Addresses noted just before deletion, for comparing with pointers the test knows; they must
    // not be dereferenced afterwards.
    std::vector<CElement*> deleted;

    // Answers for `doc` and records its signals.
    void Attach(CKelmTextDoc& doc)
    {
        doc.SetUi(this);
        // The handlers below look screens up through m_doc, so it has to be set before the first
        // signal arrives. They follow m_doc rather than the document they were connected to, so
        // use one ViewUi per document.
        m_doc = &doc;
        CDocumentEvents* ev = &doc.Events();
        QObject::connect(ev, &CDocumentEvents::screenAdded, &m_context, [this](int n) {
            // The new item goes where the document places the screen: position 1 in a tree of
            // three puts it before the second item. The clamp to the tree's size turns a position
            // past the end into an append, since inserting beyond end() is undefined.
            tree.insert(tree.begin() + std::min<size_t>(size_t(m_doc->ScreenPosition(n)), tree.size()), {n, Text(n)});
            selected = n;
        });
        QObject::connect(ev, &CDocumentEvents::screenRemoved, &m_context, [this](int n) {
            std::erase_if(tree, [n](const TreeItem& t) { return t.number == n; });
        });
        QObject::connect(ev, &CDocumentEvents::screenRenumbered, &m_context, [this](int from, int to) {
            for (auto& t : tree)
                if (t.number == from)
                    t = {to, Text(to)};
        });
        QObject::connect(ev, &CDocumentEvents::screenChanged, &m_context, [this](int n) {
            for (auto& t : tree)
                if (t.number == n)
                    t.text = Text(n);
        });
        QObject::connect(ev, &CDocumentEvents::currentScreenChanged, &m_context, [this](int n) {
            selected = n;
            pageCalls.push_back("screen " + std::to_string(n));
        });
        QObject::connect(ev, &CDocumentEvents::projectLoaded, &m_context, [this] {
            tree.clear();
            for (const ScreenRecord& s : m_doc->GetScreens())
                tree.push_back({s.number, Text(s.number)});
            // After a load the tree is ordered by number, not by record order: the records 1, 7, 3
            // of FillRichProject would show as 1, 3, 7.
            std::sort(tree.begin(), tree.end(), [](const TreeItem& a, const TreeItem& b) { return a.number < b.number; });
            selected = m_doc->GetCurrentScreen();
            pageCalls.push_back("loaded");
        });
        QObject::connect(ev, &CDocumentEvents::projectReset, &m_context, [this] { pageCalls.push_back("reset"); });
        QObject::connect(ev, &CDocumentEvents::addressTableChanged, &m_context, [this] { pageCalls.push_back("table"); });
        QObject::connect(ev, &CDocumentEvents::elementChanged, &m_context, [this](CElement* e) {
            // An element that no screen record lists is logged as "changed -1".
            pageCalls.push_back("changed " + std::to_string(KindOf(e)));
        });
        QObject::connect(ev, &CDocumentEvents::elementAboutToBeDeleted, &m_context, [this](CElement* e) { deleted.push_back(e); });
        QObject::connect(ev, &CDocumentEvents::passwordLevelsChanged, &m_context, [this](int level, CElement* e, int kind) {
            maxPwdLevel = level;
            passwordElement = e;
            passwordKind = kind;
            ++passwordCalls;
        });
    }

    void ShowMessage(int id) override { messages.push_back(id); }
    int Ask(const QString& text, int) override
    {
        questions.push_back(text);
        return answer;
    }
    std::vector<QString> questions;
    bool OpenProgress(int title, int text) override
    {
        progress.push_back("open " + std::to_string(title) + " " + std::to_string(text));
        // The attempt is logged even when it is made to fail, so a test can see that the dialog
        // was asked for.
        return !progressFails;
    }
    void SetProgressRange(int lo, int hi) override { progress.push_back("range " + std::to_string(lo) + ".." + std::to_string(hi)); }
    void SetProgressPos(int pos) override { progress.push_back("pos " + std::to_string(pos)); }
    void StepProgress() override { progress.push_back("step"); }
    void CloseProgress() override { progress.push_back("close"); }

    // Empties the logs between two steps of a test. The tree, the selection, the password values
    // with their count, and the configured answers stay, so passwordCalls goes on counting across
    // a Clear().
    void Clear()
    {
        messages.clear();
        progress.clear();
        pageCalls.clear();
        questions.clear();
        deleted.clear();
    }

private:
    QString Text(int number) const
    {
        // Descriptions are stored as GBK bytes and decoded here. An empty one, or a number without
        // a record, shows the default description made from the document's prefix and the number.
        const ScreenRecord* s = m_doc->FindScreen(number);
        const std::string d = s ? s->description : std::string();
        return FromGbk(d.empty() ? DefaultScreenDescription(m_doc->ScreenPrefixId(), number) : d);
    }
    int KindOf(const CElement* e) const
    {
        for (const ScreenRecord& s : m_doc->GetScreens())
            for (const ElementRef& r : s.elements)
                if (r.element == e)
                    return r.kind;
        return -1;
    }

    CKelmTextDoc* m_doc = nullptr;
    // Receiver of the connections: when it is destroyed with this object, Qt drops them, so no
    // later signal reaches a handler whose `this` is gone.
    QObject m_context;
};

// Loads a whole project from `bytes`.
inline int LoadBytes(CKelmTextDoc& doc, const std::string& bytes, LoadInfo* info = nullptr)
{
    CFile f;
    f.OpenBytes(bytes);
    return LoadProject(doc, f, info);
}

// A screen record that names itself as both targets.
inline ScreenRecord NewScreen(int number, const std::string& description)
{
    ScreenRecord s;
    s.number = number;
    s.description = description;
    s.upScreen = number;
    s.downScreen = number;
    return s;
}

// Appends screen NewScreen(number, description) to the project; returns its number.
inline int AddScreen(CKelmTextDoc& doc, int number, const std::string& description)
{
    // The temporary builder is destroyed at the end of this statement and its Done() clears the
    // modified flag. No screen was chosen, so the current screen stays; the record keeps its own
    // number as both targets, outside the ring of the others.
    ProjectBuilder(doc).Record(NewScreen(number, description));
    return number;
}

// Appends `e` to a record being made, or to screen `number` of `doc` (the current screen
// and the modified flag stay as they were).
template <class T>
T* Put(ScreenRecord& s, int kind, T* e)
{
    // The record holds just the pointer and frees nothing by itself; ownership passes on when the
    // record is given to a document.
    s.elements.push_back({kind, e});
    return e;
}
// The screen must have room: AddElementTo frees an element that is refused, and the returned
// pointer would then be dangling.
template <class T>
T* Put(CKelmTextDoc& doc, int number, int kind, T* e)
{
    AddElementTo(doc, number, {kind, e});
    return e;
}

// Panel settings with every field away from New's value: both lines, the station, the start
// screen 7, the saver, the screen report on D40, encryption, the password, the port COM12.
inline void SetRichSettings(CKelmTextDoc& doc)
{
    Fields(doc).m_nBaud485 = 115200;
    Fields(doc).m_nParity485 = 2;
    Fields(doc).m_nDataBits485 = 7;
    Fields(doc).m_nStopBits485 = 2;
    Fields(doc).m_nBaud232 = 4800;
    Fields(doc).m_nParity232 = 1;
    Fields(doc).m_nDataBits232 = 8;
    Fields(doc).m_nStopBits232 = 1;
    Fields(doc).m_nDefaultPort = 1;
    Fields(doc).m_nStation = 17;
    // Screen 7, and screen 3 for the saver below, exist in the project FillRichProject builds;
    // another document needs them added if its screens are to match.
    Fields(doc).m_nStartScreen = 7;
    Fields(doc).m_nSaverTime = 4;
    Fields(doc).m_nSaverAction = 0;
    Fields(doc).m_nSaverScreen = 3;
    Fields(doc).m_bAutoChange = 1;
    Fields(doc).m_bClearAfterChange = 1;
    Fields(doc).m_bReportScreen = 1;
    Fields(doc).m_nAutoPort = 1;
    Fields(doc).m_strCtrlGroup = "D";
    Fields(doc).m_strCtrlElement = "D40";
    Fields(doc).m_bEncrypt = 1;
    Fields(doc).m_nProjPassword = 99999999;
    Fields(doc).m_nCommTimeout = 300;
    // The port's number and name are separate fields and have to be changed together.
    Fields(doc).m_nComPort = 12;
    Fields(doc).m_strComPort = "COM12";
}

// Every kind of element with flags set and the longest texts the fields carry, bound to
// the fixture table, on screens 1 (current), 7 and 3; alarms, buttons, passwords and the
// rich settings.
inline void FillRichProject(CKelmTextDoc& doc)
{
    // The same name and table as ProgramDir's defaults, so the document agrees with the device
    // file written there.
    Fields(doc).m_strDevice = "Dev";
    Fields(doc).m_addrGroups = FixtureTable();
    ScreenRecord s1 = NewScreen(1, ToGbk(QStringLiteral("主画面一二三四五六七")));  // 20 bytes
    // Replaces the self-targets from NewScreen. Going down, the three screens form the ring 1, 7,
    // 3 and back to 1; the up targets run the other way.
    s1.upScreen = 3;
    s1.downScreen = 7;
    s1.port = 1;

    // Put returns the pointer it stored, so the settings that follow reach the element already in
    // the record.
    auto* key = Put(s1, ELEM_FUNCKEY, new CFuncKeyElement);
    key->SetFunctionKind(KindOf(KeyFunction::SetRegister));
    key->SetReverse(1);
    key->SetEncrypted(1);
    key->SetHandShape(1);
    key->m_strType = ToGbk(QStringLiteral("16位字元件"));
    key->m_nWidth = 16;
    key->m_strGroup = "D";
    key->m_strName = "D12";
    key->m_nValue = 0x1234;
    key->m_nStep = 5;
    key->m_nLimit = 900;
    key->m_nKeyCode = 7;
    key->m_nPwdLevel = 2;
    key->SetPos(8, 16);
    key->SetSize(16, 16);
    key->SetStation(255);

    auto* coil = Put(s1, ELEM_FUNCKEY, new CFuncKeyElement);
    coil->SetFunctionKind(KindOf(KeyFunction::SetCoil));
    coil->SetAction(CoilAction::Toggle);
    coil->m_strType = ToGbk(QStringLiteral("位元件"));
    coil->m_nWidth = 0;
    coil->m_strGroup = "M";
    coil->m_strName = "M63";

    auto* lamp = Put(s1, ELEM_LAMP, new CLampElement);
    lamp->m_strType = ToGbk(QStringLiteral("位元件"));
    lamp->m_strGroup = "X";
    lamp->m_strName = "X5";
    lamp->SetRound(0);
    lamp->SetPositive(1);
    lamp->SetDoubleSize(1);
    lamp->SetPos(100, 40);

    auto* reg = Put(s1, ELEM_REGISTER, new CRegisterElement);
    reg->m_strType = ToGbk(QStringLiteral("32位字元件"));
    reg->m_nWidth = 32;
    reg->m_strGroup = "DL";
    reg->m_strName = "DL10";
    reg->SetHex(1);
    reg->SetSettable(1);
    reg->SetEncrypted(1);
    reg->SetReverse(1);
    // Eight digits, matching the eight characters of the text set next.
    reg->SetDigits(8);
    reg->SetText("12345678");
    // These limits need a signed value wider than 16 bits: -5 is negative and 70000 is above
    // 65535.
    reg->m_nRawMin = -5;
    reg->m_nRawMax = 70000;
    reg->SetPos(0, 48);
    reg->SetSize(64, 16);

    auto* st = Put(s1, ELEM_TEXT, new CTextElement(false));
    st->SetText(ToGbk(QStringLiteral("静态文本最长的十二个字")));  // 22 bytes
    st->SetDoubleSize(false);
    st->SetReverse(true);
    st->SetPos(4, 4);

    ScreenRecord s7 = NewScreen(7, "");
    s7.upScreen = 1;
    s7.downScreen = 3;
    auto* dyn = Put(s7, ELEM_TEXT, new CTextElement(true));
    dyn->m_strType = ToGbk(QStringLiteral("16位字元件"));
    dyn->m_nWidth = 16;
    dyn->m_strGroup = "D";
    dyn->m_strName = "D63";
    dyn->SetSigned(true);
    // Fills the list to its limit. Taking i % 10 keeps the number to one digit, so each text is 11
    // Chinese characters and a digit, 23 bytes in GBK. The values run from -500 in steps of 100,
    // reaching 0 at i = 5, so the first five are negative.
    for (int i = 0; i < CTextElement::kMaxEntries; ++i)
        dyn->AddEntry(ToGbk(QStringLiteral("状态文本十二个字符长度%1").arg(i % 10)), std::to_string(i * 100 - 500));
    auto* bar = Put(s7, ELEM_CHART, new CChartElement(false));
    bar->m_strType = ToGbk(QStringLiteral("16位字元件"));
    bar->m_strGroup = "D";
    bar->m_strName = "D1";
    bar->SetDirection(CChartElement::DirLeft);
    bar->m_nFull = 1000;
    bar->m_nZero = 10;
    auto* line = Put(s7, ELEM_CHART, new CChartElement(true));
    line->m_strType = ToGbk(QStringLiteral("32位字元件"));
    line->m_nWidth = 32;
    line->m_strGroup = "DL";
    line->m_strName = "DL62";
    line->m_nSamples = 8;
    line->m_nInterval = 5;
    line->BuildPreviewPoints();
    Put(s7, ELEM_TEXT, new CTextElement(false));  // an empty static text off the current screen is kept

    ScreenRecord s3 = NewScreen(3, "S3");
    s3.upScreen = 7;
    s3.downScreen = 1;
    auto* pic = Put(s3, ELEM_PICTURE, new CPictureElement);
    QImage img(40, 20, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill the imported picture could differ
    // between runs.
    img.fill(Qt::white);
    // Draws a sloping dotted line: x = 3 gives y = 1, and the last x, 39, gives y = 19, the bottom
    // row of 20. A wider image would need more height, or the points would fall outside it.
    for (int x = 0; x < 40; x += 3)
        img.setPixel(x, x / 2, qRgb(0, 0, 0));
    pic->ImportImage(img);
    pic->SetPos(150, 40);

    // Replaces the screens the document had. Once the statement ends, the builder's Done() makes
    // screen 1, the first record, current and clears the modified flag. The document now owns the
    // elements, though s1, s7 and s3 still point to them.
    ProjectBuilder(doc).Records({s1, s7, s3});

    AlarmSegment seg;
    seg.station = "3";
    seg.port = "1";
    seg.groupName = "M";
    seg.startIndex = "2";
    // M2 and M3 follow from the start index 2; the third entry is left blank.
    seg.entries = {{"M2", ToGbk(QStringLiteral("报警一"))}, {"M3", std::string(24, 'a')}, {}};
    // Segments, like the global buttons below, are appended, whereas the address table and
    // passwords are assigned. Filling the same document twice would double the segments and
    // buttons.
    Fields(doc).m_alarmSegments.push_back(seg);
    AlarmSegment empty;
    empty.station = "1";
    empty.port = "0";
    empty.groupName = "X";
    empty.startIndex = "0";
    // One blank entry, not an empty list: the inner braces make the entry.
    empty.entries = {{}};
    Fields(doc).m_alarmSegments.push_back(empty);
    Fields(doc).m_nAlarmSegSel = 1;

    GlobalButton b16;
    b16.flags = 0x08;  // set register
    b16.station = 2;
    b16.registerCount = 1;
    b16.targetScreen = 3;
    b16.groupName = "D";
    b16.elementName = "D5";
    b16.typeText = ToGbk(QStringLiteral("16位字元件"));
    b16.width = 16;
    // 0xBEEF is 48879; like the limit of 60000, it fits 16 bits only when taken as unsigned.
    b16.parameter = 0xBEEF;
    b16.step = 2;
    b16.limit = 60000;
    b16.numberFormat = 1;
    b16.keyCode = 9;
    b16.port = 1;
    Fields(doc).m_globalButtons.push_back(b16);
    // Starts as a copy, so whatever is not overridden below, such as the element D5 and the width
    // of 16, stays as in b16.
    GlobalButton b32 = b16;
    b32.registerCount = 2;
    b32.parameter = -7;
    // The four bytes all differ, so a truncated or byte-swapped value cannot compare equal; the
    // same goes for the two bytes of the target screen 0x1234, which is no screen of this project.
    b32.limit = 0x12345678;
    b32.targetScreen = 0x1234;
    Fields(doc).m_globalButtons.push_back(b32);
    Fields(doc).m_nGlobalBtnByte = 0x5A;

    // Passwords are text: as a number, "0042" would lose its leading zeros.
    Fields(doc).m_passwords = {{1, 1, "0042"}, {2, 3, "9999"}};
    Fields(doc).m_nMaxPwdLevel = 3;

    SetRichSettings(doc);
}
