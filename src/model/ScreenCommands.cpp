#include "model/ScreenCommands.h"

#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/IDocumentUi.h"
#include "model/IProjectViewUi.h"
#include "model/ProjectFile.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"

#include <algorithm>
#include <memory>

namespace {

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

bool IsFull(const CKelmTextDoc& doc)
{
    return doc.m_screens.size() >= ProjectFile::kMaxScreens;
}

void DeleteElements(std::vector<ElementRef>& list)
{
    for (const ElementRef& r : list)
        delete r.element;
    list.clear();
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
        if (copy)
            out.push_back({r.kind, copy});
    }
    return out;
}

bool OnUpdateNewScreen(const CKelmTextDoc& doc)
{
    IProjectViewUi* view = ProjectViewUi(doc);
    return view && view->HasCanvas();
}

bool OnUpdateCopyScreen(const CKelmTextDoc& doc)
{
    return OnUpdateNewScreen(doc);
}

void OnNewScreen(CKelmTextDoc& doc)
{
    if (IsFull(doc)) {
        Message(doc, 61388);
        return;
    }
    if (IProjectViewUi* view = ProjectViewUi(doc))
        view->RunNewScreenDialog();
}

void OnCopyScreen(CKelmTextDoc& doc)
{
    if (IsFull(doc)) {
        Message(doc, 61388);
        return;
    }
    IProjectViewUi* view = ProjectViewUi(doc);
    int target = 0;
    if (!view || !view->RunCopyScreenDialog(doc.m_nCurScreen, &target))
        return;
    CopyScreenTo(doc, target);
}

CopyScreenResult CopyScreenTo(CKelmTextDoc& doc, int target)
{
    IDocumentUi* ui = doc.Ui();
    IProjectViewUi* view = ProjectViewUi(doc);
    doc.StoreCurrentElements();
    if (target == doc.m_nCurScreen) {
        Message(doc, 61222);
        return CopyScreenResult::SameScreen;
    }
    const std::string description = DefaultScreenDescription(doc.m_nScreenPrefixId, target);
    CopyScreenResult result;
    if (ScreenRecord* existing = doc.FindScreen(target)) {
        if (ui && ui->Ask(QString::number(target) + LoadStr(61247), IDocumentUi::MB_YESNO) != IDocumentUi::IDYES)
            return CopyScreenResult::Declined;
        DeleteElements(existing->elements);
        doc.m_curElements = CloneElementList(doc.m_curElements);
        existing->elements = doc.m_curElements;
        existing->description = description;
        if (ui) {
            ui->TreeSetScreenText(target, FromGbk(description));
            ui->TreeSelectScreen(target);
        }
        if (view) {
            view->ShowScreenPage(*existing);
            view->InvalidateCanvas();
        }
        result = CopyScreenResult::Replaced;
    } else {
        if (IsFull(doc)) {
            Message(doc, 61388);
            return CopyScreenResult::Full;
        }
        doc.m_curElements = CloneElementList(doc.m_curElements);
        ScreenRecord rec;
        rec.elements = doc.m_curElements;
        rec.number = target;
        rec.port = doc.m_nDefaultPort;
        rec.description = description;

        // The screens form a ring in number order; the new one goes between its neighbours.
        std::vector<int> numbers;
        numbers.reserve(doc.m_screens.size());
        for (const ScreenRecord& s : doc.m_screens)
            numbers.push_back(s.number);
        std::sort(numbers.begin(), numbers.end());
        const auto next = std::lower_bound(numbers.begin(), numbers.end(), target);
        const int below = int(next - numbers.begin());
        if (numbers.empty()) {
            rec.upScreen = rec.downScreen = target;
        } else if (next == numbers.end()) {
            rec.upScreen = numbers.back();
            rec.downScreen = numbers.front();
        } else if (next == numbers.begin()) {
            rec.upScreen = numbers.back();
            rec.downScreen = numbers.front();
        } else {
            rec.upScreen = *(next - 1);
            rec.downScreen = *next;
        }
        if (ScreenRecord* up = doc.FindScreen(rec.upScreen))
            up->downScreen = target;
        if (ScreenRecord* down = doc.FindScreen(rec.downScreen))
            down->upScreen = target;
        doc.m_screens.push_back(std::move(rec));
        if (ui)
            ui->TreeInsertScreen(target, FromGbk(description), below);
        if (view) {
            view->InvalidateCanvas();
            view->ShowScreenPage(doc.m_screens.back());
        }
        result = CopyScreenResult::Copied;
    }
    doc.m_nCurScreen = target;
    if (view)
        view->ShowOnlyScreenPage();
    doc.m_bProjModified = 1;
    return result;
}
