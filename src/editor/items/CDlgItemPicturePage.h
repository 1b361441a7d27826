#pragma once
#include "editor/items/CItemInformation.h"
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>
#include <vector>

class CScreenManager;

// The change wizard's picture page (slot 138 EDIT_ITEM_ENTRY): the item pictures of the type filter, twelve
// a page; a clicked picture is the item's (Step gives its number), kCancelled goes back, -1 nothing.
// The type button opens the type pull-down; the type chosen there filters the pictures.
class CDlgItemPicturePage : public CEmbeddedDialog {
public:
    static constexpr int32_t kSlot = 138;
    static constexpr int32_t kFirstId = 0x10000001;
    static constexpr int32_t kTiles = 12;
    static constexpr int32_t kPullId = 32955;
    static constexpr int32_t kPageUpId = 0x10000020;
    static constexpr int32_t kPageDownId = 0x10000021;
    static constexpr int32_t kCancelId = 12323;
    static constexpr int32_t kCancelled = -2;

    explicit CDlgItemPicturePage(CScreenManager* screens);

    bool OnInitDialog() override;
    void OnCancel() override;
    // Shows the pictures again from the first, with every type.
    void Restart();
    int32_t Step();
    int32_t Filter() const { return m_filter; }
    int32_t Shown() const { return static_cast<int32_t>(m_shown.size()); }

private:
    void Fill();
    void ShowPage();

    CScreenManager* m_screens;
    std::vector<SItemPictureEntry> m_table;
    std::vector<SItemPictureEntry> m_shown;
    int32_t m_filter = -1;
    int32_t m_top = 0;
    bool m_cancelled = false;
};

// The item picture table: each of the 367 pictures with its type, read from the type bytes that follow the
// pictures in their pack (type 0 for a picture whose byte is missing).
std::vector<SItemPictureEntry> LoadItemPictureTable(CScreenManager& screens);
