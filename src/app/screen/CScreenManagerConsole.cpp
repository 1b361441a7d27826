// The debug text console: its font texture, drawn from a small glyph bitmap built into the program, and
// its place on the screen. The program never switches the console on; it is made with the graphics.
#include "app/screen/CScreenManager.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/gfx/CDX9Texture.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kFontSize = 128;
constexpr int32_t kCellWidth = 7;
constexpr int32_t kCellHeight = 14;

// Glyphs of 3 x 5 dots for the codes 0x20-0x5F and 0x7B-0x7F, row by row from the top; lower-case letters
// take the capitals' glyphs. Each glyph is drawn at twice its size inside its 7 x 14 cell.
constexpr const char* kGlyphs[] = {
    "000000000000000", "010010010000010", "101101000000000", "101111101111101",  // space ! " #
    "011110010011110", "101001010100101", "010101010101011", "010010000000000",  // $ % & '
    "001010010010001", "100010010010100", "000101010101000", "000010111010000",  // ( ) * +
    "000000000010100", "000000111000000", "000000000000010", "001001010100100",  // , - . /
    "111101101101111", "010110010010111", "111001111100111", "111001111001111",  // 0-3
    "101101111001001", "111100111001111", "111100111101111", "111001001001001",  // 4-7
    "111101111101111", "111101111001111", "000010000010000", "000010000010100",  // 8 9 : ;
    "001010100010001", "000111000111000", "100010001010100", "111001011000010",  // < = > ?
    "111101111100111", "010101111101101", "110101110101110", "011100100100011",  // @ A B C
    "110101101101110", "111100110100111", "111100110100100", "011100101101011",  // D E F G
    "101101111101101", "111010010010111", "001001001101010", "101101110101101",  // H I J K
    "100100100100111", "101111111101101", "110101101101101", "010101101101010",  // L M N O
    "110101110100100", "010101101110011", "110101110101101", "011100010001110",  // P Q R S
    "111010010010010", "101101101101111", "101101101101010", "101101111111101",  // T U V W
    "101101010101101", "101101010010010", "111001010100111", "011010010010011",  // X Y Z [
    "100100010001001", "110010010010110", "010101000000000", "000000000000111",  // \ ] ^ _
};
constexpr const char* kGrave = "100010000000000";
constexpr const char* kTail[] = {"011010110010011", "010010010010010", "110010011010110", "000011110000000",
                                 "111111111111111"};  // { | } ~ and 0x7F

const char* GlyphOf(int code) {
    if (code >= 0x20 && code < 0x60)
        return kGlyphs[code - 0x20];
    if (code == 0x60)
        return kGrave;
    if (code > 0x60 && code < 0x7B)
        return kGlyphs[code - 0x20 - 0x20];
    if (code >= 0x7B && code <= 0x7F)
        return kTail[code - 0x7B];
    return nullptr;
}

}  // namespace

void CScreenManager::BuildConsoleFontBitmap(uint8_t* bitmap) {
    std::memset(bitmap, 0, kFontSize * kFontSize);
    for (int code = 0x20; code <= 0x7F; ++code) {
        const char* glyph = GlyphOf(code);
        const int left = (code & 15) * kCellWidth;
        const int top = (code >> 4) * kCellHeight + 2;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (glyph[row * 3 + column] == '1')
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            bitmap[(top + 2 * row + dy) * kFontSize + left + 2 * column + dx] = 1;
    }
}

bool CScreenManager::CreateDebugConsole() {
    m_consoleFont = m_device->CreateTexture(kFontSize, kFontSize, 1, 1, 0);
    if (m_consoleFont == nullptr)
        return false;
    std::vector<uint8_t> bitmap(kFontSize * kFontSize);
    BuildConsoleFontBitmap(bitmap.data());
    void* bits = nullptr;
    const int32_t pitch = m_consoleFont->Lock(&bits, 0, 1);
    if (pitch <= 0 || bits == nullptr)
        return false;
    for (int y = 0; y < kFontSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < kFontSize; ++x)
            row[x] = bitmap[y * kFontSize + x] != 0 ? 0xFFFFFFFFu : 0u;
    }
    m_consoleFont->Unlock(0);
    m_consoleContext = m_device->CreateTexContext(1, 1, 0);
    if (m_consoleContext == nullptr)
        return false;
    // The context's record holds its own reference to the texture.
    *m_consoleContext->GetStorage()->GetRecords() = m_consoleFont->Binding();
    m_consoleFont->Binding().texture->AddRef();
    m_console.Init(m_device, 1280, 10, 480 / kCellWidth, kFontSize, kFontSize, kCellWidth, kCellHeight,
                   m_consoleContext, 0);
    return true;
}

void CScreenManager::ReleaseDebugConsole() {
    m_console.Reset();
    if (m_consoleContext != nullptr)
        m_consoleContext->Release();
    m_consoleContext = nullptr;
    if (m_consoleFont != nullptr)
        m_consoleFont->Release();
    m_consoleFont = nullptr;
}
