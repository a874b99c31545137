/*
 * Collects the makers of menus, accelerator tables and tool bars and builds the resources when one
 * is first looked up. The registrars add makers, usually during static initialisation; the Find
 * functions run those still pending and then search by number. Each resource type has its own
 * Registry with its own lock.
 */
#include "res/MenuResource.h"

#include <deque>
#include <mutex>

namespace {
template <typename T> struct Registry {
    std::vector<T (*)()> makers;
    // push_back on a deque leaves existing elements in place, so pointers handed out by earlier
    // lookups stay valid when later makers add items.
    std::deque<T> items; // stable addresses
    size_t built = 0;
    std::mutex lock;

    void Add(T (*make)())
    {
        std::lock_guard guard(lock);
        makers.push_back(make);
    }
    std::vector<const T*> All()
    {
        std::lock_guard guard(lock);
        // built counts the makers already run, so a later call runs only new ones. The lock is
        // held meanwhile, so a maker must not look up its own type.
        for (; built < makers.size(); ++built)
            items.push_back(makers[built]());
        std::vector<const T*> all;
        for (const auto& item : items)
            all.push_back(&item);
        return all;
    }
    const T* Find(int number)
    {
        // If two items share a number, the one registered first is found.
        for (const T* item : All())
            if (item->number == number)
                return item;
        return nullptr;
    }
};

template <typename T> Registry<T>& TheRegistry()
{
    // Created on first use, so registrars work in whatever order the files are initialised.
    static Registry<T> registry;
    return registry;
}
} // namespace

MenuRegistrar::MenuRegistrar(Menu (*make)()) { TheRegistry<Menu>().Add(make); }
AcceleratorRegistrar::AcceleratorRegistrar(AcceleratorTable (*make)()) { TheRegistry<AcceleratorTable>().Add(make); }
ToolBarRegistrar::ToolBarRegistrar(ToolBar (*make)()) { TheRegistry<ToolBar>().Add(make); }

const Menu* FindMenu(int number) { return TheRegistry<Menu>().Find(number); }
const AcceleratorTable* FindAccelerators(int number) { return TheRegistry<AcceleratorTable>().Find(number); }
const ToolBar* FindToolBar(int number) { return TheRegistry<ToolBar>().Find(number); }
