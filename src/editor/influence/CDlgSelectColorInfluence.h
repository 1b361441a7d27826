#pragma once
#include "editor/kit/CEmbeddedDialog.h"

#include <array>
#include <cstdint>
#include <vector>

// The influence colour picker (slot 124): the 60 ruler colours as buttons; a colour some influence already
// has (the edited one with its stored colour) cannot be chosen. A colour button records 0x10000002 + c;
// Cancel and a right click record Cancel.
class CDlgSelectColorInfluence : public CEmbeddedDialog {
public:
    static constexpr int32_t kCancelId = 0x10000001;
    static constexpr int32_t kFirstColourId = 0x10000002;
    static constexpr int32_t kColours = 60;

    explicit CDlgSelectColorInfluence(uint32_t (*rulerColour)(int32_t));

    bool Open(const std::array<bool, kColours>& used);
    bool IsColourEnabled(int32_t colour) const;

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;

protected:
    void ApplyEnables(bool enable) override;

private:
    uint32_t (*m_rulerColour)(int32_t);
    std::array<bool, kColours> m_used{};
    std::vector<orvik_plume::SDlgItemId> m_ids;
    std::vector<std::array<char, 24>> m_names;
};
