#pragma once
#include <string>
#include <string_view>

namespace platform::ime {

// UTF-8 from the desktop's input method to Shift-JIS (code page 932). All or nothing: false (and out
// emptied) when any character has no code page 932 form or the UTF-8 is damaged, so a text is never
// stored half converted.
bool Utf8ToCp932(std::string_view utf8, std::string* out);

// Number of UTF-8 characters in the first `characters` characters' worth of text, as a byte count of
// their code page 932 form; -1 when the prefix does not convert.
int Cp932LengthOfUtf8Prefix(std::string_view utf8, int characters);

// Full-width katakana, hiragana and the kana punctuation (、。「」・ー゛゜) folded to their half-width
// katakana forms (a voiced kana becomes its base followed by the voicing mark), in UTF-8. Fields that
// take readings hold half-width katakana only; the desktop's input method cannot be told to produce them.
std::string FoldKanaToHalfWidth(std::string_view utf8);

}  // namespace platform::ime
