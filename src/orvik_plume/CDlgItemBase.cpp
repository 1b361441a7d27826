/*
 * Common behaviour for the items of a dialog, each tied to one named pane in one layout slot.
 * Create has to run first: it records slot, pane name and id and caches the pane's direct
 * children, and the FindChild methods search that cache without asking the host again. The
 * SetChild methods and GetChildText take the names found and pass them to the framework host
 * together with the slot. Events go the other way: the Notify methods hand the item's id to the
 * CDialog passed in and do nothing when it is null.
 */
#include "orvik_plume/CDlgItemBase.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/ShiftJis.h"

#include <cstring>

namespace orvik_plume {
namespace {

// Item clicks in these slots (the command menus) make no sound of their own.
constexpr int32_t kSilentLayoutSlots[] = {36, 37, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 64, 65, 66, 67, 68};

constexpr int32_t kMaxClickSound = 70;

}  // namespace

bool CDlgItemBase::IsSilentLayoutSlot(int32_t slot) {
    for (int32_t silent : kSilentLayoutSlots)
        if (silent == slot)
            return true;
    return false;
}

// Children are matched by exact parent name and kept in the order the host lists them;
// grandchildren are left out. When GetPanes fails the list stays empty and the call still
// succeeds, so an item without children is valid.
bool CDlgItemBase::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    m_slot = slot;
    m_pane = pane.name;
    m_id = id;
    m_children.clear();
    std::vector<SPaneInfo> panes;
    if (Host().GetPanes(slot, panes))
        for (SPaneInfo& candidate : panes)
            if (candidate.parent == m_pane)
                m_children.push_back(std::move(candidate));
    return true;
}

bool CDlgItemBase::EnableWindow(bool enable) {
    const bool previous = m_enabled;
    m_enabled = enable;
    return previous;
}

bool CDlgItemBase::ShowWindow(bool show, bool onlyIfChanged) {
    // Read before ShowPane, because the earlier visibility cannot be asked for afterwards.
    const bool previous = IsWindowVisible();
    Host().ShowPane(m_slot, m_pane.c_str(), show, onlyIfChanged);
    return previous;
}

bool CDlgItemBase::IsWindowVisible() const { return Host().IsPaneVisible(m_slot, m_pane.c_str()); }

void CDlgItemBase::SetWindowText(const char* text) { Host().SetPaneText(m_slot, m_pane.c_str(), text != nullptr ? text : ""); }

int CDlgItemBase::GetWindowText(char* buffer, int size) const {
    if (buffer == nullptr || size <= 0)
        return 0;
    return CopyShiftJisPrefix(Host().GetPaneText(m_slot, m_pane.c_str()), buffer, size);
}

int CDlgItemBase::GetWindowTextLength() const {
    char text[1024];
    return GetWindowText(text, sizeof text);
}

// Negative values pass the check and put the item back to having no sound of its own, since
// NotifyClick tests for >= 0.
void CDlgItemBase::SetClickSound(int32_t sound) {
    if (sound <= kMaxClickSound)
        m_clickSound = sound;
}

bool CDlgItemBase::HitTest(int32_t x, int32_t y, SPoint* local) const { return HitTestPane(m_pane.c_str(), x, y, local); }

// `local` is written whether or not the pane was hit, so callers must look at the result first. It
// is left untouched when the pane name is null or empty.
bool CDlgItemBase::HitTestPane(const char* pane, int32_t x, int32_t y, SPoint* local) const {
    if (pane == nullptr || *pane == '\0')
        return false;
    int32_t lx = 0;
    int32_t ly = 0;
    const bool hit = Host().HitTestPane(m_slot, pane, x, y, &lx, &ly);
    if (local != nullptr)
        *local = {lx, ly};
    return hit;
}

std::string CDlgItemBase::FindChildPane(const char* name) const {
    for (const SPaneInfo& child : m_children)
        if (name != nullptr && child.name == name)
            return child.name;
    return {};
}

// With pane "BTN_A" and suffix "_T" this looks for the child "BTN_A_T". A null suffix counts as
// empty.
std::string CDlgItemBase::FindChildPaneSuffix(const char* suffix) const {
    return FindChildPane((m_pane + (suffix != nullptr ? suffix : "")).c_str());
}

// Window panes are accepted as well as pictures; a child of another kind with the same name is
// passed over and the search goes on.
std::string CDlgItemBase::FindChildPicture(const char* suffix) const {
    const std::string name = m_pane + (suffix != nullptr ? suffix : "");
    for (const SPaneInfo& child : m_children)
        if (child.name == name && (child.kind == PANE_KIND_PICTURE || child.kind == PANE_KIND_WINDOW))
            return child.name;
    return {};
}

std::string CDlgItemBase::FindChildText(const char* name) const {
    for (const SPaneInfo& child : m_children)
        if (name != nullptr && child.name == name && child.kind == PANE_KIND_TEXT)
            return child.name;
    return {};
}

std::string CDlgItemBase::FindChildTextSuffix(const char* suffix) const {
    return FindChildText((m_pane + (suffix != nullptr ? suffix : "")).c_str());
}

// An empty name is what the FindChild methods return when nothing matched. The child setters
// ignore it, so a search result can be passed on untested.
void CDlgItemBase::SetChildAlpha(const std::string& pane, uint8_t alpha) {
    if (!pane.empty())
        Host().SetPaneAlpha(m_slot, pane.c_str(), alpha, false);
}

void CDlgItemBase::SetChildColour(const std::string& pane, uint32_t colour) {
    if (!pane.empty())
        Host().SetPaneColour(m_slot, pane.c_str(), colour);
}

void CDlgItemBase::SetChildTexture(const std::string& pane, uint32_t texture) {
    if (!pane.empty())
        Host().SetPaneTextureById(m_slot, pane.c_str(), texture, false);
}

void CDlgItemBase::SetChildText(const std::string& pane, const char* text) {
    if (!pane.empty())
        Host().SetPaneText(m_slot, pane.c_str(), text != nullptr ? text : "");
}

void CDlgItemBase::ShowChild(const std::string& pane, bool show, bool onlyIfChanged) {
    if (!pane.empty())
        Host().ShowPane(m_slot, pane.c_str(), show, onlyIfChanged);
}

std::string CDlgItemBase::GetChildText(const std::string& pane) const {
    return pane.empty() ? std::string() : Host().GetPaneText(m_slot, pane.c_str());
}

// Picks the sound and the dialog handler from the item's id. IDOK and IDCANCEL go to their own
// handlers with no sound played here, a few fixed ids get the cancel or decide sound, and the rest
// choose by slot.
void CDlgItemBase::NotifyClick(CDialog* dialog) {
    if (dialog == nullptr)
        return;
    // An earlier click may have left the flag on at the end of this method, so it is cleared
    // before a handler runs.
    dialog->SetSilent(false);
    switch (m_id) {
    case IDOK:
        dialog->OnOK();
        return;
    case IDCANCEL:
        dialog->OnCancel();
        return;
    case IDNO:
    case 101:
    case ID_WIZBACK:
        Host().PlaySe(kSeCancel);
        dialog->OnCommand(m_id);
        return;
    case 100:
    case ID_WIZNEXT:
        Host().PlaySe(kSeDecide);
        dialog->OnCommand(m_id);
        return;
    default:
        break;
    }
    // The slot is tested before m_clickSound, so in a silent slot or the title menu a set sound is
    // neither played nor used up.
    if (IsSilentLayoutSlot(m_slot)) {
        // no sound of its own
    } else if (m_slot == kSlotTitleMenu) {
        Host().PlaySe(kSeTitleClick);
    } else if (m_clickSound >= 0) {
        Host().PlaySe(m_clickSound);
        // The sound serves one click. It is reset before OnCommand, so a handler can set a new one
        // without it being wiped. This path leaves the silent flag off.
        m_clickSound = -1;
        dialog->OnCommand(m_id);
        return;
    } else {
        Host().PlaySe(kSeDecide);
    }
    // The handler runs with the flag on, and this method does not turn it off again afterwards.
    dialog->SetSilent(true);
    dialog->OnCommand(m_id);
}

void CDlgItemBase::NotifyMouseEnter(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnItemMouseEnter(m_id);
}

void CDlgItemBase::NotifyMouseOver(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnItemMouseOver(m_id);
}

void CDlgItemBase::NotifyMouseLeave(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnItemMouseLeave(m_id);
}

void CDlgItemBase::NotifyPosChange(CDialog* dialog, int32_t position) {
    if (dialog != nullptr)
        dialog->OnPosChange(m_id, position);
}

void CDlgItemBase::NotifyWheel(CDialog* dialog, int32_t delta) {
    if (dialog != nullptr)
        dialog->OnItemWheel(m_id, delta);
}

void CDlgItemBase::NotifySpinChange(CDialog* dialog, int32_t value) {
    if (dialog != nullptr)
        dialog->OnSpinChange(m_id, value);
}

void CDlgItemBase::NotifySelChange(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnSelChange(m_id);
}

void CDlgItemBase::NotifyListFocus(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnListItemFocus(m_id);
}

void CDlgItemBase::NotifyListHover(CDialog* dialog, int32_t row) {
    if (dialog != nullptr)
        dialog->OnListItemHover(m_id, row);
}

void CDlgItemBase::NotifyMarkClick(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnListMarkClick(m_id);
}

void CDlgItemBase::NotifyDoubleClick(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnListDoubleClick(m_id);
}

void CDlgItemBase::NotifyHeaderClick(CDialog* dialog, int32_t column) {
    if (dialog != nullptr)
        dialog->OnHeaderClick(m_id, column);
}

void CDlgItemBase::NotifyComboSelChange(CDialog* dialog, int32_t index) {
    if (dialog != nullptr)
        dialog->OnComboSelChange(m_id, index);
}

void CDlgItemBase::NotifyListBoxSelChange(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnListBoxSelChange(m_id);
}

void CDlgItemBase::NotifyEditChange(CDialog* dialog) {
    if (dialog != nullptr)
        dialog->OnEditChange(m_id);
}

}  // namespace orvik_plume
