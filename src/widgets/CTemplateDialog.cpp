/*
 * Turns a dialog template into child widgets and gives access to them by control number.
 * BuildDialogControls makes, places and links the widgets and names each numbered one; FindDlgItem
 * searches by that name, and the typed accessors and the text, check, radio and combo helpers rest
 * on it. The constructor settles whether the dialog is a window or a child, builds it and connects
 * its push buttons, while OnInitDialog waits for the first of DoModal, Create or a show.
 * Registered change handlers pass the filling test and then RunGuarded, and their connections hang
 * on one context object that the destructor deletes first.
 */
#include "widgets/CTemplateDialog.h"

#include "res/ToolIcons.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Height of a closed combo box; the rest of its template height is its dropped list.
constexpr int kComboDlu = 12;

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// A static text without a buddy shows its "&" mnemonics as plain text would: "&&" is "&", "&x" is "x".
QString StripMnemonics(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Steps onto the character after the "&" and copies it unseen, so the second of "&&"
        // survives. A last "&" has nothing to mark and stays: "A&&B &C&" becomes "A&B C&".
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

bool HasMnemonic(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return true;
        // Jumps over the second "&" of a pair, which would otherwise pass for a marker of the
        // character after it: "a&&b" has no mnemonic, "a&&&b" has one.
        ++i;
    }
    return false;
}

Qt::Alignment TextAlignment(std::uint32_t style)
{
    // Centring wins when a style carries both the centre and the right flag.
    Qt::Alignment h = (style & cs::Center) ? Qt::AlignHCenter : (style & cs::Right) ? Qt::AlignRight : Qt::AlignLeft;
    Qt::Alignment v = (style & cs::CenterImage) ? Qt::AlignVCenter : Qt::AlignTop;
    return h | v;
}

QWidget* MakeControl(const CtlTemplate& c, QWidget* host)
{
    const QString text = FromUtf8(c.text);
    switch (c.kind) {
    case CtlKind::Static: {
        auto* w = new QLabel(host);
        w->setTextFormat(Qt::PlainText);
        w->setAlignment(TextAlignment(c.style));
        // Only a label that is neither centred, right-aligned nor vertically centred wraps; the
        // others stay on one line.
        w->setWordWrap(!(c.style & (cs::Center | cs::Right | cs::CenterImage)));
        w->setText(text); // mnemonics are settled once the next control exists
        if (c.style & (cs::Border | cs::Sunken))
            w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return w;
    }
    case CtlKind::Edit: {
        if (c.style & cs::MultiLine) {
            auto* w = new QPlainTextEdit(host);
            w->setPlainText(text);
            w->setReadOnly(c.style & cs::ReadOnly);
            w->setLineWrapMode((c.style & cs::AutoHScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            return w;
        }
        auto* w = new QLineEdit(host);
        w->setText(text);
        w->setReadOnly(c.style & cs::ReadOnly);
        if (c.style & cs::Password)
            w->setEchoMode(QLineEdit::Password);
        // The pattern also matches the empty text, so the user can clear the field.
        if (c.style & cs::Number)
            w->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), w));
        if (c.style & cs::Center)
            w->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else if (c.style & cs::Right)
            w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return w;
    }
    case CtlKind::Button:
    case CtlKind::DefButton: {
        auto* w = new QPushButton(text, host);
        // Push buttons in a QDialog are auto-default unless told otherwise, and the focused one
        // would then take Enter away from the template's default button.
        w->setAutoDefault(false);
        if (c.kind == CtlKind::DefButton)
            w->setDefault(true);
        return w;
    }
    case CtlKind::CheckBox: {
        auto* w = new QCheckBox(text, host);
        // The reversed layout direction puts the text to the left of the box.
        if (c.style & cs::LeftText)
            w->setLayoutDirection(Qt::RightToLeft);
        return w;
    }
    case CtlKind::Radio: {
        auto* w = new QRadioButton(text, host);
        // Auto-exclusive radios of one parent all exclude each other. Here the button groups made
        // in BuildDialogControls decide which radios belong together.
        w->setAutoExclusive(false);
        if (c.style & cs::LeftText)
            w->setLayoutDirection(Qt::RightToLeft);
        return w;
    }
    case CtlKind::GroupBox: {
        auto* w = new QGroupBox(text, host);
        // The title sits on the frame's top line, which runs half a text line below the rectangle's top.
        const int half = w->fontMetrics().height() / 2;
        // The margin moves the border down by half the font height, so a 16 pixel font puts it 8
        // pixels below the top, behind the middle of the title.
        w->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 0; margin-top: %1px; }"
                                        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                        " left: 6px; padding: 0 2px; top: 0; }")
                             .arg(half));
        // The frame takes neither clicks nor focus, since the controls it surrounds are its
        // siblings and not its children.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    }
    case CtlKind::ComboDropDown:
    case CtlKind::ComboDropList:
    case CtlKind::ComboSimple: {
        auto* w = new CComboBox(host);
        w->setEditable(c.kind != CtlKind::ComboDropList);
        w->setInsertPolicy(QComboBox::NoInsert);
        // Qt gives an editable combo a completer, which would complete the text while the user
        // types.
        if (w->isEditable())
            w->setCompleter(nullptr);
        // The combo does not keep itself sorted. ComboAddString and ComboSetStrings read this
        // property to decide where entries go.
        w->setProperty("quarnSort", bool(c.style & cs::Sort));
        QStringList items;
        for (const auto& item : c.items)
            items << FromUtf8(item);
        if (c.style & cs::Sort)
            items.sort();
        w->addItems(items);
        w->setCurrentIndex(-1);
        // What the template height leaves below the closed box becomes a number of rows. At 2
        // pixels per unit a height of 72 leaves 60 units or 120 pixels, and a 16 pixel font makes
        // rows of 18, so 6 are shown. Both max calls keep the divisor and the result at 1 or more.
        const int list = DluToPixels(c.rc.cy - kComboDlu);
        w->setMaxVisibleItems(std::max(1, list / std::max(1, w->fontMetrics().height() + 2)));
        return w;
    }
    case CtlKind::ListBox: {
        auto* w = new QListWidget(host);
        w->setSortingEnabled(c.style & cs::Sort);
        for (const auto& item : c.items)
            w->addItem(FromUtf8(item));
        w->setSelectionMode(QAbstractItemView::SingleSelection);
        return w;
    }
    case CtlKind::ListView: {
        auto* w = new QTreeWidget(host);
        w->setRootIsDecorated(false);
        w->setUniformRowHeights(true);
        w->setItemsExpandable(false);
        w->setAllColumnsShowFocus(true);
        w->setSelectionMode((c.style & cs::SingleSel) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
        w->setEditTriggers((c.style & cs::EditLabels) ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                                      : QAbstractItemView::NoEditTriggers);
        w->setColumnCount(0);
        w->header()->setSectionsMovable(false);
        return w;
    }
    case CtlKind::Tree: {
        auto* w = new QTreeWidget(host);
        w->setHeaderHidden(true);
        w->setRootIsDecorated(c.style & cs::LinesAtRoot);
        w->setEditTriggers((c.style & cs::EditLabels) ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                                      : QAbstractItemView::NoEditTriggers);
        return w;
    }
    case CtlKind::ProgressBar: {
        auto* w = new QProgressBar(host);
        w->setRange(0, 100);
        w->setValue(0);
        w->setTextVisible(false);
        return w;
    }
    case CtlKind::Tab:
        return new QTabWidget(host);
    case CtlKind::Picture: {
        auto* w = new QLabel(host);
        bool isNumber = false;
        // A picture's text is the number of its icon. With any other text, or when no image comes
        // back, the label stays empty.
        const int icon = text.toInt(&isNumber);
        if (isNumber) {
            const QImage image = ResourceIcon(icon);
            if (!image.isNull())
                w->setPixmap(QPixmap::fromImage(image));
        }
        return w;
    }
    case CtlKind::Frame: {
        auto* w = new QFrame(host);
        // A rectangle at most one unit high or wide is drawn as a line; the height is tested
        // first.
        if (c.rc.cy <= 1)
            w->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        else if (c.rc.cx <= 1)
            w->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        else
            w->setFrameStyle((c.style & cs::Sunken) ? (QFrame::Panel | QFrame::Sunken) : (QFrame::Box | QFrame::Sunken));
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        return w;
    }
    case CtlKind::ScrollBarH:
        return new QScrollBar(Qt::Horizontal, host);
    case CtlKind::ScrollBarV:
        return new QScrollBar(Qt::Vertical, host);
    case CtlKind::Spin: {
        auto* w = new CSpinButtonCtrl(host);
        // Separators are on unless the style turns them off, the reverse of SetBuddyInt's own
        // default.
        w->SetBuddyInt(c.style & cs::SetBuddyInt, !(c.style & cs::NoThousands));
        w->SetArrowKeys(c.style & cs::ArrowKeys);
        return w;
    }
    case CtlKind::Slider:
        // The longer side gives the direction, and a square slider is horizontal.
        return new QSlider(c.rc.cx >= c.rc.cy ? Qt::Horizontal : Qt::Vertical, host);
    }
    // A kind without a case still yields a widget, which keeps the list in BuildDialogControls in
    // step with the template's controls.
    return new QWidget(host);
}

QRect ControlGeometry(const CtlTemplate& c, QWidget* w)
{
    QRect r = DluToPixels(c.rc);
    // The template height of a drop combo includes its list, so the widget is cut to the closed
    // height: 12 units, or its size hint if that is larger, but no more than the template gives. A
    // simple combo keeps the full height, as its list is not dropped.
    if (c.kind == CtlKind::ComboDropDown || c.kind == CtlKind::ComboDropList)
        r.setHeight(std::min(r.height(), std::max(DluToPixels(kComboDlu), w->sizeHint().height())));
    return r;
}
} // namespace

QRect DluToPixels(const DlgRect& rc)
{
    return QRect(DluToPixels(rc.x), DluToPixels(rc.y), DluToPixels(rc.cx), DluToPixels(rc.cy));
}

QFont DialogFont(const std::string& face, int pointSize)
{
    QFont font;
    // The families are tried in this order, the template's own face first.
    font.setFamilies({FromUtf8(face), QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("AR PL UMing TW")});
    // 12 points on a 96-dpi screen: 16 pixels, which gives 2 pixels per dialog unit.
    font.setPixelSize(std::max(1, pointSize * 4 / 3));
    font.setStyleHint(QFont::Serif);
    return font;
}

void BuildDialogControls(const DialogTemplate& tpl, QWidget* host)
{
    host->setObjectName(QString::number(tpl.number));
    // The font must be set before any control is made: the controls inherit it, and the group box
    // margin, the combo's row count and its closed height are measured from it.
    host->setFont(DialogFont(tpl.fontName, tpl.fontSize));
    host->setFixedSize(DluToPixels(tpl.cx), DluToPixels(tpl.cy));

    // Holds one widget per template control, in the same order. The label pass below uses one
    // index for both lists, so no control may be left out.
    std::vector<QWidget*> made;
    std::vector<QGroupBox*> groupBoxes;
    QButtonGroup* radios = nullptr;
    for (const auto& c : tpl.controls) {
        QWidget* w = MakeControl(c, host);
        // Labels without a number of their own stay unnamed, as no code can ask for them.
        if (c.id != IDC_STATIC)
            w->setObjectName(QString::number(c.id));
        w->setGeometry(ControlGeometry(c, w));
        if (c.style & cs::Disabled)
            w->setEnabled(false);
        if (c.style & cs::Hidden)
            w->setVisible(false);

        if (c.kind == CtlKind::Radio) {
            // A radio starts a new button group when it carries the group flag or when no group is
            // open; otherwise it joins the open one.
            if (!radios || (c.style & cs::Group)) {
                radios = new QButtonGroup(host);
                radios->setExclusive(true);
            }
            radios->addButton(static_cast<QRadioButton*>(w), c.id);
        } else if (c.style & cs::Group) {
            // A flagged control of another kind closes the run, so the next radio starts afresh.
            // Radio, radio, edit, radio make one group of three; with the flag on the edit the
            // last radio stands in a second group.
            radios = nullptr;
        }
        if (c.kind == CtlKind::Spin && (c.style & cs::AutoBuddy) && !made.empty()) {
            auto* spin = static_cast<CSpinButtonCtrl*>(w);
            // The buddy is the control made just before the spin, so their order in the template
            // matters.
            QWidget* buddy = made.back();
            spin->SetBuddy(buddy);
            // An aligned up-down sits inside its buddy's edge, which gives up that room.
            if (c.style & (cs::AlignRight | cs::AlignLeft)) {
                QRect b = buddy->geometry();
                QRect s = w->geometry();
                s.setHeight(b.height());
                s.moveTop(b.top());
                if (c.style & cs::AlignRight) {
                    // For a buddy spanning x 100 to 199 and a spin 20 wide, the spin moves to 180
                    // to 199 and the buddy then ends at 179. The spin goes first because the
                    // buddy's new edge is taken from it.
                    s.moveRight(b.right());
                    b.setRight(s.left() - 1);
                } else {
                    s.moveLeft(b.left());
                    b.setLeft(s.right() + 1);
                }
                buddy->setGeometry(b);
                w->setGeometry(s);
            }
        }
        if (c.kind == CtlKind::GroupBox)
            groupBoxes.push_back(static_cast<QGroupBox*>(w));
        made.push_back(w);
    }

    // Labels: a mnemonic moves the focus to the control that follows the label.
    for (size_t i = 0; i < made.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(made[i]);
        // Pictures are QLabels too, so the template kind is tested as well.
        if (!label || tpl.controls[i].kind != CtlKind::Static)
            continue;
        const QString text = label->text();
        // With a buddy set, QLabel itself underlines the mnemonic and handles its key. A mnemonic
        // on the last control has nothing to lead to and is stripped, while a label with the
        // no-prefix flag keeps each "&" as written.
        if (!(tpl.controls[i].style & cs::NoPrefix) && HasMnemonic(text) && i + 1 < made.size()) {
            label->setTextFormat(Qt::PlainText);
            label->setBuddy(made[i + 1]);
        } else if (!(tpl.controls[i].style & cs::NoPrefix)) {
            label->setText(StripMnemonics(text));
        }
    }
    // Group boxes frame the controls drawn over them.
    for (QGroupBox* g : groupBoxes)
        g->lower();
}

QWidget* FindDlgItem(const QWidget* host, int id)
{
    // Only direct children are searched, so a control of an embedded child dialog that has the
    // same number is not found by mistake.
    return host->findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

CTemplateDialog::CTemplateDialog(int templateNumber, QWidget* parent, Mode mode)
    : QDialog(parent), m_number(templateNumber), m_template(FindTemplate(templateNumber)), m_handlerContext(new QObject(this))
{
    // Without a template the dialog is treated as having the modal style.
    const std::uint32_t style = m_template ? m_template->style : ds::Modal;
    // In Auto mode the child style counts only when there is a parent to sit in; otherwise the
    // dialog becomes a window. Mode::Child does not ask for a parent.
    m_child = mode == Mode::Child || (mode == Mode::Auto && (style & ds::Child) && parent);
    if (m_child) {
        // QDialog makes itself a window of its own; plain widget flags let it sit inside its
        // parent.
        setWindowFlags(Qt::Widget);
    } else {
        // The customize hint switches off the default title bar hints, so the window gets just the
        // parts its style asks for below.
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        if (style & ds::Caption)
            flags |= Qt::WindowTitleHint;
        if (style & ds::SysMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A dialog made without a parent opens over the main window or the dialog that is up.
        if (!parent)
            setParent(DialogParent(), flags);
        setWindowFlags(flags);
    }
    if (m_template) {
        BuildDialogControls(*m_template, this);
        if (m_child) {
            // A page takes the size its parent lays out for it.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        setWindowTitle(QString::fromUtf8(m_template->caption.c_str()));
    } else {
        setObjectName(QString::number(templateNumber));
    }
    // Connects the push buttons present after the build; one put in later, also through
    // ReplaceItem, is not covered. These clicks go straight to the virtual methods, without the
    // filling test and RunGuarded that OnClicked adds.
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        const int id = b->objectName().toInt();
        connect(b, &QPushButton::clicked, m_handlerContext, [this, id] {
            if (id == IDOK)
                OnOK();
            else if (id == IDCANCEL)
                OnCancel();
            else
                OnCommand(id);
        });
    }
}

CTemplateDialog::~CTemplateDialog()
{
    // The derived part of the dialog is already destroyed here, so a handler run now would use
    // members that are gone. QDialog deletes the controls only later, and they may still send
    // signals while that happens.
    delete m_handlerContext;
    m_handlerContext = nullptr;
    // The search goes through all levels, so widgets inside the controls fall silent too, as do
    // connections that were not made on the context object.
    for (QObject* o : findChildren<QObject*>())
        o->blockSignals(true);
}

void CTemplateDialog::InitOnce()
{
    if (m_initDone)
        return;
    // Set before the call, so that an OnInitDialog which itself shows the dialog does not start a
    // second time through showEvent.
    m_initDone = true;
    OnInitDialog();
}

void CTemplateDialog::showEvent(QShowEvent* event)
{
    // Covers a dialog shown by a plain show(), without DoModal or Create.
    InitOnce();
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored; the dialog then stays where the user had put it.
    if (!m_child && m_template && (m_template->style & ds::Center) && !event->spontaneous()) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
    if (!m_child && m_template && (m_template->style & ds::SetForeground)) {
        raise();
        activateWindow();
    }
}

int CTemplateDialog::DoModal()
{
    // Runs before exec, whose showEvent then finds the initialization done.
    InitOnce();
    return exec();
}

bool CTemplateDialog::Create()
{
    if (!m_template)
        return false;
    InitOnce();
    // A window whose template lacks the visible style is initialized but stays hidden until the
    // caller shows it; the result is true all the same.
    if (m_child || (m_template->style & ds::Visible))
        show();
    return true;
}

// The typed accessors below give null both for a number that is not there and for a control of
// another class.
QWidget* CTemplateDialog::GetDlgItem(int id) const { return FindDlgItem(this, id); }
QLabel* CTemplateDialog::Static(int id) const { return Item<QLabel>(id); }
QLineEdit* CTemplateDialog::Edit(int id) const { return Item<QLineEdit>(id); }
QPushButton* CTemplateDialog::Button(int id) const { return Item<QPushButton>(id); }
QCheckBox* CTemplateDialog::Check(int id) const { return Item<QCheckBox>(id); }
QRadioButton* CTemplateDialog::Radio(int id) const { return Item<QRadioButton>(id); }
QGroupBox* CTemplateDialog::Group(int id) const { return Item<QGroupBox>(id); }
QComboBox* CTemplateDialog::Combo(int id) const { return Item<QComboBox>(id); }
QListWidget* CTemplateDialog::List(int id) const { return Item<QListWidget>(id); }
QTreeWidget* CTemplateDialog::ListView(int id) const { return Item<QTreeWidget>(id); }
QTreeWidget* CTemplateDialog::Tree(int id) const { return Item<QTreeWidget>(id); }
QTabWidget* CTemplateDialog::Tab(int id) const { return Item<QTabWidget>(id); }
QProgressBar* CTemplateDialog::Progress(int id) const { return Item<QProgressBar>(id); }
CSpinButtonCtrl* CTemplateDialog::Spin(int id) const { return Item<CSpinButtonCtrl>(id); }

void CTemplateDialog::SetDlgItemText(int id, const QString& text)
{
    QWidget* w = GetDlgItem(id);
    // The same text is not set again, so that the caret of an edit being typed into stays.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != text)
            e->setText(text);
    }
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A list-only combo can show nothing but its entries. The match is exact and
        // case-sensitive, and a text that is not found gives -1, which clears the selection.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    }
}

QString CTemplateDialog::GetDlgItemText(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

void CTemplateDialog::SetDlgItemInt(int id, int value) { SetDlgItemText(id, QString::number(value)); }

int CTemplateDialog::GetDlgItemInt(int id, bool* ok) const
{
    bool good = false;
    // " 12 " reads as 12. An empty text, "12a" or a number without a control gives 0 and a false
    // *ok, which is how a caller tells them from a real 0.
    const int v = GetDlgItemText(id).trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

void CTemplateDialog::CheckDlgButton(int id, bool checked)
{
    if (auto* b = Item<QAbstractButton>(id)) {
        // An exclusive group does not let its checked button be unchecked, so the exclusivity is
        // lifted for that one call.
        if (!checked && b->group() && b->group()->exclusive() && b->isChecked()) {
            b->group()->setExclusive(false);
            b->setChecked(false);
            b->group()->setExclusive(true);
        } else {
            b->setChecked(checked);
        }
    }
}

bool CTemplateDialog::IsDlgButtonChecked(int id) const
{
    auto* b = Item<QAbstractButton>(id);
    return b && b->isChecked();
}

void CTemplateDialog::CheckRadioButton(int first, int last, int check)
{
    // Numbers in the range that have no button are passed over.
    for (int id = first; id <= last; ++id)
        if (id != check)
            CheckDlgButton(id, false);
    CheckDlgButton(check, true);
}

int CTemplateDialog::GetCheckedRadioButton(int first, int last) const
{
    // Goes by ascending number, and gaps or controls of another class do not stop it.
    for (int id = first; id <= last; ++id)
        if (auto* r = Radio(id); r && r->isChecked())
            return id;
    return 0;
}

QButtonGroup* CTemplateDialog::RadioGroupOf(int firstId) const
{
    // Any member leads to the same group, so the indexes below count from the group's first button
    // even when firstId is a later one.
    auto* r = Radio(firstId);
    return r ? r->group() : nullptr;
}

int CTemplateDialog::GetRadioIndex(int firstId) const
{
    QButtonGroup* g = RadioGroupOf(firstId);
    if (!g)
        return -1;
    const auto buttons = g->buttons(); // in the order they were added: template order
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

void CTemplateDialog::SetRadioIndex(int firstId, int index)
{
    QButtonGroup* g = RadioGroupOf(firstId);
    if (!g)
        return;
    const auto buttons = g->buttons();
    // An exclusive group would keep its checked radio. With exclusivity off, -1 or any other index
    // outside the group clears them all.
    g->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == index);
    g->setExclusive(true);
}

void CTemplateDialog::EnableDlgItem(int id, bool enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

void CTemplateDialog::ShowDlgItem(int id, bool show)
{
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}

int CTemplateDialog::ComboAddString(int id, const QString& text)
{
    auto* c = Combo(id);
    if (!c)
        return -1;
    int at = c->count();
    if (c->property("quarnSort").toBool()) {
        // After the entries that sort before it or equal it.
        int lo = 0, hi = c->count();
        // Finds the first entry that sorts after the text, and relies on the entries being in
        // case-insensitive order. Adding "Bee" to Ant, bee, bee, Cat: mid 2 is equal, so lo is 3;
        // mid 3 is Cat, so hi is 3, and the new entry goes in at 3, behind its equals.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (QString::compare(c->itemText(mid), text, Qt::CaseInsensitive) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    }
    c->insertItem(at, text);
    return at;
}

void CTemplateDialog::ComboSetStrings(int id, const QStringList& texts)
{
    auto* c = Combo(id);
    if (!c)
        return;
    FillingGuard filling(this);
    // The filling guard holds back the handlers registered through this class; the blocker also
    // silences connections made directly to the combo.
    const QSignalBlocker block(c);
    c->clear();
    if (c->property("quarnSort").toBool()) {
        QStringList sorted = texts;
        // The stable sort leaves entries that differ only in case in the order the caller gave.
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        c->addItems(sorted);
    } else {
        c->addItems(texts);
    }
    // A combo selects its first row when an empty list is filled, so the selection is cleared
    // last.
    c->setCurrentIndex(-1);
}

bool CTemplateDialog::UpdateData(bool save)
{
    FillingGuard filling(this);
    CDataExchange dx(*this, save);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CTemplateDialog::RunGuarded(const std::function<void()>& handler)
{
    // Handlers nest when one changes a control that has a handler of its own. If a click handler
    // sets the text of a watched edit, the edit's handler runs at depth 2, and the begin and end
    // calls still happen once, around both.
    const bool outermost = ++m_handlerDepth == 1;
    if (outermost)
        OnHandlerBegin();
    // An exception must not leave a Qt slot: it would end the program.
    bool failed = true;
    try {
        handler();
        // Reached only when the handler returned normally, so either catch below leaves the flag
        // true.
        failed = false;
    } catch (const std::exception& e) {
        qWarning("dialog %d: a change handler failed: %s", m_number, e.what());
    } catch (...) {
        qWarning("dialog %d: a change handler failed", m_number);
    }
    // Runs for a failed nested handler too, and ahead of OnHandlerEnd. What it throws is dropped,
    // so that the end call and the depth count still follow.
    if (failed) {
        try {
            OnHandlerFailed();
        } catch (...) {
        }
    }
    if (outermost) {
        try {
            OnHandlerEnd();
        } catch (...) {
            qWarning("dialog %d: a change could not be recorded", m_number);
        }
    }
    // Lowered only after OnHandlerEnd, so a handler set off from there counts as nested and does
    // not start a new frame.
    --m_handlerDepth;
}

void CTemplateDialog::OnEditChange(int id, std::function<void()> handler)
{
    // Only single-line edits qualify; a multi-line edit or an unknown number connects nothing.
    if (QLineEdit* e = Edit(id))
        connect(e, &QLineEdit::textChanged, m_handlerContext, [this, handler = std::move(handler)] {
            // Tested when the signal arrives, so a change made while filling is dropped and not
            // delivered afterwards.
            if (!IsFilling())
                RunGuarded(handler);
        });
}

void CTemplateDialog::OnClicked(int id, std::function<void()> handler)
{
    // clicked is not sent by setChecked, so CheckDlgButton and the radio helpers do not set off
    // the handler.
    if (auto* b = Item<QAbstractButton>(id))
        connect(b, &QAbstractButton::clicked, m_handlerContext, [this, handler = std::move(handler)] {
            if (!IsFilling())
                RunGuarded(handler);
        });
}

void CTemplateDialog::OnSelChange(int id, std::function<void()> handler)
{
    // activated is sent only for the user's choice, also when the same row is chosen again; a
    // selection set by code stays silent.
    if (QComboBox* c = Combo(id))
        connect(c, &QComboBox::activated, m_handlerContext, [this, handler = std::move(handler)] {
            if (!IsFilling())
                RunGuarded(handler);
        });
}

void CTemplateDialog::OnSpinPress(int spinId, std::function<void(int delta)> handler, bool emptyRange)
{
    CSpinButtonCtrl* spin = Spin(spinId);
    if (!spin)
        return;
    // Step takes 0..0 for an upward range, so the up arrow arrives as +1. With the control's
    // initial 100..0 it would arrive as -1.
    if (emptyRange)
        spin->SetRange(0, 0);
    connect(spin, &CSpinButtonCtrl::deltaPos, m_handlerContext, [this, handler = std::move(handler)](int, int delta, bool* cancel) {
        *cancel = true;
        // The step is already cancelled at this point, so the control keeps its position even when
        // the handler is held back.
        if (!IsFilling())
            RunGuarded([&handler, delta] { handler(delta); });
    });
}

void CTemplateDialog::ReplaceItem(int id, QWidget* widget)
{
    // Looked up before the new widget takes the number, since both carry the same name until the
    // old one is deleted.
    QWidget* old = GetDlgItem(id);
    widget->setParent(this);
    widget->setObjectName(QString::number(id));
    // With nothing to replace, the widget keeps its own geometry and is simply shown.
    if (!old) {
        widget->show();
        return;
    }
    widget->setGeometry(old->geometry());
    widget->setEnabled(old->isEnabled());
    // isHidden tells whether the control itself was hidden. isVisible would be false for every
    // control as long as the dialog is not on screen, and the new widget would then stay hidden.
    widget->setVisible(!old->isHidden());
    widget->stackUnder(old);
    // Keep the tab position: the new widget follows the control before the old one.
    QWidget* before = old->previousInFocusChain();
    if (before && before != old)
        setTabOrder(before, widget);
    // A spin keeps a plain pointer to its buddy, and SetBuddy takes the event filter off the old
    // one, so this has to happen while the old widget still exists.
    for (auto* spin : findChildren<CSpinButtonCtrl*>(Qt::FindDirectChildrenOnly))
        if (spin->GetBuddy() == old)
            spin->SetBuddy(widget);
    // Connections to the old widget end with it, so handlers for this number have to be registered
    // after the replacement.
    delete old;
}
