/*
 * Joins the panel commands to their dialogs. For the page download and the glyph exchange, a
 * short-lived Qt implementation of IPanelCommandUi is built on the stack and handed to the routine
 * that does the work, which can ask it for a file or a page range and show messages through it.
 * The ping address needs only its dialog. The page range and the address are passed on by
 * reference from the caller to the dialogs.
 */
#include "panel/PanelCommands.h"

#include "panel/CPageSetDlg.h"
#include "panel/CPingSetDlg.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <QFileDialog>

namespace {

class CPanelCommandUi : public IPanelCommandUi {
public:
    explicit CPanelCommandUi(QWidget* parent) : m_parent(parent) {}

    bool AskBinFile(std::string* path) override
    {
        QFileDialog dialog(m_parent);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("bin"));
        dialog.setNameFilter(QStringLiteral("二进制文件(*.bin)"));
        // The list is tested before front(), which needs at least one entry; on false `*path` is
        // left as it was.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        *path = dialog.selectedFiles().front().toStdString();
        return true;
    }

    bool AskPageRange(int& startPage, int& endPage) override
    {
        CPageSetDlg dlg(startPage, endPage, m_parent);
        return dlg.DoModal() == IDOK;
    }

    void Message(int stringId) override { ShowMessage(stringId); }

    // No text of the table names a file that cannot be read: its name, then 61226.
    void FileError(const std::string& path) override
    {
        ShowMessage(QString::fromStdString(path) + QStringLiteral("\n") + LoadStr(kMsgFileError));
    }

private:
    QWidget* m_parent;
};

} // namespace

void RunPageDownloadCommand(int& startPage, int& endPage, QWidget* parent, const PanelCommandOptions& options)
{
    CPanelCommandUi ui(parent);
    RunPageDownload(startPage, endPage, ui, options);
}

void RunGlyphExchangeCommand(const char* chars, size_t size, const PanelCommandOptions& options)
{
    // With no parent, any dialog opened through `ui` is a top-level window of its own.
    CPanelCommandUi ui(nullptr);
    RunGlyphExchange(chars, size, ui, options);
}

void RunPingSetCommand(int& pingAddress)
{
    CPingSetDlg dlg(pingAddress, nullptr);
    dlg.DoModal();
}
