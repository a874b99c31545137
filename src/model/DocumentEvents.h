#pragma once
// The one channel through which the document tells what changed. The tree, the canvas, the
// view and the pages connect to these signals; the model never calls upward for them.
#include "model/CElement.h"

#include <QObject>

class CDocumentEvents : public QObject {
    Q_OBJECT
public:
    // What an edit of settings or tables changed (`CKelmTextDoc::ApplyEdit`).
    enum class Part {
        SystemSettings,
        Device,
        SerialSettings,
        AddressTable,
        Alarms,
        GlobalButtons,
        RegisterCopies,
        Passwords,
        PresetTexts,
        PresetRegisters,
    };
    Q_ENUM(Part)

signals:
    // Screens, known by number.
    void screenAdded(int number);
    void screenRemoved(int number);
    // The one screen left by a deletion became screen `to`.
    void screenRenumbered(int from, int to);
    // Description, targets or port of a screen changed.
    void screenChanged(int number);
    // Another screen is edited; its elements are the working list now.
    void currentScreenChanged(int number);

    // Elements of the working list.
    void elementAdded(CElement* element);
    // Sent before the object is freed: nothing may keep pointing at it afterwards.
    void elementAboutToBeDeleted(CElement* element);
    // Position, size, binding or another property changed.
    void elementChanged(CElement* element);
    // The working list was replaced or reordered.
    void elementsChanged();
    void selectionCleared();

    // New emptied the project (the last screen record stays, as screen 1).
    void projectReset();
    // An opened project was swapped in.
    void projectLoaded();
    void modifiedChanged(bool modified);

    // The device or its address table changed: the pages relist their groups. `deviceChanged`
    // when it is another device whose bindings were all reset.
    void addressTableChanged(bool deviceChanged);
    // Settings (the system settings, the device choice, the serial settings and the download
    // port) or a table changed.
    void settingsChanged(CDocumentEvents::Part part);
    void tablesChanged(CDocumentEvents::Part part);

    // Password levels changed; `selected` is the element the pages show then (or null).
    void passwordLevelsChanged(int maxLevel, CElement* selected, int selectedKind);
};
