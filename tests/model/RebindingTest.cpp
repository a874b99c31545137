#include "common/ProjectFixture.h"
#include "common/DocFields.h"
#include "common/TableFixture.h"

#include "model/CLampElement.h"
#include "model/Rebinding.h"
#include "res/StringTable.h"

namespace {

// A new device: bits "B" (with the pseudo group first), 16-bit "W", 32-bit "L".
std::vector<AddrGroup> NewTable()
{
    std::vector<AddrGroup> g(4);
    g[0] = {{}, "TN-B", 0, 0, 1};
    g[1] = {{{"B0", 0, 0}, {"B1", 1, 0}}, "B", 1, 0, 1};
    g[2] = {{{"W0", 0, 0}, {"W1", 1, 0}}, "W", 0, 16, 1};
    g[3] = {{{"L0", 0, 0}}, "L", 0, 32, 2};
    return g;
}

class Rebind : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.Attach(doc);
        FillRichProject(doc);
        Fields(doc).m_addrGroups = NewTable();
        ui.Clear();  // what building the project showed
    }
    template <class T>
    T* At(int screen, size_t i)
    {
        return static_cast<T*>(doc.FindScreen(screen)->elements.at(i).element);
    }
    ViewUi ui;
    CKelmTextDoc doc;
};

}  // namespace

TEST_F(Rebind, AnotherDeviceResetsEveryBinding)
{
    At<CFuncKeyElement>(1, 0)->m_nAddrByte = 7;
    RebindElementAddresses(doc, BindingReset::ToNewDevice);

    auto* inc = At<CFuncKeyElement>(1, 0);  // set register
    EXPECT_EQ(inc->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(inc->m_nWidth, 16);
    EXPECT_EQ(inc->m_strGroup, "W");
    EXPECT_EQ(inc->m_strName, "W0");
    EXPECT_EQ(inc->m_nAddrByte, 0);
    EXPECT_EQ(inc->m_x, 8);  // the rest stays

    auto* coil = At<CFuncKeyElement>(1, 1);
    EXPECT_EQ(coil->m_strType, LoadStrGbk(61298));
    EXPECT_EQ(coil->m_nWidth, 0);
    EXPECT_EQ(coil->m_strGroup, "TN-B");  // first bit group; it has no element to complete with
    EXPECT_TRUE(coil->m_strName.empty());

    auto* lamp = At<CLampElement>(1, 2);
    EXPECT_EQ(lamp->m_strType, LoadStrGbk(61298));
    EXPECT_EQ(lamp->m_strGroup, "TN-B");

    auto* reg = At<CRegisterElement>(1, 3);
    EXPECT_EQ(reg->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(reg->m_nWidth, 16);
    EXPECT_EQ(reg->m_strGroup, "W");
    EXPECT_EQ(reg->m_strName, "W0");

    auto* dyn = At<CTextElement>(7, 0);
    EXPECT_EQ(dyn->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(dyn->m_strGroup, "W");

    auto* bar = At<CChartElement>(7, 1);
    auto* line = At<CChartElement>(7, 2);
    EXPECT_EQ(bar->m_strGroup, "W");
    EXPECT_EQ(bar->m_nWidth, 16);
    EXPECT_EQ(line->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(line->m_nWidth, 16);
    EXPECT_EQ(line->m_strGroup, "W");
    EXPECT_EQ(line->m_strName, "W0");

    // every bound element is reported, then the table
    EXPECT_EQ(ui.pageCalls.front(), "changed 0");
    EXPECT_EQ(ui.pageCalls.back(), "table");
}

TEST_F(Rebind, ThirtyTwoBitTextKeepsItsWidth)
{
    auto* dyn = At<CTextElement>(7, 0);
    dyn->m_nWidth = 32;
    RebindElementAddresses(doc, BindingReset::ToNewDevice);
    EXPECT_EQ(dyn->m_nWidth, 32);
    EXPECT_EQ(dyn->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(dyn->m_strGroup, "L");
    EXPECT_EQ(dyn->m_strName, "L0");
}

TEST_F(Rebind, AnEditedTableKeepsTheBindings)
{
    RebindElementAddresses(doc, BindingReset::Keep);
    EXPECT_EQ(At<CFuncKeyElement>(1, 0)->m_strName, "D12");
    EXPECT_EQ(At<CLampElement>(1, 2)->m_strGroup, "X");
    EXPECT_EQ(At<CChartElement>(7, 2)->m_strName, "DL62");
    // every element but the pictures, in screen and list order, then the table
    const std::vector<std::string> calls = {"changed 0", "changed 0", "changed 1", "changed 2", "changed 3",
                                            "changed 3", "changed 4", "changed 4", "changed 3", "table"};
    EXPECT_EQ(ui.pageCalls, calls);
}

TEST_F(Rebind, PicturesAndStaticTextsOnly)
{
    CKelmTextDoc d;
    ui.Attach(d);
    ProjectBuilder(d).Add(ELEM_PICTURE, new CPictureElement).Add(ELEM_TEXT, new CTextElement(false));
    RebindElementAddresses(d, BindingReset::ToNewDevice);
    EXPECT_EQ(ui.pageCalls, (std::vector<std::string>{"changed 3", "table"}));
}

TEST_F(Rebind, AnotherDeviceResetsALampPlacedSinceTheScreenWasShown)
{
    auto* lamp = new CLampElement;
    lamp->m_strGroup = "X";
    lamp->m_nAddrByte = 7;
    ASSERT_TRUE(doc.AddElement({ELEM_LAMP, lamp}));
    RebindElementAddresses(doc, BindingReset::ToNewDevice);
    EXPECT_EQ(lamp->m_nAddrByte, 0);
    EXPECT_NE(lamp->m_strGroup, "X");
    EXPECT_EQ(doc.FindScreen(doc.GetCurrentScreen())->elements, doc.GetCurrentElements());
}

// Another device completes a binding on the group's first element, whatever address the old
// binding kept; an edited table reports every element changed, one placed since the screen was
// shown too.
TEST_F(Rebind, AnotherDeviceForgetsTheKeptAddressAndEveryElementIsReported)
{
    CKelmTextDoc d;
    std::vector<AddrGroup> table{modelfx::BitGroup("X", 0x10, 8)};
    table[0].items[5].name = table[0].items[0].name;
    Fields(d).m_addrGroups = table;
    auto* lamp = new CLampElement();
    lamp->m_strType = LoadStrGbk(kStrBitType);
    lamp->m_strGroup = "OLD";
    lamp->m_strName = "Q";
    lamp->m_boundAt = {table[0].items[5].address, table[0].items[5].bit};
    ASSERT_TRUE(d.AddElement(ElementRef{ELEM_LAMP, lamp}));
    RebindElementAddresses(d, BindingReset::ToNewDevice);
    EXPECT_EQ(lamp->m_strName, table[0].items[0].name);
    EXPECT_EQ(Fields(d).m_addrGroups.FindElementIndex(lamp->m_strGroup, lamp->m_strName, lamp->m_boundAt), 0);

    auto* placed = new CLampElement;
    placed->m_strGroup = "X";
    ASSERT_TRUE(doc.AddElement({ELEM_LAMP, placed}));
    int heard = 0;
    QObject context;
    QObject::connect(&doc.Events(), &CDocumentEvents::elementChanged, &context, [&](CElement* e) { heard += e == placed; });
    RebindElementAddresses(doc, BindingReset::Keep);
    EXPECT_EQ(heard, 1);
}
