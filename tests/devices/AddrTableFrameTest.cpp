// The project tree's node "地址表" opens the address-table editor, after the new-device dialog
// when the project names no device.
#include "common/AppFixture.h"
#include "common/DocFields.h"

#include "devices/CAddrTableDlg.h"

#include <QPushButton>
#include <QTabBar>

namespace apptest {
namespace {

class AddrTableNode : public Editor {};

TEST_F(AddrTableNode, OpensTheEditorAfterTheNewDevice)
{
    Start();
    FirstNew();
    ASSERT_TRUE(Fields(*Doc()).m_strDevice.empty());
    QStringList shown;
    WhenShown<QDialog>(&watch, [&](QDialog* d) {
        shown << d->objectName();
        auto* info = static_cast<CTemplateDialog*>(d);
        info->Edit(1220)->setText("Fresh");
        info->Button(IDOK)->click();
        WhenShown<CAddrTableDlg>(&watch, [&](CAddrTableDlg* table) {
            shown << table->objectName();
            EXPECT_EQ(table->m_wndTab->count(), 0);
            table->Button(IDCANCEL)->click();
        });
    });
    Click(Tree().AddrTableRoot());
    EXPECT_EQ(shown, QStringList({"225", "142"}));
    EXPECT_EQ(Fields(*Doc()).m_strDevice, "Fresh");

    // With a device named, the editor opens at once, on the device's table.
    Fields(*Doc()).m_addrGroups = FixtureTable();
    WhenShown<CAddrTableDlg>(&watch, [&](CAddrTableDlg* table) {
        shown << table->objectName();
        EXPECT_EQ(table->m_wndTab->count(), int(FixtureTable().size()));
        table->Button(IDOK)->click();
    });
    Click(Tree().AddrTableRoot());
    EXPECT_EQ(shown, QStringList({"225", "142", "142"}));
}

}  // namespace
}  // namespace apptest
