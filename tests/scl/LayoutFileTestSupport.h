#pragma once
#include "SclTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace scl_test {

// A description that uses every field a layout file carries. The curves give at time 0 the same values the
// panes are described with, so the description stays what the loaded layout shows.
inline const char* kRichLayout = R"(layout depth_sort=1 flag9=1 settings=7,9 spare=1,1,0,1
texture BTN_OK.tex info=3
texture a.b.tex
texture plain
pane null WndBase size=640x360 alpha=200 inherit
  pane picture IMG_ICON size=64x32 pos=-200,100,1.5 rot=10,20,30 scale=2,0.5 origin=0x00 anchor=0x22 blend=0x441100 atest=5,9 opaque colors=11223344,55667788,99aabbcc,ddeeff00 pair=01020304,05060708 params=0.25,3
    layer tex=BTN_OK modes=2,1 uv=0,0,0.5,0,0,0.5,0.5,0.5 patterns=BTN_OK,a.b
    layer tex=plain
  pane text TEXT_NAME size=200x24 text="Name\nline 2 \u00d7 \"q\"" text_colors=ff0000ff,00ff00ff,0000ffff,ffffffff glyph=1,1.5 spacing=2,-1 align=0x21 style=1 palette=3 block=2 shadow=1 fit=1
  pane window WIN_A size=300x200 hidden alpha=127 frame=10,12,14,16 bar=1 colors=01010101,02020202,03030303,04040404
    part 1 alpha=128 params=0.5,1
      layer tex=a.b
    part 3 alpha=127
    part 5 blend=0x114400
      layer tex=plain modes=0,0
      layer tex=#7
    part 9 params=0.25,1
pane picture - id=9 children=3
pane null CHILD_FIRST parent=#6 pos=5,5,0
pane null LATE_PARENT size=10x10
pane text EMPTY_TEXT size=8x8 text=""
curve IMG_ICON attr=0 nokey=1 min=-500 max=500
  key t=0 value=-200 interp=linear
  key t=10 leave=3 arrive=2 interp=bezier out=3,1 in=-3,-1
curve WIN_A attr=10 set=3
  key t=0 value=0.5 interp=constant
curve WIN_A attr=55 set=9
  key t=0 value=0.25 interp=constant
curve IMG_ICON attr=0
  key t=0 value=99 interp=constant
curve #4 attr=54
  key t=0 value=1 interp=constant
curve LATE_PARENT attr=-3 nokey=2
group Group_EDIT members=IMG_ICON,TEXT_NAME,IMG_ICON
group - members=#4
section In start=0 end=30 flags=0x45 count=-2 groups=Group_EDIT,#1
section Out start=30 end=60
)";

// Offset of chunk `index` of a layout file (walking the chunk sizes from the end of the header).
inline size_t ChunkOffset(const std::vector<uint8_t>& file, uint32_t version, uint32_t index) {
    size_t at = 8 + (version <= 27 ? 48 : version <= 30 ? 92 : 68);
    for (uint32_t i = 0; i < index; ++i) {
        uint32_t size;
        std::memcpy(&size, file.data() + at + 4, 4);
        at += size;
    }
    return at;
}

template <class T>
void Poke(std::vector<uint8_t>* file, size_t at, T value) {
    std::memcpy(file->data() + at, &value, sizeof(T));
}

}  // namespace scl_test
