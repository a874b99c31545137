#include "model/CKelmTextDoc.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// An element that counts its live objects and plays a static or dynamic text.
struct Probe : CElement {
    static inline int alive = 0;
    bool dynamic = false;
    std::string text;
    Probe(bool dyn = false, std::string t = {}) : dynamic(dyn), text(std::move(t)) { ++alive; }
    ~Probe() override { --alive; }
};

class ProbeDoc : public CKelmTextDoc {
protected:
    bool IsEmptyStaticText(const ElementRef& ref) const override
    {
        auto* p = static_cast<Probe*>(ref.element);
        return ref.kind == ELEM_TEXT && !p->dynamic && p->text.empty();
    }
};

ElementRef Ref(int kind, Probe* p) { return ElementRef{kind, p}; }

}  // namespace

TEST(Document, ConstructorDefaults)
{
    CKelmTextDoc doc;
    ASSERT_EQ(doc.m_screens.size(), 1u);
    const ScreenRecord& s = doc.m_screens[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.upScreen, 1);
    EXPECT_EQ(s.downScreen, 1);
    EXPECT_TRUE(s.elements.empty());
    EXPECT_EQ(s.description, LoadStrGbk(61366) + "1");
    EXPECT_EQ(doc.m_nCurScreen, 1);
    EXPECT_EQ(doc.m_nScreenPrefixId, 61366);
    EXPECT_EQ(doc.m_nCommBuffLen, 30);
    EXPECT_EQ(doc.m_nCanEdit, 1);
    EXPECT_EQ(doc.m_strComPort, "COM1");
    EXPECT_EQ(doc.m_nSaverAction, 1);
    EXPECT_EQ(doc.m_nCommTimeout, 300);
    EXPECT_EQ(doc.m_nBaud485, 19200);
    EXPECT_EQ(doc.m_nDataBits232, 8);
    EXPECT_EQ(doc.m_nStopBits232, 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.OnNewDocument(), 1);
}

TEST(Document, StoreCurrentElementsCleansUp)
{
    Probe::alive = 0;
    {
        ProbeDoc doc;
        auto* key = new Probe;
        auto* empty1 = new Probe(false, "");
        auto* empty2 = new Probe(false, "");
        auto* dynEmpty = new Probe(true, "");
        auto* text = new Probe(false, "abc");
        auto* empty3 = new Probe(false, "");
        key->m_bSelected = 1;
        text->m_bSelected = 1;
        doc.GetCurrentElements() = {Ref(ELEM_FUNCKEY, key), Ref(ELEM_TEXT, empty1), Ref(ELEM_TEXT, empty2),
                                    Ref(ELEM_TEXT, dynEmpty), Ref(ELEM_TEXT, text), Ref(ELEM_TEXT, empty3)};
        ASSERT_EQ(Probe::alive, 6);
        doc.StoreCurrentElements();
        const std::vector<ElementRef> expected = {Ref(ELEM_FUNCKEY, key), Ref(ELEM_TEXT, dynEmpty), Ref(ELEM_TEXT, text)};
        EXPECT_EQ(doc.GetCurrentElements(), expected);
        EXPECT_EQ(doc.GetScreens()[0].elements, expected);
        EXPECT_EQ(Probe::alive, 3);  // the three empty static texts were deleted
        for (const ElementRef& r : expected)
            EXPECT_EQ(r.element->m_bSelected, 0);
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Document, PlainWriteBackKeepsEverything)
{
    Probe::alive = 0;
    ProbeDoc doc;
    auto* empty = new Probe(false, "");
    empty->m_bSelected = 1;
    doc.GetCurrentElements() = {Ref(ELEM_TEXT, empty)};
    doc.WriteBackCurrentElements();
    EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
    EXPECT_EQ(empty->m_bSelected, 1);
    EXPECT_EQ(Probe::alive, 1);

    // Leaving the screen through the tree: its record keeps the empty text untouched.
    ScreenRecord two;
    two.number = 2;
    doc.GetScreens().push_back(two);
    doc.m_nCurScreen = 2;
    doc.SetCurrentElements(doc.GetScreens()[1].elements);
    doc.StoreCurrentElements();
    EXPECT_EQ(doc.GetScreens()[0].elements.size(), 1u);
    EXPECT_EQ(empty->m_bSelected, 1);
    EXPECT_EQ(Probe::alive, 1);
}

TEST(Document, WriteBacksWithoutCurrentRecordDoNothing)
{
    Probe::alive = 0;
    {
        ProbeDoc doc;
        auto* empty = new Probe(false, "");
        empty->m_bSelected = 1;
        doc.GetCurrentElements() = {Ref(ELEM_TEXT, empty)};
        doc.m_nCurScreen = 9;
        doc.StoreCurrentElements();
        doc.WriteBackCurrentElements();
        EXPECT_EQ(doc.GetCurrentElements().size(), 1u);
        EXPECT_EQ(empty->m_bSelected, 1);
        EXPECT_TRUE(doc.GetScreens()[0].elements.empty());
        EXPECT_EQ(Probe::alive, 1);
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Document, DestructionDeletesEachObjectOnce)
{
    Probe::alive = 0;
    {
        CKelmTextDoc doc;  // right after construction: nothing to delete
    }
    EXPECT_EQ(Probe::alive, 0);
    {
        CKelmTextDoc doc;
        auto* a = new Probe;
        auto* b = new Probe;
        doc.SetCurrentElements({Ref(ELEM_LAMP, a)});
        doc.WriteBackCurrentElements();  // the current record shares a
        ScreenRecord two;
        two.number = 2;
        two.elements = {Ref(ELEM_LAMP, b)};
        doc.GetScreens().push_back(two);
        EXPECT_EQ(Probe::alive, 2);
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Document, RegisteringAReadElement)
{
    Probe::alive = 0;
    {
        CKelmTextDoc doc;
        auto* a = new Probe;
        auto* b = new Probe;
        doc.RegisterReadElement(Ref(ELEM_REGISTER, a), 0);
        doc.RegisterReadElement(Ref(ELEM_LAMP, b), 0);
        EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
        EXPECT_EQ(doc.GetScreens()[0].elements.size(), 2u);

        auto* c = new Probe;
        try {
            doc.RegisterReadElement(Ref(ELEM_LAMP, c), 1);  // equal to the number of screens
            FAIL() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
        EXPECT_EQ(doc.GetCurrentElements().size(), 3u);  // appended before the throw
        EXPECT_EQ(doc.GetScreens()[0].elements.size(), 2u);
        EXPECT_THROW(doc.RegisterReadElement(Ref(ELEM_LAMP, new Probe), -1), std::out_of_range);
    }
    EXPECT_EQ(Probe::alive, 0);  // the working list owns what it was given
}

TEST(Records, ScreenDescriptionAndGlobalButtonBits)
{
    ScreenRecord s;
    const std::string twenty = "\xbb\xad\xc3\xe6" "0123456789abcdef";
    s.SetDescription(twenty);
    EXPECT_EQ(s.description, twenty);
    s.SetDescription(std::string(1200, 'x'));
    EXPECT_EQ(s.description.size(), 999u);
    std::string gbk;
    for (int i = 0; i < 600; ++i)
        gbk += "\xbb\xad";
    s.SetDescription(gbk);
    EXPECT_EQ(s.description.size(), 998u);  // not cut inside a character

    GlobalButton b;
    b.flags = 0x24;
    EXPECT_EQ(b.Function(), 1);
    EXPECT_EQ(b.CoilAction(), 1);
    b.flags = 0x10;
    EXPECT_EQ(b.Function(), 4);
    EXPECT_EQ(b.CoilAction(), 0);
    b.options = 0x04;
    EXPECT_TRUE(b.IsEncrypted());
}
