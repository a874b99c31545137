#pragma once
// What a project holds, grouped so that New's reset and the swap of an opened project are one
// assignment each. A new saved setting goes into one of these records, the reader and the writer.
#include "model/CAddrGroupTable.h"
#include "model/Records.h"

#include <string>
#include <vector>

// System settings of the panel, as New resets them.
struct PanelSettings {
    int m_nStation = 1;
    int m_nStartScreen = 1;
    int m_nSaverTime = 0;
    int m_nSaverAction = 1;
    int m_nSaverScreen = 1;
    int m_bAutoChange = 0;
    int m_bReportScreen = 0;
    int m_nAutoPort = 0;
    std::string m_strCtrlGroup;
    std::string m_strCtrlElement;
    BoundAddress m_ctrlBoundAt;  // the control element of that name read from the file
    int m_bEncrypt = 0;
    int m_nProjPassword = 0;
    int m_nCommTimeout = 300;
    int m_nMaxPwdLevel = 0;
};

// Everything an opened project file and its device give the document, but its screens (which
// the document keeps to itself).
struct ProjectContent : PanelSettings {
    // 1: elements bound by group and element names, 0: plain addresses.
    int m_nAddressMode = 1;

    // Device and address table.
    std::string m_strDevice;
    std::string m_strDllName;
    int m_nCanEdit = 1;
    int m_nCommBuffLen = 30;
    int m_nHighFront = 0;
    CAddrGroupTable m_addrGroups;
    std::vector<PreSetDTextRecord> m_presetDTexts;
    std::vector<PreSetRegRecord> m_presetRegs;

    // Serial links of the panel to the PLC, and the download port.
    int m_nBaud485 = 19200, m_nParity485 = 0, m_nDataBits485 = 8, m_nStopBits485 = 1;
    int m_nBaud232 = 19200, m_nParity232 = 0, m_nDataBits232 = 8, m_nStopBits232 = 1;
    int m_nDefaultPort = 0;
    int m_nComPort = 1;
    std::string m_strComPort = "COM1";
    // Saved with the settings; New keeps it.
    int m_bClearAfterChange = 0;

    // Alarms, global buttons, passwords.
    std::vector<AlarmSegment> m_alarmSegments;
    int m_nAlarmSegSel = 0;
    std::vector<AlarmBlock> m_alarmBlocks;
    std::vector<GlobalButton> m_globalButtons;
    int m_nGlobalBtnByte = 0;
    std::vector<PasswordEntry> m_passwords;

    int m_nFileVersion = 0;
};
