#pragma once
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>

namespace orvik_plume {

// What the text lists need of the shell beyond the framework host: the drawn width of a text in a pane's
// font, the ruler colours and the running game's palette index of an influence. A host that can give them
// implements this beside IFrameworkHost; without it a character counts one pixel and no colour cell shows.
class IListTextServices {
public:
    static constexpr int32_t kNoPalette = -1;

    virtual ~IListTextServices() = default;
    // Width in pixels of the text as the pane's font draws it (0 when the pane has no font).
    virtual int32_t MeasureTextWidth(int32_t slot, const char* pane, const char* text) = 0;
    // The colour word of a ruler-colour palette index; false when there is no such colour.
    virtual bool GetRulerColour(int32_t paletteIndex, uint32_t* colour) = 0;
    // The ruler-colour palette index of an influence number in the running game, kNoPalette for none.
    virtual int32_t GetInfluencePalette(int32_t influence) = 0;
    // The tile grids' pictures: item picture number `index` on a picture pane; nothing without pictures.
    virtual void ShowItemPicture(int32_t /*slot*/, const char* /*pane*/, int32_t /*index*/) {}
    // The faces grid's pictures: the face of general number `general` of the running game on a picture pane
    // (the placeholder face for a number with no general); nothing without faces.
    virtual void ShowGeneralFace(int32_t /*slot*/, const char* /*pane*/, int32_t /*general*/) {}
};

inline IListTextServices* GetListTextServices() { return dynamic_cast<IListTextServices*>(&GetFrameworkHost()); }

}  // namespace orvik_plume
