#pragma once
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CPressedOffset.h"
#include "orvik_plume/CTileGridInput.h"
#include "orvik_plume/CTileGridModel.h"
#include "orvik_plume/ListSkins.h"

#include <string>
#include <vector>

namespace orvik_plume {

class CCGNListCtrl;

// The tile-grid dialog item ("CGNLIST_" panes): a faces grid ("CGNLIST_KING", 3 per line), an items grid
// ("CGNLIST_ITEM", 6 per line) or a check-mark list ("CGNLIST_TWITTER_CHK", 1 per line).
class CDlgItemCGNListCtrl : public CDlgItemBase {
public:
    enum EStyle : int32_t { STYLE_NONE = -1, STYLE_FACES = 0, STYLE_ITEMS = 1, STYLE_CHECKS = 2 };

    CDlgItemCGNListCtrl();
    ~CDlgItemCGNListCtrl() override;

    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    void SetSkinStyle(int32_t style) override { GetTileGridSkin(style, &m_skin); }
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    bool Bind(CCGNListCtrl* wrapper, int32_t capacity);
    void Unbind(CCGNListCtrl* wrapper);
    CCGNListCtrl* GetWrapper() const { return m_wrapper; }
    CTileGridModel& Model() { return m_model; }
    CTileGridInput& Input() { return m_input; }
    int32_t GetStyle() const { return m_style; }
    // The check-mark list shows a numbered label (child 2) or a plain mark (child 3).
    void SetNumberedMarks(bool numbered);
    void RedrawAll();

private:
    struct STilePanes {
        std::string tile;
        std::string texts;
        std::string picture;  // the faces and items grids' picture child
        std::vector<std::string> textCells;
        std::string checkCell;
        std::string numberedMark;
        std::string plainMark;
        std::vector<std::string> moving;  // what moves while the tile is held down
    };
    void DrawTile(int32_t pane);
    void DrawTilePicture(const STilePanes& panes, const CTileGridModel::S_ITEM* tile);
    bool BuildGeometry(STileGridGeometry* geometry) const;
    void DrawPressedOffset();

    CTileGridModel m_model;
    CTileGridInput m_input{m_model};
    STileGridSkin m_skin = ConstructedTileGridSkin();
    CCGNListCtrl* m_wrapper = nullptr;
    int32_t m_style = STYLE_NONE;
    bool m_numbered = false;
    std::vector<STilePanes> m_tiles;
    std::vector<std::string> m_headers;
    std::string m_checkAll;
    std::string m_up;
    std::string m_down;
    std::string m_thumb;
    std::string m_bar;
    std::vector<std::vector<std::string>> m_headerMoving;
    CPressedOffset m_pressedOffset;
    int32_t m_thumbOffset = 0;           // screen pixels the thumb was moved down from the bar's top
    mutable int32_t m_thumbHeight = -1;  // the thumb pane's own height, read before it was first scaled
};

}  // namespace orvik_plume
