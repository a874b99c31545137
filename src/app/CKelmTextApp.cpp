#include "app/CKelmTextApp.h"

#include "widgets/ProjectFileDialog.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/ShellOpen.h"
#include "app/ShellRegistration.h"
#include "editor/CKelmTextView.h"
#include "pages/CScreenPropDlg.h"
#include "model/CKelmTextDoc.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"
#include "platform/Profile.h"
#include "res/StringTable.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <csignal>

namespace {

CKelmTextApp*& TheApp()
{
    static CKelmTextApp* app = nullptr;
    return app;
}

}  // namespace

QString CKelmTextApp::CommandLineFile(const QStringList& arguments)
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
    // Past the file-size limit a write then fails with EFBIG, which the save reports, instead
    // of the signal ending the program with the user's edits.
    std::signal(SIGXFSZ, SIG_IGN);

    // The silent first New: the document with its initial project, the frame and the view.
    m_pDoc = std::make_unique<CKelmTextDoc>();
    m_pMainWnd = new CMainFrame(m_pDoc.get());
    m_pMainWnd->setAttribute(Qt::WA_DeleteOnClose, false);

    // The Linux form of the shell registration and of the shell's open requests.
    EnableShellOpen();
    RegisterShellFileTypes();

    const QString file = CommandLineFile(arguments);

    m_pMainWnd->show();
    m_pMainWnd->update();

    // The program's folder, ending in "/": where Device/, Protocol/ and the rest are looked for.
    m_pMainWnd->m_strAppDir = AppDir();

    if (!file.isEmpty())
        OpenProjectPath(file);
    return true;
}

void CKelmTextApp::RegisterShellFileTypes()
{
    ::RegisterShellFileTypes(XdgDataHome(), QCoreApplication::applicationFilePath());
}

void CKelmTextApp::EnableShellOpen()
{
    if (m_pShellOpen)
        return;
    auto* server = new CShellOpenServer(this);
    if (!server->Listen(ShellOpenSocketPath())) {
        delete server;
        return;
    }
    m_pShellOpen = server;
    connect(server, &CShellOpenServer::openRequested, this, [this](const QString& path) {
        m_pendingOpens.append(path);
        QTimer::singleShot(0, this, &CKelmTextApp::OpenPendingShellRequests);
    });
    // A request that came while a dialog was up is opened at the next idle moment after it.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!m_pendingOpens.isEmpty() && CanOpenShellRequests())
                QTimer::singleShot(0, this, &CKelmTextApp::OpenPendingShellRequests);
        });
}

bool CKelmTextApp::CanOpenShellRequests() const
{
    // The open resets the project: not under a dialog that shows it, nor inside an operation
    // that paints its progress, nor while the alarm list, which starts again on a new project,
    // holds what the user has not confirmed.
    const CKelmTextView* view = m_pMainWnd ? m_pMainWnd->GetActiveView() : nullptr;
    return !m_bOpeningRequests && view && !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           !view->m_pProgressDlg && !(view->m_pAlarmListDlg && view->m_pAlarmListDlg->isVisible());
}

void CKelmTextApp::OpenPendingShellRequests()
{
    if (!CanOpenShellRequests())
        return;
    m_bOpeningRequests = true;
    while (!m_pendingOpens.isEmpty()) {
        const QString path = m_pendingOpens.takeFirst();
        if (m_pMainWnd->isMinimized())
            m_pMainWnd->showNormal();
        m_pMainWnd->raise();
        m_pMainWnd->activateWindow();
        OpenDocumentFile(path);
    }
    m_bOpeningRequests = false;
}

void CKelmTextApp::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}

void CKelmTextApp::OnFileOpen()
{
    if (!m_pMainWnd)
        return;
    CKelmTextView* view = m_pMainWnd->GetActiveView();
    QFileDialog dialog(m_pMainWnd);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    PrepareProjectFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        view->m_bNewAsksDevice = 1;
        return;
    }
    // The silent New, then the load; a New that stops (the save question's Cancel) loads nothing.
    view->OpenProject(dialog.selectedFiles().first(), true);
    m_pMainWnd->UpdateTitle();
    if (view->m_pScreenPage)
        view->m_pScreenPage->repaint();
    view->m_bNewAsksDevice = 1;
}

bool CKelmTextApp::OpenProjectPath(const QString& path)
{
    if (!m_pMainWnd)
        return false;
    // The path is opened whole: a POSIX path has no switch after its last "/".
    m_pMainWnd->GetActiveView()->OpenProject(path, false);
    m_pMainWnd->UpdateTitle();
    return true;
}

bool CKelmTextApp::OpenDocumentFile(const QString& path)
{
    if (!path.isEmpty())
        OpenProjectPath(path);
    // As the framework does: a file it can read enters the recent-file list.
    if (path.isEmpty() || !CFile::IsReadableFile(path.toStdString()))
        return false;
    AddRecentFile(path);
    return true;
}
