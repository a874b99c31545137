#pragma once
// The keypad simulator page (template 166): a click on the drawn keypad acts as that key of the
// panel. Keys run the current screen's function keys and the global buttons through the protocol
// library over the main window's serial link, edit and write settable registers, ask for a
// password before an encrypted one, scroll the alarm display and switch screens, rebuilding the
// poll list of the online poll. The view creates it hidden; nothing shows it.
#include "download/OnlinePoll.h"
#include "widgets/CTemplateDialog.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CKelmTextDoc;
class CRegisterElement;
class CSerial;
struct KeyBinding;

// What the page reaches of the main window and the view. Missing links end the keys that need
// them quietly.
struct SimulatorLinks {
    CSerial* serial = nullptr;                                // the main window's link to the PLC
    std::mutex* serialLock = nullptr;                         // one exchange at a time with the poll
    std::mutex* pollLock = nullptr;                           // the poll-list lock
    std::vector<PollGroup>* pollGroups = nullptr;             // the poll list
    std::atomic<int>* queuedKey = nullptr;                    // keys queued while the alarm display is up
    int* alarmFirstRow = nullptr;                             // first row of the alarm display
    const std::vector<std::string>* activeAlarms = nullptr;   // the alarm display's rows (GBK)
    std::function<const ProtocolEntryPoints*()> entryPoints;  // what the last download stored
    std::function<void()> invalidateCanvas;
    std::function<void(int screenIndex, int elementIndex, int pageKind)> selectErrorElement;
};

class CSimulatorDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // Editor key codes of function keys.
    enum KeyCode {
        kKeyLeft = 0, kKeyRight = 1, kKeyUp = 2, kKeyDown = 3, kKeyEsc = 4, kKeySet = 5, kKeyEnt = 6, kKeyAlm = 7,
        kKeyDigit0 = 8, kKeyPlusMinus = 18, kKeyClr = 19, kKeyF1 = 20,
    };
    // Where the pressed-key picture of F1 is drawn.
    static constexpr int kF1PictureX = 531, kF1PictureY = 60, kF1PictureW = 58, kF1PictureH = 35;

    CSimulatorDlg(CKelmTextDoc* doc, QWidget* parent);

    void SetLinks(SimulatorLinks links) { m_links = std::move(links); }
    const SimulatorLinks& Links() const { return m_links; }

    // WM_COMMAND (id, 0) posted to the page, and the handler of a command id at once.
    void PostCommand(int id);
    void RunCommand(int id);

    // The key handlers.
    void OnKeyDigit(int digit);
    void OnKey0() { OnKeyDigit(0); }
    void OnKey1() { OnKeyDigit(1); }
    void OnKey2() { OnKeyDigit(2); }
    void OnKey3() { OnKeyDigit(3); }
    void OnKey4() { OnKeyDigit(4); }
    void OnKey5() { OnKeyDigit(5); }
    void OnKey6() { OnKeyDigit(6); }
    void OnKey7() { OnKeyDigit(7); }
    void OnKey8() { OnKeyDigit(8); }
    void OnKey9() { OnKeyDigit(9); }
    void OnKeyAlm();
    void OnKeyClr();
    void OnKeyUp();
    void OnKeyDown();
    void OnKeyLeft();
    void OnKeyRight();
    void OnKeyEsc();
    void OnKeySet();
    void OnKeyEnt();
    void OnKeyPlusMinus();
    // F1..F4 for n = 1..4.
    void OnKeyF(int n);

    // Runs the function key or global buttons bound to editor key `keyCode`; false when none is.
    bool ExecuteKey(int keyCode);
    // Esc and the F keys: out of password entry or editing, else the key's own work.
    void LeaveOrExecute(int keyCode);
    // The cursor and sign keys: `edit` on the register being edited, else the key's work;
    // nothing while the alarm list shows, nor during password entry unless `inPasswordEntry`.
    void EditOrExecute(int keyCode, void (CRegisterElement::*edit)(), bool inPasswordEntry);

    // The mouse on the drawn keypad, in client pixels.
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    // The command id of the key drawn at (x, y); 0 when none.
    static int KeyAt(int x, int y);

    // Makes screen `number` current and rebuilds the poll list for it; 61291 when there is no
    // such screen or its bindings cannot be collected.
    void SwitchToScreen(int number);

    std::atomic<int> m_bAlarmMode{0};
    int m_nPwdDigits = 0;
    int m_nPwdValue = 0;
    CRegisterElement* m_pEditRegister = nullptr;
    int m_bPasswordMode = 0;
    int m_nEditIndex = 0;
    int m_bEditing = 0;
    bool m_bF1Down = false;  // the pressed-key picture of F1 is shown

protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Beep() const;
    void Repaint();
    void StopEditing();
    // SET: the next settable register of the current list, from m_nEditIndex on, then from 0.
    void ChooseNextRegister();
    void CheckPassword();
    void WriteRegister();
    bool PasswordAccepted(int value, int digits) const;
    void RunCoil(const KeyBinding& a);
    void RunSetRegister(const KeyBinding& a);
    void RebuildPollList();

    // The stored library when a download has left a complete one and the link is there.
    const ProtocolEntryPoints* Library() const;
    bool Exchange(const ProtocolEntryPoints& lib, const ProtocolCommand& c, PlcReply* reply, bool needReply) const;
    // Four bytes of a 32-bit value in the device's word order.
    void PutLong(unsigned value, unsigned char* out) const;

    CKelmTextDoc* m_pDoc;
    SimulatorLinks m_links;
};
