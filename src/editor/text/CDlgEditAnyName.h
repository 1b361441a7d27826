#pragma once
#include "editor/text/CDlgEditExFont.h"
#include "editor/text/TextEntryBounds.h"
#include "editor/text/ITweetPictures.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CPaneScrollBar.h"
#include "orvik_plume/IImeInputOwner.h"

#include <cstdint>

class CScreenManager;

// The free-text entry: a name (with its reading), the scenario's name or story. The caller builds it on
// its stack with the kind and the initial texts, runs DoModal and, on IDOK, reads the texts. Every text is
// held to kTextEntryMaxBytes and cut on a character boundary; cancel leaves the caller's values alone. The
// story and the tweet scroll their text with a scroll bar, in the dialog and while typing; the tweet counts
// its characters against the limit and shows the pictures that go with it. Decide is refused while a text
// holds control bytes (the story and the tweet keep their line breaks).
class CDlgEditAnyName : public orvik_plume::CDialog, public orvik_plume::IImeInputOwner {
public:
    enum EKind : uint32_t {
        KIND_NAME = 0, KIND_NAME_READING = 2, KIND_SCENARIO_NAME = 3, KIND_SCENARIO_STORY = 4,
        KIND_TWEET = 5, KIND_PIN = 7, KIND_COUNTRY_NAME = 8,
    };
    static constexpr int32_t kIdInitialize = 0x10000001;
    static constexpr int32_t kIdDecide = 0x10000002;
    static constexpr int32_t kIdCancel = 0x10000003;
    static constexpr int32_t kIdExFont = 0x10000004;
    static constexpr int32_t kIdName = 0x10000005;
    static constexpr int32_t kIdKana = 0x10000006;
    static constexpr int32_t kIdNameText = 0x10000007;
    static constexpr int32_t kIdPictures = 0x1000000c;
    static constexpr int32_t kIdDeletePictureFirst = 0x1000000d;
    static constexpr int32_t kTweetLimit = 140;
    static constexpr int32_t kTweetPictureCost = 24;
    static constexpr int32_t kVisibleLines = 12;
    static constexpr float kLinePitch = 30.0f;

    CDlgEditAnyName(uint32_t kind, const char* text, const char* secondText, int32_t index);

    void SetText(const char* text);
    void SetSecondText(const char* text);
    void SetCaption(const char* text) { SetPaneText("TextBox_Caption", text); }
    // The help line of a layout that has one (the story's): what the entry is for.
    void SetHelp(const char* text) { SetPaneText("TXT_HELP", text); }
    void SetNameLabel(const char* text);
    const char* GetText() const { return m_current; }
    const char* GetSecondText() const { return m_currentSecond; }
    uint32_t GetKind() const { return m_kind; }
    // The screens that dim what lies below the dialog while it runs (none: no cover).
    void SetCoverScreens(CScreenManager* screens) { m_screens = screens; }
    // The tweet's pictures (kind 5); none: no thumbnails, and no picture counts.
    void SetTweetPictures(ITweetPictures* pictures) { m_pictures = pictures; }
    // The tweet's length as counted against the limit (text null: the current text); 0 and nothing changed
    // outside the tweet.
    int32_t UpdateTweetCount(const char* text);
    bool IsScrollBarActive() const { return m_scrollActive; }
    const orvik_plume::CPaneScrollBar& ScrollBar() const { return m_scrollBar; }
    bool IsExFontShown() const override { return m_panelShown; }
    CDlgEditExFont& Panel() { return m_panel; }

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnEditChange(int32_t id) override;
    void OnBeforeModal() override;
    void OnAfterModal() override;

    // While a text input runs over one of the fields.
    void AttachIme(orvik_plume::CImeInput& input) override;
    bool OnImeMouseDown(orvik_plume::CImeInput& input, orvik_plume::CDlgItemBase* edit, orvik_plume::SPoint point) override;
    void OnImeFrame(orvik_plume::CImeInput& input, orvik_plume::CDlgItemBase* edit,
                    SMouseSnapshot* mouse) override;
    void ShowExFont(bool show) override;
    std::string GetExtCharText(int32_t command) const override;

private:
    void RestoreInitialText();
    bool TextsAcceptable() const;
    bool HasPanel() const { return m_kind != KIND_TWEET && m_kind != KIND_PIN; }
    bool OwnsItem(const orvik_plume::CDlgItemBase* item) const;
    bool HasScrollBar() const { return m_kind == KIND_SCENARIO_STORY || m_kind == KIND_TWEET; }
    bool HasCover() const { return m_kind != KIND_TWEET && m_kind != KIND_PIN; }
    void InitScrollBar();
    void CountScrollLines();
    void ScrollTextTo(uint32_t position);
    void ShowThumbnails();

    uint32_t m_kind;
    char m_initial[kTextEntryMaxBytes + 1] = {};
    char m_initialSecond[kTextEntryMaxBytes + 1] = {};
    char m_current[kTextEntryMaxBytes + 1] = {};
    char m_currentSecond[kTextEntryMaxBytes + 1] = {};
    bool m_panelShown = false;
    bool m_scrollActive = false;
    bool m_coverShown = false;
    uint32_t m_lastScroll = 0;
    orvik_plume::CPaneScrollBar m_scrollBar;
    CScreenManager* m_screens = nullptr;
    ITweetPictures* m_pictures = nullptr;
    CDlgEditExFont m_panel;
};
