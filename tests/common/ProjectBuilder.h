#pragma once
// Builds the screens of a project in a document through its editing calls, as the commands
// do: screens inserted into the ring, elements added to the working list, the fields of a
// header set. The document ends on the screen chosen (the first one built, when none is
// chosen) with its modified flag cleared.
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
    // A screen record as it stands (description uncut, targets and port as given), appended
    // to the records; the targets of every record built this way are kept as given (the
    // ring that InsertScreen closes around a new screen is undone).
    ProjectBuilder& Record(const ScreenRecord& rec)
    {
        ScreenRecord copy = rec;
        std::vector<ElementRef> elements = std::move(copy.elements);
        copy.elements.clear();
        m_doc.InsertScreen(copy);
        m_fixed.push_back(copy);
        for (const ScreenRecord& f : m_fixed)
            m_doc.SetScreenTargets(f.number, f.upScreen, f.downScreen);
        Screen(rec.number);
        for (const ElementRef& r : elements)
            Add(r);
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

    // Appends an element to the screen being built; the document owns it from then on.
    ProjectBuilder& Add(const ElementRef& ref)
    {
        m_doc.AddElement(ref);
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

private:
    static ScreenRecord Header(int number)
    {
        ScreenRecord rec;
        rec.number = number;
        return rec;
    }

    CKelmTextDoc& m_doc;
    std::vector<ScreenRecord> m_fixed;  // headers only
    int m_current = 0;
    bool m_chosen = false;
    bool m_done = false;
};
