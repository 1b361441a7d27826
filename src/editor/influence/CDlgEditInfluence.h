#pragma once
#include "editor/influence/InfluenceRules.h"
#include "editor/kit/CEditorItemTip.h"
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>
#include <string>

class CScreenManager;

// The influence editor's form (slot 123): one influence's ruler, strategist, colour, trust, money and power
// marks and main enemy, on the view's edited copy. Decide writes the copy back (after the questions of a
// governor taken with his country) and is passed on only when that succeeded; Cancel asks when the copy
// differs from the stored record.
// The trust comes from the keypad of its button or is typed into its box (kept within 0-100); the ruler's
// face is shown once the face cache has it.
// While the pointer stays on a field's button, the tip box (when the tips are switched on) tells more about
// it beside the button; leaving the button, a command (but the money and power marks) or a cancel hides it.
class CDlgEditInfluence : public CEmbeddedDialog {
public:
    static constexpr int32_t kColourId = 0x10000001;
    static constexpr int32_t kTrustId = 0x10000002;
    static constexpr int32_t kRulerId = 0x10000003;
    static constexpr int32_t kStrategistId = 0x10000004;
    static constexpr int32_t kStrategistDeleteId = 0x10000005;
    static constexpr int32_t kEnemyId = 0x10000006;
    static constexpr int32_t kEnemyDeleteId = 0x10000007;
    static constexpr int32_t kDecideId = 12324;
    static constexpr int32_t kCancelId = 0x10000009;
    static constexpr int32_t kInitId = 0x1000000a;
    static constexpr int32_t kMoneyId = 0x1000000b;
    static constexpr int32_t kPowerId = 0x1000000c;
    static constexpr int32_t kTrustBoxId = 0x1000000d;

    CDlgEditInfluence(SGameRecordTables& tables, uint16_t startYearBase, uint32_t (*rulerColour)(int32_t));

    // Opens the form over the edited copy (which outlives it); SetOriginal names the stored record.
    bool Open(SInfluenceData* edited);
    void SetOriginal(SInfluenceData* stored) {
        if (stored != nullptr)
            m_stored = stored;
    }
    void ShowAll();
    void ShowField(int32_t field);
    void ShowColour();
    // Where the ruler's face is drawn (none: no face).
    void SetScreens(CScreenManager* screens) { m_screens = screens; }
    // The face is shown again on the next step (the ruler may have changed).
    void RequestRulerFace() { m_facePending = true; }
    void UpdateDecideButton();
    // Writes the edited copy back; false (nothing written) when refused.
    bool Apply();

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseOver(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnEditChange(int32_t id) override;

protected:
    void ApplyEnables(bool enable) override;
    void BeforeInput() override;

private:
    bool Unchanged() const;
    void UpdatePickButtons();
    void Enable(int32_t id, bool enable);
    void SetHelp(const std::string& text);
    void ShowRulerFace();
    void HideTip();

    SGameRecordTables& m_tables;
    uint16_t m_base;
    uint32_t (*m_rulerColour)(int32_t);
    SInfluenceData* m_edited = nullptr;
    SInfluenceData* m_stored = nullptr;
    CScreenManager* m_screens = nullptr;
    bool m_facePending = true;
    bool m_keypadOpen = false;  // the keypad ran from the last command: its closing click is not a cancel
    bool m_enabled = true;
    bool m_rulerPickable = false;
    bool m_strategistPickable = false;
    bool m_enemyPickable = false;
    CEditorItemTip m_tip;
};
