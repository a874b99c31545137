/*
 * Tests a new device name in a fixed order: empty, then its characters, then a clash with the
 * device list or a file on disk. The first failure decides the message, so a name refused for its
 * characters is not looked up.
 */
#include "devices/DeviceNameCheck.h"

#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"
#include "res/StringTable.h"

#include <QFile>

#include <algorithm>

int CheckNewDeviceName(const CKelmTextDoc& doc, const std::string& name)
{
    if (name.empty())
        return kMsgEmptyDeviceName;
    // The name becomes a file name under Device/: nothing that could lead elsewhere.
    const std::string path = DeviceFile::DevicePath(name);
    if (!DeviceFile::IsValidDeviceName(name) || path.empty())
        return kMsgDeviceNameChars;
    const auto& known = doc.DeviceDialogs().deviceNames;
    if (std::find(known.begin(), known.end(), name) != known.end() || QFile::exists(QString::fromStdString(path)))
        return kMsgDeviceExists;
    return 0;
}
