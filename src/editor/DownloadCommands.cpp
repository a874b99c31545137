// The view's download commands: 32785 sends the project to the panel, 32802 chooses the port.
#include "editor/CKelmTextView.h"

#include "download/CharTable.h"
#include "download/Download.h"
#include "panel/CPortDlg.h"
#include "editor/CPaneCtrl.h"
#include "model/CKelmTextDoc.h"
#include "platform/AppDir.h"
#include "platform/SystemLanguage.h"
#include "widgets/CProgressDlg.h"
#include "widgets/MessageBox.h"
#include "res/StringTable.h"

#include <array>

// What the download leaves in the view, and a character table of its own when no main frame
// shares one.
struct ViewDownload {
    DownloadState state;
    std::array<char, CCharTable::kBytes> chars{};
    int count = 0;
};

void CKelmTextView::OnDownload()
{
    if (!m_pDownload)
        m_pDownload = std::make_shared<ViewDownload>();
    const bool shared = m_downloadShare.glyphChars && m_downloadShare.glyphCount;
    CCharTable chars(shared ? m_downloadShare.glyphChars : m_pDownload->chars.data(),
                     shared ? m_downloadShare.glyphCount : &m_pDownload->count);
    chars.Clear();

    if (!OpenProgress(kStrDownloadTitle, kStrDownloading)) {
        ::ShowMessage(kMsgProgressFailed);
        return;
    }
    DownloadOptions options;
    options.appDir = AppDir();
    options.portNumber = g_nDownloadPort;
    options.language = GetSystemDefaultLangID();
    if (m_downloadShare.station)
        options.station = static_cast<unsigned char>(*m_downloadShare.station);
    DownloadProgress progress;
    progress.setRange = [this](int low, int high) {
        if (m_pProgressDlg)
            m_pProgressDlg->SetRange(low, high);
    };
    progress.setPos = [this](int pos) {
        if (m_pProgressDlg)
            m_pProgressDlg->SetPos(pos);
    };

    const DownloadResult result = RunDownload(*m_pDoc, chars, m_pDownload->state, options, progress);
    if (result.Succeeded()) {
        CloseProgress();
        ::ShowMessage(kMsgDownloadDone);
    } else {
        const DownloadFailure& f = result.failure;
        if (result.endMessage)
            ::ShowMessage(result.endMessage);
        if (f.HasSelection() && f.selectFirst)
            SelectErrorElement(f.screenIndex, f.elementIndex, f.pageKind);
        ::ShowMessage(f.text);
        if (f.HasSelection() && !f.selectFirst)
            SelectErrorElement(f.screenIndex, f.elementIndex, f.pageKind);
        CloseProgress();
    }
    // Empty static texts may have left the working list.
    if (m_pCanvas)
        m_pCanvas->update();
    update();
}

const ProtocolEntryPoints* CKelmTextView::StoredEntryPoints() const
{
    return m_pDownload ? &m_pDownload->state.entryPoints : nullptr;
}

void CKelmTextView::OnDownloadPort()
{
    // The project file keeps the port.
    RunMarkingFileChanges([this] {
        CPortDlg dlg(m_pDoc, nullptr);
        if (dlg.DoModal() == IDOK)
            m_pDoc->SetComPortNumber(g_nDownloadPort);
    });
}

void CKelmTextView::SelectErrorElement(int screenIndex, int elementIndex, int pageKind)
{
    if (screenIndex < 0 || size_t(screenIndex) >= m_pDoc->GetScreens().size())
        return;
    // The tree selects the screen's item and the working list becomes its elements, none selected.
    m_pDoc->SwitchScreen(m_pDoc->GetScreens()[size_t(screenIndex)].number);
    HideElementPages();
    const std::vector<ElementRef>& list = m_pDoc->GetCurrentElements();
    if (elementIndex >= 0 && size_t(elementIndex) < list.size() && list[size_t(elementIndex)].element) {
        const ElementRef& ref = list[size_t(elementIndex)];
        m_pDoc->SelectElementInPlace(size_t(elementIndex));
        if (m_pCanvas)
            m_pCanvas->m_nSelected = elementIndex + 1;
        // Shown as it is: a rule of loading would fill the very binding the download refused.
        if (pageKind >= 0 && pageKind <= 4)
            ShowElementPage(ref.kind, ref.element, false);
    }
    if (m_pCanvas)
        m_pCanvas->update();
}
