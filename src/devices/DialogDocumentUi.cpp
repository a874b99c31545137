/*
 * Lends the document a message-box UI for the lifetime of one object. The constructor installs it
 * only where the document has no UI, and the destructor removes only what was installed, so an
 * existing UI stays in place. The document must outlive an installed object.
 */
#include "devices/DialogDocumentUi.h"

#include "model/CKelmTextDoc.h"
#include "widgets/MessageBox.h"

DialogDocumentUi::DialogDocumentUi(CKelmTextDoc* doc, QWidget* parent)
    : m_pDoc(doc), m_pParent(parent)
{
    if (m_pDoc && !m_pDoc->Ui()) {
        m_pDoc->SetUi(this);
        m_bInstalled = true;
    }
}

DialogDocumentUi::~DialogDocumentUi()
{
    if (m_bInstalled)
        m_pDoc->SetUi(nullptr);
}

void DialogDocumentUi::ShowMessage(int stringId)
{
    ::ShowMessage(stringId, MsgButtons::Ok, MsgIcon::Default, m_pParent);
}

int DialogDocumentUi::Ask(const QString& text, int buttons)
{
    MsgButtons b = buttons == MB_YESNOCANCEL ? MsgButtons::YesNoCancel : buttons == MB_YESNO ? MsgButtons::YesNo : MsgButtons::Ok;
    switch (::ShowMessage(text, b, MsgIcon::Default, m_pParent)) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}
