#pragma once
#include "platform/input/SMouseSnapshot.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik_plume {

class CDialog;

// The kind of a dialog item, and the pane-name prefix that makes it.
enum EDlgItemKind : int32_t {
    DLGITEM_PLAIN = 0,
    DLGITEM_BUTTON = 1,     // "BTN_"
    DLGITEM_SLIDER = 2,     // "SLIDER"
    DLGITEM_SPIN = 3,       // "SPIN_"
    DLGITEM_RADIO = 4,      // "RB_"
    DLGITEM_LISTCTRL = 5,   // "LIST_"
    DLGITEM_COMBOBOX = 6,   // "CMB_"
    DLGITEM_CHECKBOX = 7,   // "CHK_"
    DLGITEM_LISTBOX = 8,    // "LB_"
    DLGITEM_EDIT = 9,       // "ED_"
    DLGITEM_TAB = 10,       // "TAB_"
    DLGITEM_NLIST = 11,     // "NLIST_"
    DLGITEM_CGNLIST = 12,   // "CGNLIST_"
    DLGITEM_HINTTEXT = 13,  // "HINTTEXT_"
};

// The kind a pane's name makes by its prefix; -1 when it starts with none.
int32_t DlgItemKindOfPaneName(const char* name);
// A new item of the kind (the dialog owns it); kinds without their own class yet are plain items that
// remember the kind.
class CDlgItemBase* CreateDlgItem(int32_t kind);

// Base of a dialog's items: a pane of the dialog's layout with an id. It draws itself by changing panes
// through the screen manager and reads the dialog's mouse snapshot once per pass of the dialog's loop; it
// reports to the dialog with its id.
class CDlgItemBase {
public:
    explicit CDlgItemBase(int32_t kind = DLGITEM_PLAIN) : m_kind(kind) {}
    CDlgItemBase(const CDlgItemBase&) = delete;
    CDlgItemBase& operator=(const CDlgItemBase&) = delete;

    virtual ~CDlgItemBase() = default;
    virtual bool Create(int32_t slot, const SPaneInfo& pane, int32_t id);
    virtual bool IsWindowEnabled() const { return m_enabled; }
    // Returns the previous flag.
    virtual bool EnableWindow(bool enable);
    // Returns the previous visibility.
    virtual bool ShowWindow(bool show, bool onlyIfChanged);
    virtual bool IsWindowVisible() const;
    virtual void SetWindowText(const char* text);
    virtual int GetWindowText(char* buffer, int size) const;
    virtual int GetWindowTextLength() const;
    virtual bool GetCheck() const { return false; }
    virtual void BeginTextEntry() {}
    virtual void SetSkinStyle(int32_t /*style*/) {}
    virtual void OnDisabledInput(CDialog* /*dialog*/, SMouseSnapshot* /*mouse*/, bool /*flag*/) {}
    virtual void OnInput(CDialog* /*dialog*/, SMouseSnapshot* /*mouse*/) {}
    // Checks or unchecks the item (check boxes and radio buttons); nothing for other kinds.
    virtual void SetCheck(bool /*check*/) {}

    int32_t GetKind() const { return m_kind; }
    const char* GetPaneName() const { return m_pane.c_str(); }
    const std::string& GetGroup() const { return m_group; }
    void SetGroup(const std::string& group) { m_group = group; }
    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    int32_t GetSlot() const { return m_slot; }
    // Sounds 0-70; larger values keep the previous setting.
    void SetClickSound(int32_t sound);

    // Hit tests in the item's slot: the item's own pane, or another pane.
    bool HitTest(int32_t x, int32_t y, SPoint* local = nullptr) const;
    bool HitTestPane(const char* pane, int32_t x, int32_t y, SPoint* local = nullptr) const;
    // Direct children of the item's pane (exact names); empty when there is none.
    std::string FindChildPane(const char* name) const;
    std::string FindChildPaneSuffix(const char* suffix) const;
    std::string FindChildPicture(const char* suffix) const;
    std::string FindChildText(const char* name) const;
    std::string FindChildTextSuffix(const char* suffix) const;
    // The direct children of the item's pane, in layout order.
    const std::vector<SPaneInfo>& GetChildren() const { return m_children; }

    void SetChildAlpha(const std::string& pane, uint8_t alpha);
    void SetChildColour(const std::string& pane, uint32_t colour);
    void SetChildTexture(const std::string& pane, uint32_t texture);
    void SetChildText(const std::string& pane, const char* text);
    void ShowChild(const std::string& pane, bool show, bool onlyIfChanged);
    std::string GetChildText(const std::string& pane) const;

    // Reports to the dialog (dialog operations of the same name, with the item's id).
    void NotifyClick(CDialog* dialog);
    void NotifyMouseEnter(CDialog* dialog);
    void NotifyMouseOver(CDialog* dialog);
    void NotifyMouseLeave(CDialog* dialog);
    void NotifyPosChange(CDialog* dialog, int32_t position);
    void NotifyWheel(CDialog* dialog, int32_t delta);
    void NotifySpinChange(CDialog* dialog, int32_t value);
    void NotifySelChange(CDialog* dialog);
    void NotifyListFocus(CDialog* dialog);
    void NotifyListHover(CDialog* dialog, int32_t row);
    void NotifyMarkClick(CDialog* dialog);
    void NotifyDoubleClick(CDialog* dialog);
    void NotifyHeaderClick(CDialog* dialog, int32_t column);
    void NotifyComboSelChange(CDialog* dialog, int32_t index);
    void NotifyListBoxSelChange(CDialog* dialog);
    void NotifyEditChange(CDialog* dialog);

    // The layout slots whose item clicks make no sound of their own.
    static bool IsSilentLayoutSlot(int32_t slot);

protected:
    IFrameworkHost& Host() const { return GetFrameworkHost(); }
    int32_t m_kind;
    int32_t m_slot = kSlotNone;
    std::string m_pane;
    std::string m_group;
    std::vector<SPaneInfo> m_children;
    int32_t m_id = -1;
    bool m_enabled = true;
    int32_t m_clickSound = -1;
};

}  // namespace orvik_plume
