#pragma once
// The application: start-up, the one document with its main frame and view, the Open command,
// opening a project by path, and the About box.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CKelmTextDoc;
class CMainFrame;
class CShellOpenServer;

class CKelmTextApp : public QObject {
    Q_OBJECT
public:
    CKelmTextApp();
    ~CKelmTextApp() override;

    // Start-up; `arguments` are the command line without the program name. Returns true.
    bool InitInstance(const QStringList& arguments);
    // The file the command line names: its first argument that is not a switch ("--" ends the
    // switches); empty for none.
    static QString CommandLineFile(const QStringList& arguments);

    // The desktop entry of the program and the project type, written when missing or different.
    void RegisterShellFileTypes();
    // Takes open requests of later starts (ShellOpen.h) unless another editor takes them.
    void EnableShellOpen();
    CShellOpenServer* ShellOpenServer() const { return m_pShellOpen; }
    // Opens the requests that arrived, as a file dropped on the window is opened, once no dialog
    // is up, no operation runs and the alarm list is closed.
    void OpenPendingShellRequests();

    // 57664
    void OnAppAbout();
    // 57601
    void OnFileOpen();
    // Opens `path` without a file dialog and without asking for a device; false only when
    // there is no main window.
    bool OpenProjectPath(const QString& path);
    // Files dropped on the main window: opened by path, then entered in the recent-file list.
    bool OpenDocumentFile(const QString& path);

    CMainFrame* MainWnd() const { return m_pMainWnd; }
    CKelmTextDoc* Document() const { return m_pDoc.get(); }

private:
    bool CanOpenShellRequests() const;

    std::unique_ptr<CKelmTextDoc> m_pDoc;
    CMainFrame* m_pMainWnd = nullptr;
    CShellOpenServer* m_pShellOpen = nullptr;
    QStringList m_pendingOpens;
    bool m_bOpeningRequests = false;
};

// The one application object, null before it is made.
CKelmTextApp* AfxGetApp();
