#include "editor/CKelmTextView.h"

#include "model/CKelmTextDoc.h"
#include "widgets/CCommandActions.h"
#include "widgets/CProgressDlg.h"

#include <QPainter>

int g_bShowGrid = 1;

CKelmTextView::CKelmTextView(CKelmTextDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc) {}
CKelmTextView::~CKelmTextView() = default;
void CKelmTextView::AttachCommands(CCommandActions* actions) { m_pActions = actions; }
void CKelmTextView::OnFileNew() {}
void CKelmTextView::OnFileSave() {}
void CKelmTextView::OnFileSaveAs() {}
CKelmTextView::SaveOutcome CKelmTextView::SaveProject() { return SaveOutcome::Failed; }
bool CKelmTextView::OpenProject(const QString&) { return false; }
void CKelmTextView::OnTool(int) {}
void CKelmTextView::OnToolPicture() {}
void CKelmTextView::OnDeleteElement() {}
void CKelmTextView::OnShowGrid() {}
void CKelmTextView::OnDeleteScreen() {}
void CKelmTextView::OnScreenAttributes() {}
void CKelmTextView::OnAlarmList() {}
void CKelmTextView::OnSystemSettings() {}
void CKelmTextView::OnDevice() {}
void CKelmTextView::OnDownloadPort() {}
void CKelmTextView::OnDownload() {}
void CKelmTextView::OnNewScreen() {}
void CKelmTextView::OnCopyScreen() {}
void CKelmTextView::OnUpdateNeedsCanvas(QAction*) {}
void CKelmTextView::OnUpdateFuncKeyTool(QAction*) {}
void CKelmTextView::OnUpdateLineChartTool(QAction*) {}
void CKelmTextView::OnUpdateDeleteElement(QAction*) {}
void CKelmTextView::OnUpdateShowGrid(QAction*) {}
void CKelmTextView::OnUpdateAlarmList(QAction*) {}
void CKelmTextView::ShowScreenPage() {}
QWidget* CKelmTextView::PageOfTool(int) const { return nullptr; }
void CKelmTextView::paintEvent(QPaintEvent*) {}
void CKelmTextView::resizeEvent(QResizeEvent*) {}
bool CKelmTextView::eventFilter(QObject* w, QEvent* e) { return QWidget::eventFilter(w, e); }
void CKelmTextView::LayoutChildren() {}
