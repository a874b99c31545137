#include "common/ProjectBuilder.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// An element that counts its live objects and plays a static or dynamic text.
struct Probe : CElement {
    // Goes below zero if an element is destroyed twice and stays above zero if one leaks, so
    // checks for an exact value catch both.
    static inline int alive = 0;
    bool dynamic = false;
    std::string text;
    Probe(bool dyn = false, std::string t = {}) : dynamic(dyn), text(std::move(t)) { ++alive; }
    ~Probe() override { --alive; }
};

// Supplies the rule by which StoreCurrentElements drops elements. The cast holds only because
// these tests put nothing but Probe objects into a ProbeDoc.
class ProbeDoc : public CKelmTextDoc {
protected:
    bool IsEmptyStaticText(const ElementRef& ref) const override
    {
        auto* p = static_cast<Probe*>(ref.element);
        // All three conditions are needed: a key with no text, or a dynamic text that is empty at
        // the moment, must survive the clean-up.
        return ref.kind == ELEM_TEXT && !p->dynamic && p->text.empty();
    }
};

ElementRef Ref(int kind, Probe* p) { return ElementRef{kind, p}; }

}  // namespace

TEST(Document, ConstructorDefaults)
{
    CKelmTextDoc doc;
    // An assertion that ends the test, because the next line takes a reference to element 0.
    ASSERT_EQ(doc.GetScreens().size(), 1u);
    const ScreenRecord& s = doc.GetScreens()[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.port, 0);
    // A lone screen is its own neighbour in both directions, so the up/down ring is closed from
    // the start.
    EXPECT_EQ(s.upScreen, 1);
    EXPECT_EQ(s.downScreen, 1);
    EXPECT_TRUE(s.elements.empty());
    // The description is the resource string for the prefix id followed by the screen number; the
    // same id is reported by ScreenPrefixId below.
    EXPECT_EQ(s.description, LoadStrGbk(61366) + "1");
    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    EXPECT_EQ(doc.ScreenPrefixId(), 61366);
    EXPECT_EQ(Fields(doc).m_nCommBuffLen, 30);
    EXPECT_EQ(Fields(doc).m_nCanEdit, 1);
    EXPECT_EQ(Fields(doc).m_strComPort, "COM1");
    EXPECT_EQ(Fields(doc).m_nSaverAction, 1);
    EXPECT_EQ(Fields(doc).m_nCommTimeout, 300);
    EXPECT_EQ(Fields(doc).m_nBaud485, 19200);
    EXPECT_EQ(Fields(doc).m_nDataBits232, 8);
    EXPECT_EQ(Fields(doc).m_nStopBits232, 1);
}

TEST(Document, StoreCurrentElementsCleansUp)
{
    Probe::alive = 0;
    {
        ProbeDoc doc;
        // Its text is empty too, so only its kind keeps it from being deleted.
        auto* key = new Probe;
        auto* empty1 = new Probe(false, "");
        // Two empty texts in a row, and another at the very end, catch a removal loop that skips
        // the element after an erased one or stops early.
        auto* empty2 = new Probe(false, "");
        auto* dynEmpty = new Probe(true, "");
        auto* text = new Probe(false, "abc");
        auto* empty3 = new Probe(false, "");
        key->m_bSelected = 1;
        text->m_bSelected = 1;
        doc.SetCurrentElements({Ref(ELEM_FUNCKEY, key), Ref(ELEM_TEXT, empty1), Ref(ELEM_TEXT, empty2),
                                Ref(ELEM_TEXT, dynEmpty), Ref(ELEM_TEXT, text), Ref(ELEM_TEXT, empty3)});
        ASSERT_EQ(Probe::alive, 6);
        doc.StoreCurrentElements();
        // The survivors keep their relative order. Comparing with the raw pointers is valid
        // because these three are not deleted.
        const std::vector<ElementRef> expected = {Ref(ELEM_FUNCKEY, key), Ref(ELEM_TEXT, dynEmpty), Ref(ELEM_TEXT, text)};
        EXPECT_EQ(doc.GetCurrentElements(), expected);
        EXPECT_EQ(doc.GetScreens()[0].elements, expected);
        EXPECT_EQ(Probe::alive, 3);  // the three empty static texts were deleted
        // The selection belongs to editing, so storing clears it on the elements that stay; key
        // and text were both selected above.
        for (const ElementRef& r : expected)
            EXPECT_EQ(r.element->m_bSelected, 0);
    }
    // The three survivors stand in both the working list and the record, yet the destructor must
    // free each of them once.
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Document, PlainWriteBackKeepsEverything)
{
    Probe::alive = 0;
    ProbeDoc doc;
    auto* empty = new Probe(false, "");
    empty->m_bSelected = 1;
    doc.SetCurrentElements({Ref(ELEM_TEXT, empty)});
    // Copies the working list into the current record and nothing more: no empty text is dropped
    // and no selection is cleared, unlike StoreCurrentElements.
    doc.WriteBackCurrentElements();
    EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
    EXPECT_EQ(empty->m_bSelected, 1);
    EXPECT_EQ(Probe::alive, 1);

    // Leaving the screen through the tree: its record keeps the empty text untouched.
    ScreenRecord two;
    two.number = 2;
    doc.InsertScreen(two);
    ASSERT_TRUE(doc.SwitchScreen(2));
    empty->m_bSelected = 1;  // the switch cleared it; the clean-up of screen 2 must not
    // Screen 2 is current now, so the clean-up works on its empty list. Screen 1 must keep an
    // element that the same clean-up would have deleted there.
    doc.StoreCurrentElements();
    EXPECT_EQ(doc.GetScreens()[0].elements.size(), 1u);
    EXPECT_EQ(empty->m_bSelected, 1);
    EXPECT_EQ(Probe::alive, 1);
}

TEST(Document, ASwitchToAMissingScreenKeepsTheScreenBeingEdited)
{
    Probe::alive = 0;
    {
        ProbeDoc doc;
        auto* empty = new Probe(false, "");
        empty->m_bSelected = 1;
        doc.SetCurrentElements({Ref(ELEM_TEXT, empty)});
        // The switch fails, but the working list has already been written back to record 1.
        // Neither the clean-up nor the clearing of the selection may run, since the user stays on
        // this screen.
        EXPECT_FALSE(doc.SwitchScreen(9));
        EXPECT_EQ(doc.GetCurrentScreen(), 1);
        EXPECT_EQ(doc.GetCurrentElements().size(), 1u);
        EXPECT_EQ(empty->m_bSelected, 1);
        ASSERT_EQ(doc.GetScreens().size(), 1u);
        EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());  // the plain write-back only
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
        // After this, a is reachable through two lists while b, below, is reachable through its
        // record alone. The destructor has to cover both cases without deleting a twice.
        doc.WriteBackCurrentElements();  // the current record shares a
        ScreenRecord two;
        two.number = 2;
        two.elements = {Ref(ELEM_LAMP, b)};
        doc.InsertScreen(two);
        EXPECT_EQ(Probe::alive, 2);
    }
    EXPECT_EQ(Probe::alive, 0);
}

// Screens `numbers` (in record order) in a ring in number order, `current` current, each with
// one probe element.
void MakeRing(CKelmTextDoc& doc, const std::vector<int>& numbers, int current)
{
    // The ring follows the screen numbers while the records keep the caller's order, so a sorted
    // copy supplies the neighbours. The numbers must be distinct, as the search below finds the
    // first match.
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    std::vector<ScreenRecord> records;
    for (int n : numbers) {
        const size_t at = size_t(std::find(sorted.begin(), sorted.end(), n) - sorted.begin());
        ScreenRecord rec;
        rec.number = n;
        // The size is added before subtracting 1 because the index is unsigned and would wrap at
        // position 0. For 7, 2, 9, 4 the sorted list is 2, 4, 7, 9, so screen 2 gets 9 as its
        // upper and 4 as its lower neighbour.
        rec.upScreen = sorted[(at + sorted.size() - 1) % sorted.size()];
        rec.downScreen = sorted[(at + 1) % sorted.size()];
        rec.elements = {Ref(ELEM_LAMP, new Probe)};
        records.push_back(rec);
    }
    // The tests also rely on the working list holding the current record's elements after this.
    ProjectBuilder(doc).Records(records).Current(current);
}

// The part of a screen record that forms the ring, in a shape that can be compared as a whole.
struct Link {
    int number, up, down;
    bool operator==(const Link&) const = default;
};

// Keeps record order, so a comparison checks the order of the records as well as their links.
std::vector<Link> Links(const CKelmTextDoc& doc)
{
    std::vector<Link> out;
    for (const ScreenRecord& s : doc.GetScreens())
        out.push_back({s.number, s.upScreen, s.downScreen});
    return out;
}

TEST(DocumentEditing, InsertedScreensJoinTheRingBetweenTheirNeighbours)
{
    CKelmTextDoc doc;
    std::vector<int> added;
    QObject::connect(&doc.Events(), &CDocumentEvents::screenAdded, [&added](int n) { added.push_back(n); });
    // Out of number order on purpose: 10 goes after 1, 5 goes between 1 and 10, and 20 goes last
    // and links back to 1.
    for (int n : {10, 5, 20}) {
        ScreenRecord rec;
        rec.number = n;
        doc.InsertScreen(rec);
    }
    EXPECT_EQ(added, (std::vector<int>{10, 5, 20}));
    EXPECT_EQ(Links(doc), (std::vector<Link>{{1, 20, 5}, {10, 5, 20}, {5, 1, 10}, {20, 10, 1}}));
    // The position counts in number order: 1, 5, 10, 20 puts screen 10 at index 2, although its
    // record is at index 1.
    EXPECT_EQ(doc.ScreenPosition(10), 2);
    EXPECT_EQ(doc.ScreenPosition(1), 0);
}

TEST(DocumentEditing, DeletingTheCurrentScreenClosesTheRingAndFreesItsElements)
{
    struct Case {
        const char* name;
        std::vector<int> records;
        int deleted;
        std::vector<Link> remaining;
        int current;
    };
    // The new current screen is the next higher number, or the next lower one when the highest was
    // deleted. With 7, 2, 9, 4, deleting 4 links 2 and 7 to each other and selects 7, even though
    // 4 was the last record.
    const Case cases[] = {
        {"middle of three", {1, 2, 3}, 2, {{1, 3, 3}, {3, 1, 1}}, 3},
        {"last of three", {1, 2, 3}, 3, {{1, 2, 2}, {2, 1, 1}}, 2},
        {"first of three", {1, 2, 3}, 1, {{2, 3, 3}, {3, 2, 2}}, 2},
        {"middle of four, records out of order", {7, 2, 9, 4}, 4, {{7, 2, 9}, {2, 9, 7}, {9, 7, 2}}, 7},
        {"second of two", {1, 2}, 2, {{1, 1, 1}}, 1},
        {"first record of two", {5, 3}, 5, {{3, 3, 3}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe::alive = 0;
        {
            CKelmTextDoc doc;
            MakeRing(doc, c.records, c.deleted);
            // Taken before the deletion and later only compared as an address, never dereferenced.
            CElement* doomed = doc.GetCurrentElements().front().element;
            bool toldWhileAlive = false;
            std::vector<int> removed, current;
            // Dies before the locals the handlers write, so the document's end reaches none.
            QObject listening;
            QObject::connect(&doc.Events(), &CDocumentEvents::elementAboutToBeDeleted, &listening, [&](CElement* e) {
                // The count still equals the number of screens only if the signal comes before the
                // delete, so listeners can drop their pointers in time.
                toldWhileAlive = e == doomed && Probe::alive == int(c.records.size());
            });
            QObject::connect(&doc.Events(), &CDocumentEvents::screenRemoved, &listening,
                             [&](int n) { removed.push_back(n); });
            QObject::connect(&doc.Events(), &CDocumentEvents::currentScreenChanged, &listening,
                             [&](int n) { current.push_back(n); });
            EXPECT_EQ(doc.DeleteCurrentScreen(), c.current);
            EXPECT_TRUE(toldWhileAlive);
            EXPECT_EQ(Probe::alive, int(c.records.size()) - 1);
            EXPECT_EQ(Links(doc), c.remaining);
            EXPECT_EQ(doc.GetCurrentScreen(), c.current);
            EXPECT_EQ(doc.GetCurrentElements(), doc.FindScreen(c.current)->elements);
            EXPECT_EQ(removed, std::vector<int>{c.deleted});
            EXPECT_EQ(current, std::vector<int>{c.current});
            EXPECT_TRUE(doc.IsModified());
        }
        EXPECT_EQ(Probe::alive, 0);
    }
}

TEST(DocumentEditing, DeletingTheOnlyScreenLeavesAnEmptyScreenOne)
{
    Probe::alive = 0;
    CKelmTextDoc doc;
    MakeRing(doc, {5}, 5);
    // Differs from the default port 0, so the check below can tell a kept port from a reset one.
    doc.SetScreenPort(5, 1);
    std::vector<std::pair<int, int>> renumbered;
    QObject::connect(&doc.Events(), &CDocumentEvents::screenRenumbered, [&](int from, int to) { renumbered.push_back({from, to}); });
    // The last record is not removed but emptied and renumbered to 1, which is why listeners get
    // screenRenumbered(5, 1).
    EXPECT_EQ(doc.DeleteCurrentScreen(), 1);
    EXPECT_EQ(Probe::alive, 0);
    ASSERT_EQ(doc.GetScreens().size(), 1u);
    EXPECT_EQ(Links(doc), (std::vector<Link>{{1, 1, 1}}));
    EXPECT_EQ(doc.GetScreens()[0].description, DefaultScreenDescription(61366, 1));
    EXPECT_EQ(doc.GetScreens()[0].port, 1);
    EXPECT_TRUE(doc.GetCurrentElements().empty());
    EXPECT_EQ(renumbered, (std::vector<std::pair<int, int>>{{5, 1}}));
}

TEST(DocumentEditing, NewResetsEverythingButTheDeviceAndTheKeptFlag)
{
    Probe::alive = 0;
    CKelmTextDoc doc;
    MakeRing(doc, {2, 4, 6}, 4);
    doc.AddElement(Ref(ELEM_LAMP, new Probe));  // not written back
    // Screen 6 is the last record but not the current one, which shows where the port of the fresh
    // screen comes from.
    doc.SetScreenPort(6, 1);
    Fields(doc).m_strDevice = "Dev";
    Fields(doc).m_nBaud485 = 9600;
    Fields(doc).m_nStation = 7;
    Fields(doc).m_nCommTimeout = 900;
    Fields(doc).m_nMaxPwdLevel = 3;
    Fields(doc).m_strCtrlGroup = "D";
    Fields(doc).m_bClearAfterChange = 1;
    Fields(doc).m_passwords.resize(2);
    CopyRegGroupsOf(doc).resize(1);
    doc.SetProjectPath("/x.kdf");
    doc.SetProjModified(true);
    int told = 0, resets = 0;
    QObject::connect(&doc.Events(), &CDocumentEvents::elementAboutToBeDeleted, [&told](CElement*) { ++told; });
    QObject::connect(&doc.Events(), &CDocumentEvents::projectReset, [&resets] { ++resets; });

    doc.ResetForNew(DefaultScreenDescription(61366, 1));
    // Three elements from the ring plus the one that is only in the working list. The element of
    // screen 4 is in both lists but is announced once.
    EXPECT_EQ(told, 4);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Links(doc), (std::vector<Link>{{1, 1, 1}}));
    EXPECT_EQ(doc.GetScreens()[0].port, 1);  // the last record's
    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    EXPECT_EQ(Fields(doc).m_nStation, 1);
    EXPECT_EQ(Fields(doc).m_nCommTimeout, 300);
    EXPECT_EQ(Fields(doc).m_nMaxPwdLevel, 0);
    EXPECT_TRUE(Fields(doc).m_strCtrlGroup.empty());
    EXPECT_TRUE(Fields(doc).m_passwords.empty() && doc.CopyRegGroups().empty());
    EXPECT_TRUE(doc.ProjectPath().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Fields(doc).m_bClearAfterChange, 1);
    EXPECT_EQ(Fields(doc).m_strDevice, "Dev");
    EXPECT_EQ(Fields(doc).m_nBaud485, 9600);
}

TEST(DocumentEditing, AnAdoptedProjectReplacesTheContentAndFreesTheOldElements)
{
    Probe::alive = 0;
    CKelmTextDoc doc;
    MakeRing(doc, {1, 2}, 1);
    doc.SetProjectPath("/old.kdf");
    ProjectAccess::ScreenPrefixId(doc) = 61366;
    CKelmTextDoc read;
    MakeRing(read, {8}, 8);
    Fields(read).m_nStation = 9;
    Fields(read).m_nAddressMode = 0;
    int told = 0, loaded = 0;
    QObject listening;
    QObject::connect(&doc.Events(), &CDocumentEvents::elementAboutToBeDeleted, &listening,
                     [&told](CElement*) { ++told; });
    QObject::connect(&doc.Events(), &CDocumentEvents::projectLoaded, &listening, [&loaded] { ++loaded; });
    doc.AdoptLoaded(read);
    EXPECT_EQ(told, 2);
    // The two old elements are gone and the adopted one lives on: 2 + 1 - 2 = 1.
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Links(doc), (std::vector<Link>{{8, 8, 8}}));
    EXPECT_EQ(doc.GetCurrentScreen(), 8);
    EXPECT_EQ(Fields(doc).m_nStation, 9);
    EXPECT_EQ(Fields(doc).m_nAddressMode, 0);
    EXPECT_EQ(doc.ProjectPath(), "/old.kdf");  // the caller sets the path
    // Ownership has moved, so the source must let go of the element in its working list and in its
    // records; otherwise both destructors would delete it.
    EXPECT_TRUE(read.GetCurrentElements().empty());
    for (const ScreenRecord& s : read.GetScreens())
        EXPECT_TRUE(s.elements.empty());
}

TEST(DocumentEditing, DeletedElementsLeaveEveryListBeforeTheyAreFreed)
{
    Probe::alive = 0;
    CKelmTextDoc doc;
    auto* a = new Probe;
    auto* b = new Probe;
    doc.SetCurrentElements({Ref(ELEM_LAMP, a), Ref(ELEM_LAMP, b)});
    doc.WriteBackCurrentElements();
    bool listedWhenTold = true;
    QObject listening;
    QObject::connect(&doc.Events(), &CDocumentEvents::elementAboutToBeDeleted, &listening, [&](CElement* e) {
        for (const ElementRef& r : doc.GetCurrentElements())
            listedWhenTold = listedWhenTold && r.element != e;
    });
    // The same element given twice must still be freed once.
    doc.DeleteElements({b, b});
    EXPECT_TRUE(listedWhenTold);
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(doc.GetCurrentElements(), (std::vector<ElementRef>{Ref(ELEM_LAMP, a)}));
    EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocumentEditing, AScreenTakesNoMoreElementsThanItsFileCountByteHolds)
{
    Probe::alive = 0;
    {
        CKelmTextDoc doc;
        for (int i = 0; i < 255; ++i)
            ASSERT_TRUE(doc.AddElement(Ref(ELEM_LAMP, new Probe)));
        doc.WriteBackCurrentElements();
        // Adding elements marks the document as modified, so the flag is cleared to show that a
        // refused element leaves it alone.
        doc.SetProjModified(false);
        const std::vector<ElementRef> before = doc.GetCurrentElements();
        int added = 0;
        QObject listening;
        QObject::connect(&doc.Events(), &CDocumentEvents::elementAdded, &listening, [&](CElement*) { ++added; });

        // Lives on the stack, which works only because a refused element stays with the caller.
        Probe refused;
        EXPECT_TRUE(doc.IsScreenFull());
        EXPECT_FALSE(doc.AddElement(Ref(ELEM_LAMP, &refused)));
        EXPECT_EQ(doc.GetCurrentElements(), before);
        EXPECT_EQ(added, 0);
        EXPECT_FALSE(doc.IsModified());

        // Another screen still takes elements; one deleted makes room again.
        doc.AddNewScreen(2, "two");
        // The new screen has become the current one, and the limit applies to each screen
        // separately.
        EXPECT_FALSE(doc.IsScreenFull());
        doc.SwitchScreen(1);
        // Brings screen 1 down to 254 elements, so exactly one more fits.
        doc.DeleteElements({before.front().element});
        EXPECT_TRUE(doc.AddElement(Ref(ELEM_LAMP, new Probe)));
        EXPECT_TRUE(doc.IsScreenFull());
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
        // The second argument is an index into the records, not a screen number: 0 means the
        // record of screen 1.
        doc.RegisterReadElement(Ref(ELEM_REGISTER, a), 0);
        doc.RegisterReadElement(Ref(ELEM_LAMP, b), 0);
        EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
        EXPECT_EQ(doc.GetScreens()[0].elements.size(), 2u);

        auto* c = new Probe;
        // Written out instead of using EXPECT_THROW because the message text is checked as well.
        try {
            doc.RegisterReadElement(Ref(ELEM_LAMP, c), 1);  // equal to the number of screens
            FAIL() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
        EXPECT_EQ(doc.GetCurrentElements().size(), 3u);  // appended before the throw
        EXPECT_EQ(doc.GetScreens()[0].elements.size(), 2u);
        // A negative index must be rejected too. This element also enters the working list before
        // the throw, so the document frees it.
        EXPECT_THROW(doc.RegisterReadElement(Ref(ELEM_LAMP, new Probe), -1), std::out_of_range);
    }
    EXPECT_EQ(Probe::alive, 0);  // the working list owns what it was given
}

TEST(Records, ScreenDescriptionAndGlobalButtonBits)
{
    ScreenRecord s;
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // 0 would become part of the last escape.
    const std::string twenty = "\xbb\xad\xc3\xe6" "0123456789abcdef";
    s.SetDescription(twenty);
    EXPECT_EQ(s.description, twenty);
    s.SetDescription(std::string(999, 'y'));  // on the limit: whole
    EXPECT_EQ(s.description, std::string(999, 'y'));
    s.SetDescription(std::string(1000, 'x'));  // one past it: cut
    EXPECT_EQ(s.description, std::string(999, 'x'));
    s.SetDescription(std::string(1200, 'x'));
    EXPECT_EQ(s.description.size(), 999u);
    std::string gbk;
    for (int i = 0; i < 600; ++i)
        gbk += "\xbb\xad";
    s.SetDescription(gbk);
    // 600 two-byte characters make 1200 bytes. The limit of 999 falls in the middle of the 500th
    // character, so 499 whole ones remain, which is 998 bytes.
    EXPECT_EQ(s.description.size(), 998u);  // not cut inside a character

    GlobalButton b;
    b.flags = 0x24;
    EXPECT_EQ(b.Function(), KeyFunction::SetCoil);
    EXPECT_EQ(b.Action(), CoilAction::Off);
    // Only flags changes here, and both results change with it, so function and action share that
    // one field.
    b.flags = 0x10;
    EXPECT_EQ(b.Function(), KeyFunction::Decrement);
    EXPECT_EQ(b.Action(), CoilAction::On);
    b.options = 0x04;
    EXPECT_TRUE(b.IsEncrypted());
}
