#pragma once
// Builds the screens of a project in a document through its editing calls, as the commands
// do: screens inserted into the ring, elements added to the working list, the fields of a
// header set. The document ends on the screen chosen (Current(), else the first screen that
// Screens(), Records() or Screen() named; Record() alone leaves the current screen as it
// was) with its modified flag cleared.
#include "model/CKelmTextDoc.h"

#include <algorithm>
#include <string>
#include <vector>

class ProjectBuilder {
public:
    explicit ProjectBuilder(CKelmTextDoc& doc) : m_doc(doc) {}
    ~ProjectBuilder() { Done(); }
    ProjectBuilder(const ProjectBuilder&) = delete;
    ProjectBuilder& operator=(const ProjectBuilder&) = delete;

    // The project has exactly `numbers`, in this order of its records where the ring allows:
    // a number the document has already is kept, the others are inserted, the rest deleted.
    ProjectBuilder& Screens(const std::vector<int>& numbers)
    {
        for (int n : numbers)
            if (!m_doc.FindScreen(n))
                m_doc.InsertScreen(Header(n));
        for (bool removed = true; removed;) {
            removed = false;
            for (const ScreenRecord& s : m_doc.GetScreens())
                if (std::find(numbers.begin(), numbers.end(), s.number) == numbers.end()) {
                    m_doc.SwitchScreen(s.number);
                    m_doc.DeleteCurrentScreen();
                    removed = true;
                    break;
                }
        }
        if (!numbers.empty())
            Screen(numbers.front());
        return *this;
    }
    // The project's screens become exactly `records`, in this order, each with its
    // elements, targets, port and description as given (cut to 999 bytes, as every editing
    // call stores it; ReplaceScreen keeps a longer one); the document owns the
    // elements from then on. The first one becomes the screen the document ends on unless
    // Current() chooses another.
    ProjectBuilder& Records(const std::vector<ScreenRecord>& records)
    {
        if (records.empty())
            return *this;
        // The document always has a screen: the first record takes the place of the screens
        // it had, then the others follow in order.
        const ScreenRecord& first = records.front();
        while (m_doc.GetScreens().size() > 1) {
            m_doc.SwitchScreen(m_doc.GetScreens().back().number);
            m_doc.DeleteCurrentScreen();
        }
        const int old = m_doc.GetScreens().front().number;
        if (old == first.number) {
            m_doc.ReplaceScreen(first.number, first.elements, first.description);
        } else {
            m_doc.InsertScreen(first);
            m_doc.SwitchScreen(old);
            m_doc.DeleteCurrentScreen();
        }
        for (size_t i = 1; i < records.size(); ++i)
            m_doc.InsertScreen(records[i]);
        for (const ScreenRecord& r : records) {
            const ScreenRecord* now = m_doc.FindScreen(r.number);
            m_doc.SetScreenAttributes(r.number, r.upScreen, r.downScreen, now->description, r.port);
        }
        if (m_current == 0)
            m_current = first.number;
        return *this;
    }
    // One more screen record as it stands (its description cut to 999 bytes), appended: the
    // targets it gives stay, and the ring that InsertScreen closes around it is undone for
    // its neighbours.
    ProjectBuilder& Record(const ScreenRecord& rec)
    {
        std::vector<ScreenRecord> before;
        for (const ScreenRecord& s : m_doc.GetScreens())
            before.push_back(Header(s));
        m_doc.InsertScreen(rec);
        for (const ScreenRecord& s : before)
            m_doc.SetScreenTargets(s.number, s.upScreen, s.downScreen);
        m_doc.SetScreenTargets(rec.number, rec.upScreen, rec.downScreen);
        return *this;
    }

    // Later calls work on screen `number` (which must exist).
    ProjectBuilder& Screen(int number)
    {
        m_doc.SwitchScreen(number);
        if (m_current == 0)
            m_current = number;
        return *this;
    }
    ProjectBuilder& Description(const std::string& gbk)
    {
        m_doc.SetScreenDescription(m_doc.GetCurrentScreen(), gbk);
        return *this;
    }
    ProjectBuilder& Targets(int up, int down)
    {
        m_doc.SetScreenTargets(m_doc.GetCurrentScreen(), up, down);
        return *this;
    }
    ProjectBuilder& Port(int port)
    {
        m_doc.SetScreenPort(m_doc.GetCurrentScreen(), port);
        return *this;
    }

    // Appends an element to the screen being built; the document owns it from then on (a full
    // screen refuses it, and it is freed).
    ProjectBuilder& Add(const ElementRef& ref)
    {
        if (!m_doc.AddElement(ref))
            delete ref.element;
        m_doc.WriteBackCurrentElements();
        return *this;
    }
    ProjectBuilder& Add(int kind, CElement* element) { return Add(ElementRef{kind, element}); }

    // The screen the document ends on.
    ProjectBuilder& Current(int number)
    {
        m_current = number;
        m_chosen = true;
        return *this;
    }

    // Makes the chosen screen current and clears the modified flag (also at destruction).
    void Done()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_current > 0)
            m_doc.SwitchScreen(m_current);
        m_doc.SetProjModified(false);
    }

    // The screen being built holds `list` in place of its elements. Objects left out are not
    // freed: the caller gives them back later or frees them.
    ProjectBuilder& Elements(const std::vector<ElementRef>& list)
    {
        m_doc.SetCurrentElements(list);
        m_doc.WriteBackCurrentElements();
        return *this;
    }

private:
    static ScreenRecord Header(int number)
    {
        ScreenRecord rec;
        rec.number = number;
        return rec;
    }
    static ScreenRecord Header(const ScreenRecord& s)
    {
        ScreenRecord rec = s;
        rec.elements.clear();
        return rec;
    }

    CKelmTextDoc& m_doc;
    int m_current = 0;
    bool m_chosen = false;
    bool m_done = false;
};

// Appends `ref` to screen `number` of `doc` as the canvas does, leaving the current screen and
// the modified flag as they were; returns whether the screen took it (a refused element is freed).
inline bool AddElementTo(CKelmTextDoc& doc, int number, const ElementRef& ref)
{
    const int current = doc.GetCurrentScreen();
    const bool modified = doc.IsModified();
    if (number != current)
        doc.SwitchScreen(number);
    const bool taken = doc.AddElement(ref);
    if (!taken)
        delete ref.element;
    doc.WriteBackCurrentElements();
    if (number != current)
        doc.SwitchScreen(current);
    doc.SetProjModified(modified);
    return taken;
}
