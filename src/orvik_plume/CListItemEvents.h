#pragma once
#include "platform/input/SMouseSnapshot.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CListHeaderInput.h"
#include "orvik_plume/IFrameworkHost.h"
#include "orvik_plume/IPaneScreen.h"

namespace orvik_plume {

// The wheel a list's pass uses: what the screen accumulated since the last pass consumed it. The frame
// snapshot's own wheel would count a notch twice when two passes read one snapshot, and lose one when the
// render thread took two snapshots between passes.
inline int32_t ListWheelDelta() {
    IPaneScreen* screen = GetPaneScreen();
    return screen != nullptr ? screen->GetWheelDelta() : 0;
}

// Routes a list item's events: the bound wrapper first, then the dialog with the item's id. Item is the
// dialog item (GetWrapper(), Notify...), Events the list's event interface.
template <class Item, class Events = IListEvents>
class CListItemEvents : public Events {
public:
    CListItemEvents(Item& item, CDialog* dialog, SMouseSnapshot* mouse) : m_item(item), m_dialog(dialog), m_mouse(mouse) {}
    bool HasWrapper() override { return m_item.GetWrapper() != nullptr; }
    bool WrapperSelChange() override { return m_item.GetWrapper() != nullptr && m_item.GetWrapper()->OnSelChange(); }
    bool WrapperHeaderClick(int32_t column) override {
        return m_item.GetWrapper() != nullptr && m_item.GetWrapper()->OnHeaderClick(column);
    }
    void NotifySelChange() override { m_item.NotifySelChange(m_dialog); }
    void NotifyHeaderClick(int32_t column) override { m_item.NotifyHeaderClick(m_dialog, column); }
    void PlaySound(int32_t id) override { GetFrameworkHost().PlaySe(id); }
    void MakeDialogSilent() override {
        if (m_dialog != nullptr)
            m_dialog->SetSilent(true);
    }
    // The wheel of this pass is spent, whether or not the list used it: the screen's accumulator starts
    // again from 0, and no later item of the pass sees it in the snapshot either.
    void ResetWheelDelta() override {
        if (IPaneScreen* screen = GetPaneScreen())
            screen->ResetWheelDelta();
        if (m_mouse != nullptr)
            m_mouse->wheel = 0;
    }

protected:
    Item& m_item;
    CDialog* m_dialog;
    SMouseSnapshot* m_mouse;
};

}  // namespace orvik_plume
