/*
 * Copies the current screen's elements into another screen number of the same document.
 * CopyScreenTo writes the working list back, runs its refusals, and only then clones the elements
 * and changes the document, so an early return leaves the target screen as it was.
 * CloneElementList makes the deep copy through CloneAs, with one concrete class per element kind.
 * Messages appear only when the document has a user interface.
 */
#include "model/ScreenCommands.h"

#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/IDocumentUi.h"
#include "model/ProjectFile.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"

#include <memory>

namespace {

// The cast is unchecked, so the caller must pass a T. The unique_ptr frees the copy if CopyTo
// throws; after release the caller owns it.
template <class T, class... Args>
CElement* CloneAs(CElement* source, Args... args)
{
    auto copy = std::make_unique<T>(args...);
    static_cast<T*>(source)->CopyTo(copy.get());
    return copy.release();
}

void Message(CKelmTextDoc& doc, int id)
{
    if (IDocumentUi* ui = doc.Ui())
        ui->ShowMessage(id);
}

}  // namespace

std::vector<ElementRef> CloneElementList(const std::vector<ElementRef>& source)
{
    std::vector<ElementRef> out;
    out.reserve(source.size());
    for (const ElementRef& r : source) {
        if (!r.element)
            continue;
        CElement* copy = nullptr;
        switch (r.kind) {
        case ELEM_FUNCKEY: copy = CloneAs<CFuncKeyElement>(r.element); break;
        case ELEM_LAMP: copy = CloneAs<CLampElement>(r.element); break;
        case ELEM_REGISTER: copy = CloneAs<CRegisterElement>(r.element); break;
        case ELEM_TEXT: copy = CloneAs<CTextElement>(r.element, static_cast<CTextElement*>(r.element)->IsDynamic()); break;
        case ELEM_CHART: copy = CloneAs<CChartElement>(r.element, static_cast<CChartElement*>(r.element)->IsLineChart() != 0); break;
        case ELEM_PICTURE: copy = CloneAs<CPictureElement>(r.element); break;
        default: break;
        }
        // An unknown kind leaves `copy` null, so the result can be shorter than the source.
        if (copy)
            out.push_back({r.kind, copy});
    }
    return out;
}

bool IsProjectFull(const CKelmTextDoc& doc)
{
    return doc.GetScreens().size() >= ProjectFile::kMaxScreens;
}

CopyScreenResult CopyScreenTo(CKelmTextDoc& doc, int target)
{
    IDocumentUi* ui = doc.Ui();
    doc.StoreCurrentElements();
    if (target == doc.GetCurrentScreen()) {
        Message(doc, kMsgCopyOntoItself);
        return CopyScreenResult::SameScreen;
    }
    // Exactly kMaxScreenElements still passes.
    if (doc.GetCurrentElements().size() > ProjectFile::kMaxScreenElements) {
        Message(doc, kMsgScreenElementsFull);
        return CopyScreenResult::TooManyElements;
    }
    const std::string description = DefaultScreenDescription(doc.ScreenPrefixId(), target);
    CopyScreenResult result;
    if (doc.FindScreen(target)) {
        // Without a user interface nobody is asked and the screen is replaced.
        if (ui && ui->Ask(QString::number(target) + LoadStr(kMsgReplaceScreen), IDocumentUi::MB_YESNO) != IDocumentUi::IDYES)
            return CopyScreenResult::Declined;
        doc.ReplaceScreen(target, CloneElementList(doc.GetCurrentElements()), description);
        result = CopyScreenResult::Replaced;
    } else {
        // Only a new number needs a free place; replacing still works in a full project.
        if (IsProjectFull(doc)) {
            Message(doc, kMsgScreensFull);
            return CopyScreenResult::Full;
        }
        ScreenRecord rec;
        rec.elements = CloneElementList(doc.GetCurrentElements());
        rec.number = target;
        rec.port = doc.Content().m_nDefaultPort;
        rec.description = description;
        doc.InsertScreen(std::move(rec));
        result = CopyScreenResult::Copied;
    }
    doc.SwitchScreen(target);
    return result;
}
