#pragma once

class CBaseView;

// What the application shell uses of the hex battle: its view. CUnavailableHexBattleViews stands in while
// the battle screens are not built.
class IHexBattleViews {
public:
    virtual ~IHexBattleViews() = default;
    // Null when the view cannot be made.
    virtual CBaseView* CreateHexWarView() = 0;
};

class CUnavailableHexBattleViews : public IHexBattleViews {
public:
    CBaseView* CreateHexWarView() override { return nullptr; }
};
