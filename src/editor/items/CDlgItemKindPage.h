#pragma once
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>

// The change wizard's kind page (slot 137 EDIT_ITEM_EFFECT): a button per item kind, labelled as the kind
// texts are; Step gives the kind picked, kCancelled, or -1.
class CDlgItemKindPage : public CEmbeddedDialog {
public:
    static constexpr int32_t kSlot = 137;
    static constexpr int32_t kFirstId = 32946;
    static constexpr int32_t kCancelId = 12323;
    static constexpr int32_t kCancelled = -2;

    CDlgItemKindPage();

    bool OnInitDialog() override;
    void OnCancel() override;
    int32_t Step();

private:
    bool m_cancelled = false;
};
