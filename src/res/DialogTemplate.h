#pragma once
// Dialog templates as plain data: sizes and rectangles in dialog units, texts in UTF-8.
//
// A data file adds its templates with a registrar at namespace scope:
//
//   static std::vector<DialogTemplate> MakeTemplates() { return { {number, ...}, ... }; }
//   static const TemplateRegistrar registrar(MakeTemplates);
//
// FindTemplate builds the registered tables on first use.
#include <cstdint>
#include <string>
#include <vector>

// The one conversion of dialog units: a dialog in 12-point "宋体" has 2 pixels per unit in x and y.
constexpr int kPixelsPerDlu = 2;
constexpr int DluToPixels(int dlu) { return dlu * kPixelsPerDlu; }

// Id of controls that no code addresses (labels, frames).
constexpr int IDC_STATIC = -1;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

enum class CtlKind {
    Static,        // text label
    Edit,
    Button,        // push button
    DefButton,     // default push button
    CheckBox,
    Radio,         // auto radio button; cs::Group starts a new group
    GroupBox,
    ComboDropDown, // editable combo
    ComboDropList, // list combo
    ComboSimple,
    ListBox,
    ListView,      // list control in report view
    ProgressBar,
    Tab,
    Tree,
    Picture,       // icon or bitmap
    Frame,         // etched or black frame / line
    ScrollBarH,
    ScrollBarV,
    Spin,          // up-down control
    Slider,
};

// Control styles that matter to behaviour or look.
namespace cs {
inline constexpr std::uint32_t Group = 1u << 0;      // starts a radio group
inline constexpr std::uint32_t Disabled = 1u << 1;
inline constexpr std::uint32_t Hidden = 1u << 2;
inline constexpr std::uint32_t ReadOnly = 1u << 3;
inline constexpr std::uint32_t Number = 1u << 4;     // edit takes digits only
inline constexpr std::uint32_t Password = 1u << 5;
inline constexpr std::uint32_t MultiLine = 1u << 6;
inline constexpr std::uint32_t AutoHScroll = 1u << 7;
inline constexpr std::uint32_t Sort = 1u << 8;       // combo / list box keep their entries sorted
inline constexpr std::uint32_t Border = 1u << 9;
inline constexpr std::uint32_t Center = 1u << 10;    // text centred horizontally
inline constexpr std::uint32_t Right = 1u << 11;     // text right-aligned
inline constexpr std::uint32_t VScroll = 1u << 12;
inline constexpr std::uint32_t Smooth = 1u << 13;    // progress bar
inline constexpr std::uint32_t SingleSel = 1u << 14; // list view / list box
inline constexpr std::uint32_t EditLabels = 1u << 15;
inline constexpr std::uint32_t AutoBuddy = 1u << 16; // spin: buddy is the control before it
inline constexpr std::uint32_t SetBuddyInt = 1u << 17;
inline constexpr std::uint32_t AlignRight = 1u << 18; // spin sits inside its buddy's right edge
inline constexpr std::uint32_t ArrowKeys = 1u << 19;
inline constexpr std::uint32_t NoThousands = 1u << 20;
inline constexpr std::uint32_t CenterImage = 1u << 21; // static text centred vertically
inline constexpr std::uint32_t Sunken = 1u << 22;
inline constexpr std::uint32_t NoPrefix = 1u << 23;  // "&" shown as it stands
inline constexpr std::uint32_t LeftText = 1u << 24;  // check box / radio text left of the box
inline constexpr std::uint32_t PushLike = 1u << 25;
inline constexpr std::uint32_t HasButtons = 1u << 26; // tree
inline constexpr std::uint32_t HasLines = 1u << 27;
inline constexpr std::uint32_t LinesAtRoot = 1u << 28;
inline constexpr std::uint32_t ShowSelAlways = 1u << 29;
inline constexpr std::uint32_t WantReturn = 1u << 30;
inline constexpr std::uint32_t AlignLeft = 1u << 31; // spin sits inside its buddy's left edge
} // namespace cs

// Dialog styles.
namespace ds {
inline constexpr std::uint32_t Popup = 1u << 0;
inline constexpr std::uint32_t Child = 1u << 1;
inline constexpr std::uint32_t Caption = 1u << 2;
inline constexpr std::uint32_t SysMenu = 1u << 3;
inline constexpr std::uint32_t Visible = 1u << 4;
inline constexpr std::uint32_t ModalFrame = 1u << 5;
inline constexpr std::uint32_t Center = 1u << 6;        // centred on the screen when shown
inline constexpr std::uint32_t SetForeground = 1u << 7;
inline constexpr std::uint32_t Control = 1u << 8;       // child dialog embedded in another window
inline constexpr std::uint32_t Border = 1u << 9;
// The usual modal dialog.
inline constexpr std::uint32_t Modal = Popup | Caption | SysMenu | ModalFrame;
} // namespace ds

struct DlgRect {
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct CtlTemplate {
    int id = IDC_STATIC;
    CtlKind kind = CtlKind::Static;
    std::string text;     // UTF-8; "&" marks a mnemonic, "&&" a plain ampersand
    DlgRect rc;
    std::uint32_t style = 0;
    std::vector<std::string> items = {}; // entries a combo or list box holds from the start
};

struct DialogTemplate {
    int number = 0;
    int cx = 0, cy = 0;   // client size in dialog units
    std::uint32_t style = ds::Modal;
    std::string caption;
    std::string fontName = "宋体";
    int fontSize = 12;    // points
    std::vector<CtlTemplate> controls;

    const CtlTemplate* Control(int id) const;
};

// The template of `number`, or null when none is registered.
const DialogTemplate* FindTemplate(int number);
// Every registered template in registration order (duplicates included, so that tests can find them).
std::vector<const DialogTemplate*> AllTemplates();

class TemplateRegistrar {
public:
    using Maker = std::vector<DialogTemplate> (*)();
    explicit TemplateRegistrar(Maker make);
};
