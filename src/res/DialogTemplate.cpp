#include "res/DialogTemplate.h"

#include <deque>
#include <mutex>

namespace {
struct Registry {
    std::vector<TemplateRegistrar::Maker> makers;
    std::deque<DialogTemplate> templates; // stable addresses
    size_t built = 0;                     // makers already run
    std::mutex lock;

    void Build()
    {
        for (; built < makers.size(); ++built)
            for (auto& t : makers[built]())
                templates.push_back(std::move(t));
    }
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

TemplateRegistrar::TemplateRegistrar(Maker make)
{
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    r.makers.push_back(make);
}

const CtlTemplate* DialogTemplate::Control(int id) const
{
    for (const auto& c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

const DialogTemplate* FindTemplate(int number)
{
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    r.Build();
    for (const auto& t : r.templates)
        if (t.number == number)
            return &t;
    return nullptr;
}

std::vector<const DialogTemplate*> AllTemplates()
{
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    r.Build();
    std::vector<const DialogTemplate*> all;
    for (const auto& t : r.templates)
        all.push_back(&t);
    return all;
}
