#pragma once
#include "app/ITitleScenarios.h"
#include "app/title/SNewGameChoice.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <functional>
#include <vector>

// The choice of the human rulers (slot 101 SCENARIO_KUNSYU, with the info panel of slot 102): the chosen
// scenario's rulers, ticked up to its maximum; the ruler last selected is shown in the panel. OK stores
// the ticked rulers and ends with 1; Cancel ends with 2. The ticks are the list's selection with check
// selection on. A header click sorts the rulers by that column (the mark column's header puts the ticked
// rulers first); clicking it again turns the order round.
class CTitleKunshuSelectDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 316;
    static constexpr int32_t kInfoSlot = 102;
    static constexpr int32_t kListId = 316;
    static constexpr int32_t kOkId = 12324;
    static constexpr uint32_t kOkLine = 1771;
    static constexpr uint32_t kCancelLine = 1772;
    static constexpr uint32_t kHintLine = 1972;
    static constexpr uint32_t kNoFacePicture = 52;
    static constexpr int32_t kColumns = 4;
    // The columns' names by kind (1 ruler, 2 first country, 4 generals, 8 countries), shown over their
    // headers in the panes "HEAD_TXT_00" to "HEAD_TXT_03" (a layout without them shows none). Line 528 is
    // the trust header of the game's ruler lists and the editor's influence form, so the generals' count
    // takes the program's own header text instead (kHeaderLines gives 0 for it).
    static constexpr uint32_t kHeaderLines[kColumns] = {526, 527, 0, 87};
    static constexpr int32_t kMarkColumn = 999;
    // The column kinds, one bit each, and the mark column's.
    enum EColumnKind : int32_t {
        KIND_NAME = 1,
        KIND_COUNTRY = 2,
        KIND_GENERALS = 4,
        KIND_COUNTRIES = 8,
        KIND_MARK = kMarkColumn,
    };

    CTitleKunshuSelectDialog(ITitleScenarios& data, SNewGameChoice& choice, bool cameBack);

    // Shows a ruler's face on the info panel's face pane; false when it cannot (the empty face then stands
    // in). Without it the empty face always stands in.
    using FaceShower = std::function<bool(int32_t slot, const char* pane, const STitleRulerRow& ruler)>;
    void SetFaceShower(FaceShower shower) { m_showFace = std::move(shower); }
    // Highlights a ruler's states on the map (his colour), or none (-1), as the panel follows the selection.
    using MapHighlighter = std::function<void(int32_t rulerColour)>;
    void SetMapHighlighter(MapHighlighter highlighter) { m_highlight = std::move(highlighter); }

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;

    // The "ticked/maximum" line, e.g. "2/4".
    static std::string CountText(int32_t ticked, int32_t maximum);
    const std::vector<STitleRulerRow>& Rulers() const { return m_rulers; }
    orvik_plume::CNListCtrl& List() { return m_list; }
    // The influence shown in the info panel, -1 when none.
    int32_t GetShownRuler() const { return m_shown; }

    // The order of two rulers by a column kind (-1 the first comes first): the name by its reading, the
    // country's name, the numbers smaller first, the ticked rulers first.
    static int Compare(const STitleRulerRow& first, bool firstTicked, const STitleRulerRow& second,
                       bool secondTicked, int32_t kind, bool descending);
    // Sorts by the clicked header (a column 0-3 or the mark column); false for another column.
    bool SortByHeader(int32_t column);
    // The sort's direction, one for every ruler list.
    static bool IsDescending() { return s_descending; }

private:
    struct CRulerList : orvik_plume::CNListCtrl {
        std::function<void()> onSelChange;
        std::function<bool(int32_t)> onHeaderClick;
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
        bool OnHeaderClick(int32_t column) override { return onHeaderClick && onHeaderClick(column); }
    };
    struct SSortContext {
        const std::vector<STitleRulerRow>* rulers;
        const std::vector<bool>* ticked;
        int32_t kind;
    };
    static int CompareRows(uint32_t first, uint32_t second, intptr_t context);
    static inline bool s_descending = false;

    void Fill();
    void ShowRulerInfo(int32_t rulerIndex);
    void OnTicksChanged();
    void SetInfoText(const char* pane, const char* text);

    ITitleScenarios& m_data;
    SNewGameChoice& m_choice;
    bool m_cameBack;
    CRulerList m_list;
    std::vector<STitleRulerRow> m_rulers;
    int32_t m_maximum = 0;
    int32_t m_shown = -1;
    int32_t m_sortColumn = -1;
    FaceShower m_showFace;
    MapHighlighter m_highlight;
};
