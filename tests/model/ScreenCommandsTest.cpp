/*
 * Runs the copy-screen command on a three-screen project and checks the ring links, the default
 * texts, the copied elements, the tree and the questions and messages. The fixture builds the
 * project with a recording UI attached and then empties the records, so what a test finds there
 * comes from its own steps. A copy takes the current screen as its source and makes the target
 * current, so a second copy from the same source needs a switch back first.
 */
#include "common/ProjectFixture.h"
#include "common/DocFields.h"

#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "model/ScreenCommands.h"
#include "res/StringTable.h"

namespace {

// Screens 1, 2, 3 in a ring, screen 2 current, the tree in number order.
class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.Attach(doc);
        auto* dyn = new CTextElement(true);
        dyn->AddEntry("on", "1");
        auto* dyn2 = new CTextElement(true);
        dyn2->AddEntry("off", "0");
        // Screen 2 gets an empty static text between its two dynamic ones; it is there to be
        // dropped, so a copy holds two elements and not three.
        ProjectBuilder(doc)
            .Screens({1, 2, 3})
            .Screen(3)
            .Description("custom")
            .Port(1)
            .Screen(2)
            .Description("two")
            .Add(ELEM_TEXT, dyn)
            .Add(ELEM_TEXT, new CTextElement(false))
            .Add(ELEM_TEXT, dyn2)
            .Current(2);
        // The UI was attached before the build, so its records are emptied here. The tree is
        // refilled in list order, which lets tests index its rows: tree[2] is the third screen.
        ui.Clear();
        ui.selected = -1;
        ui.tree.clear();
        for (const ScreenRecord& s : doc.GetScreens())
            ui.tree.push_back({s.number, FromGbk(s.description)});
    }

    // The screen must exist, because the lookup result is dereferenced unchecked.
    const ScreenRecord& S(int n) { return *doc.FindScreen(n); }

    // Declared before doc and so destroyed after it, which keeps the attached UI alive as long as
    // the document.
    ViewUi ui;
    CKelmTextDoc doc;
};

}  // namespace

TEST_F(Screens, CopyToANewNumberJoinsTheRing)
{
    EXPECT_EQ(CopyScreenTo(doc, 5), CopyScreenResult::Copied);
    const ScreenRecord& five = S(5);
    // Screen 5 has the highest number, so it goes between 3 and 1. Both neighbours must be
    // relinked, giving 1, 2, 3, 5 and back to 1.
    EXPECT_EQ(five.upScreen, 3);
    EXPECT_EQ(five.downScreen, 1);
    EXPECT_EQ(S(3).downScreen, 5);
    EXPECT_EQ(S(1).upScreen, 5);
    EXPECT_EQ(five.description, DefaultScreenDescription(61366, 5));
    EXPECT_EQ(five.port, Fields(doc).m_nDefaultPort);
    EXPECT_EQ(doc.GetCurrentScreen(), 5);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(ui.tree.size(), 4u);
    EXPECT_EQ(ui.tree[3].number, 5);
    EXPECT_EQ(ui.selected, 5);
    EXPECT_EQ(ui.pageCalls.back(), "screen 5");

    // the empty static text was dropped by the write-back; the copies are new objects
    ASSERT_EQ(five.elements.size(), 2u);
    ASSERT_EQ(S(2).elements.size(), 2u);
    EXPECT_EQ(doc.GetCurrentElements(), five.elements);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(five.elements[i].element, S(2).elements[i].element);
        auto* copy = static_cast<CTextElement*>(five.elements[i].element);
        auto* orig = static_cast<CTextElement*>(S(2).elements[i].element);
        EXPECT_TRUE(copy->IsDynamic());
        EXPECT_EQ(copy->GetEntryText(0), orig->GetEntryText(0));
    }
    // Different addresses alone would not rule out shared entries, so the copy is changed and the
    // source must still read "on".
    static_cast<CTextElement*>(five.elements[0].element)->SetEntry(0, "changed", "1");
    EXPECT_EQ(static_cast<CTextElement*>(S(2).elements[0].element)->GetEntryText(0), "on");
}

TEST_F(Screens, CopyBetweenAndBeforeTheOthers)
{
    doc.SwitchScreen(3);
    doc.DeleteCurrentScreen();  // screens 1 and 2, 2 current
    ASSERT_EQ(CopyScreenTo(doc, 10), CopyScreenResult::Copied);  // 1 2 10
    // The copy above left screen 10 current, so the source has to be chosen again.
    doc.SwitchScreen(2);
    doc.StoreCurrentElements();
    ASSERT_EQ(CopyScreenTo(doc, 5), CopyScreenResult::Copied);  // 1 2 5 10
    EXPECT_EQ(S(5).upScreen, 2);
    EXPECT_EQ(S(5).downScreen, 10);
    EXPECT_EQ(S(2).downScreen, 5);
    EXPECT_EQ(S(10).upScreen, 5);
    EXPECT_EQ(ui.tree[2].number, 5);
}

TEST_F(Screens, CopyOverAnExistingScreenAsksAndKeepsItsTargets)
{
    CElement* old = new CLampElement;
    AddElementTo(doc, 3, {ELEM_LAMP, old});
    ui.answer = IDocumentUi::IDNO;
    EXPECT_EQ(CopyScreenTo(doc, 3), CopyScreenResult::Declined);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "3" + LoadStr(61247));
    EXPECT_EQ(S(3).elements.size(), 1u);
    EXPECT_EQ(doc.GetCurrentScreen(), 2);

    ui.answer = IDocumentUi::IDYES;
    ui.Clear();
    EXPECT_EQ(CopyScreenTo(doc, 3), CopyScreenResult::Replaced);
    // Only the address is compared; the lamp itself is freed by now and must not be dereferenced.
    EXPECT_EQ(ui.deleted, std::vector<CElement*>{old});  // told before it was freed
    EXPECT_EQ(S(3).elements.size(), 2u);
    EXPECT_EQ(S(3).elements[0].kind, ELEM_TEXT);
    EXPECT_EQ(S(3).description, DefaultScreenDescription(61366, 3));
    // The ring place and the port stay the target's own, while the elements and the description
    // "custom" are replaced.
    EXPECT_EQ(S(3).upScreen, 2);
    EXPECT_EQ(S(3).downScreen, 1);
    EXPECT_EQ(S(3).port, 1);
    EXPECT_EQ(ui.tree[2].text, LoadStr(61366) + "3");
    EXPECT_EQ(ui.selected, 3);
    EXPECT_EQ(doc.GetCurrentScreen(), 3);
    EXPECT_EQ(doc.GetScreens().size(), 3u);
}

TEST_F(Screens, SameScreenAndFullProjectAreRefused)
{
    EXPECT_EQ(CopyScreenTo(doc, 2), CopyScreenResult::SameScreen);
    EXPECT_EQ(ui.messages, std::vector<int>{61222});

    EXPECT_FALSE(IsProjectFull(doc));
    // Adds screens 4 to 256, which are 253 on top of the first three. Number 999 is therefore
    // unused, and its refusal comes from the count alone.
    for (int n = 4; doc.GetScreens().size() < 256; ++n)
        AddScreen(doc, n, "");
    EXPECT_TRUE(IsProjectFull(doc));
    ui.Clear();
    EXPECT_EQ(CopyScreenTo(doc, 999), CopyScreenResult::Full);
    EXPECT_EQ(ui.messages, (std::vector<int>{61388}));
    EXPECT_EQ(doc.GetScreens().size(), 256u);
}

TEST_F(Screens, AScreenPastTheElementLimitIsNotCopied)
{
    // Screen 2 (current) at the limit copies, less its empty static text; the copy saves.
    while (doc.GetCurrentElements().size() < 255)
        ASSERT_TRUE(AddElementTo(doc, 2, {ELEM_LAMP, new CLampElement}));
    EXPECT_FALSE(AddElementTo(doc, 2, {ELEM_LAMP, new CLampElement}));
    EXPECT_EQ(CopyScreenTo(doc, 5), CopyScreenResult::Copied);
    EXPECT_EQ(S(5).elements.size(), 254u);
    EXPECT_EQ(S(2).elements.size(), 254u);
    EXPECT_FALSE(ProjectFileBytes(doc, 1, 1).empty());

    // More, as only a hand-made list gives: neither a new screen nor an existing one takes it.
    std::vector<ElementRef> list = doc.GetCurrentElements();
    // Screen 5 is current with 254 elements, so two lamps bring the list to 256, one past what
    // AddElementTo accepts. The builder puts the list in place without going through that
    // function.
    while (list.size() < 256)
        list.push_back({ELEM_LAMP, new CLampElement});
    ProjectBuilder(doc).Screen(5).Elements(list);
    const std::vector<ElementRef> three = S(3).elements;
    const size_t screens = doc.GetScreens().size();
    for (int target : {3, 9}) {
        SCOPED_TRACE(target);
        ui.Clear();
        EXPECT_EQ(CopyScreenTo(doc, target), CopyScreenResult::TooManyElements);
        EXPECT_EQ(ui.messages, std::vector<int>{61420});
        // The limit is checked before the overwrite question, so even the existing screen 3 raises
        // none.
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_EQ(doc.GetScreens().size(), screens);
        EXPECT_EQ(S(3).elements, three);
        EXPECT_EQ(doc.GetCurrentScreen(), 5);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(Screens, CopiedScreenIsSavedWithItsOwnElements)
{
    ProgramDir dir;
    Fields(doc).m_strDevice = "Dev";
    ASSERT_EQ(CopyScreenTo(doc, 5), CopyScreenResult::Copied);
    // Only the copy is changed before saving, so elements shared by both screens would show up as
    // the same text after loading.
    static_cast<CTextElement*>(S(5).elements[0].element)->SetEntry(0, "five", "1");
    const std::string bytes = ProjectFileBytes(doc, 1, 1);
    CKelmTextDoc back;
    ASSERT_EQ(LoadBytes(back, bytes), 1);
    auto entry = [&back](int screen) {
        return static_cast<CTextElement*>(back.FindScreen(screen)->elements.at(0).element)->GetEntryText(0);
    };
    EXPECT_EQ(entry(2), "on");
    EXPECT_EQ(entry(5), "five");
    EXPECT_EQ(back.FindScreen(5)->elements.size(), 2u);
}
