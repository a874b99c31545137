#include "app/CKelmTextApp.h"

#include "app/CMainFrame.h"
#include "editor/CKelmTextView.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectLoader.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "res/StringTable.h"
#include "widgets/CTemplateDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>

namespace {

CKelmTextApp*& TheApp()
{
    static CKelmTextApp* app = nullptr;
    return app;
}

// The file name of the command line: its first argument that is not a switch.
QString CommandLineFile(const QStringList& arguments)
{
    bool literal = false;
    for (const QString& arg : arguments) {
        if (!literal && arg == QLatin1String("--")) {
            literal = true;
            continue;
        }
        if (literal || !arg.startsWith(QLatin1Char('-')))
            return arg;
    }
    return QString();
}

}  // namespace

CKelmTextApp* AfxGetApp()
{
    return TheApp();
}

CKelmTextApp::CKelmTextApp()
{
    TheApp() = this;
}

CKelmTextApp::~CKelmTextApp()
{
    // The frame and its view go before the document they show.
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    m_pDoc.reset();
    if (TheApp() == this)
        TheApp() = nullptr;
}

bool CKelmTextApp::InitInstance(const QStringList& arguments)
{
    // The silent first New: the document with its initial project, the frame and the view.
    m_pDoc = std::make_unique<CKelmTextDoc>();
    m_pMainWnd = new CMainFrame(m_pDoc.get());
    m_pMainWnd->setAttribute(Qt::WA_DeleteOnClose, false);

    const QString file = CommandLineFile(arguments);

    m_pMainWnd->show();
    m_pMainWnd->update();

    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    m_pMainWnd->m_strAppDir = dir.toStdString();
    SetAppDir(m_pMainWnd->m_strAppDir);

    if (!file.isEmpty())
        OpenProjectPath(file);
    return true;
}

void CKelmTextApp::OnAppAbout()
{
    CTemplateDialog about(100, m_pMainWnd);
    about.DoModal();
}

void CKelmTextApp::OnFileOpen()
{
    if (!m_pMainWnd)
        return;
    CKelmTextView* view = m_pMainWnd->GetActiveView();
    QFileDialog dialog(m_pMainWnd);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("bin"));
    dialog.setNameFilter(LoadStr(61354) + QStringLiteral("(*.kdf)"));
    dialog.selectFile(LoadStr(61353));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        view->m_bNewAsksDevice = 1;
        return;
    }
    const QString path = dialog.selectedFiles().first();

    const int deviceSet = m_pDoc->m_bDeviceSet;
    view->m_bNewAsksDevice = 0;
    m_pDoc->m_bDeviceSet = 1;
    m_pDoc->StoreCurrentElements();
    view->OnFileNew();
    LoadAfterNew(path.toStdString());
    // A New that stopped must not leave the device confirmed for the next one.
    if (view->m_bNewAsksDevice != 1)
        m_pDoc->m_bDeviceSet = deviceSet;

    m_pMainWnd->UpdateTitle();
    if (view->m_pScreenPage)
        view->m_pScreenPage->repaint();
    view->m_bNewAsksDevice = 1;
}

bool CKelmTextApp::OpenProjectPath(const QString& path)
{
    if (!m_pMainWnd)
        return false;
    CKelmTextView* view = m_pMainWnd->GetActiveView();
    const int deviceSet = m_pDoc->m_bDeviceSet;
    view->m_bNewAsksDevice = 0;
    m_pDoc->m_bDeviceSet = 1;
    view->OnFileNew();
    // The path is opened whole: a POSIX path has no switch after its last "/".
    LoadAfterNew(path.toStdString());
    if (view->m_bNewAsksDevice != 1)
        m_pDoc->m_bDeviceSet = deviceSet;
    m_pMainWnd->UpdateTitle();
    view->m_bNewAsksDevice = 1;
    return true;
}

void CKelmTextApp::LoadAfterNew(const std::string& path)
{
    CKelmTextView* view = m_pMainWnd->GetActiveView();
    const bool newDone = view->m_bNewAsksDevice == 1;
    if (!newDone && !(m_pDoc->m_screens.size() == 1 && !m_pDoc->m_bProjModified))
        return;
    m_pDoc->m_strProjPath = path;
    LoadInfo info;
    if (LoadProjectFile(*m_pDoc, path, &info))
        m_pMainWnd->m_nAddressMode = info.addressMode;
    else
        m_pDoc->m_strProjPath.clear();
}

bool CKelmTextApp::OpenDocumentFile(const QString& path)
{
    if (!path.isEmpty())
        OpenProjectPath(path);
    // As the framework does: a file it can read enters the recent-file list.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    AddRecentFile(path);
    return true;
}
