#pragma once
#include "editor/text/CDlgEditExFont.h"
#include "editor/text/TextEntryBounds.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/IImeInputOwner.h"

#include <cstdint>

// The free-text entry: a name (with its reading), the scenario's name or story. The caller builds it on
// its stack with the kind and the initial texts, runs DoModal and, on IDOK, reads the texts. Every text is
// held to kTextEntryMaxBytes and cut on a character boundary; cancel leaves the caller's values alone.
// Partial: the tweet (kind 5) and PIN (kind 7) kinds, and the story's scroll bar (kind 4), come with the
// screens that use them; those kinds open as plain fields until then.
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

    CDlgEditAnyName(uint32_t kind, const char* text, const char* secondText, int32_t index);

    void SetText(const char* text);
    void SetSecondText(const char* text);
    void SetCaption(const char* text) { SetPaneText("TextBox_Caption", text); }
    void SetNameLabel(const char* text);
    const char* GetText() const { return m_current; }
    const char* GetSecondText() const { return m_currentSecond; }
    uint32_t GetKind() const { return m_kind; }
    bool IsExFontShown() const override { return m_panelShown; }
    CDlgEditExFont& Panel() { return m_panel; }

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnEditChange(int32_t id) override;

    // While a text input runs over one of the fields.
    void AttachIme(orvik_plume::CImeInput& input) override;
    bool OnImeMouseDown(orvik_plume::CImeInput& input, orvik_plume::CDlgItemBase* edit, orvik_plume::SPoint point) override;
    void OnImeFrame(orvik_plume::CImeInput& input, orvik_plume::CDlgItemBase* edit,
                    SMouseSnapshot* mouse) override;
    void ShowExFont(bool show) override;
    std::string GetExtCharText(int32_t command) const override;

private:
    void RestoreInitialText();
    bool HasPanel() const { return m_kind != KIND_TWEET && m_kind != KIND_PIN; }
    bool OwnsItem(const orvik_plume::CDlgItemBase* item) const;

    uint32_t m_kind;
    char m_initial[kTextEntryMaxBytes + 1] = {};
    char m_initialSecond[kTextEntryMaxBytes + 1] = {};
    char m_current[kTextEntryMaxBytes + 1] = {};
    char m_currentSecond[kTextEntryMaxBytes + 1] = {};
    bool m_panelShown = false;
    CDlgEditExFont m_panel;
};
