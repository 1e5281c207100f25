/*
 * Builds an in-memory dialog template as a flat vector of 16-bit words. The constructor writes the
 * DLGTEMPLATE header, with its caption and optional font, and each AddControl appends one item and
 * raises the item count in that header. Every string is stored as zero-terminated UTF-16 converted
 * from the ANSI code page, and each item starts on a DWORD boundary.
 */
#include "framework/DialogTemplate.h"

namespace fw {
namespace {
// Offset of the item count in a DLGTEMPLATE: style and extended style first.
constexpr std::size_t kItemCountWord = 4;
}

DialogTemplate::DialogTemplate(const std::string& caption, DWORD style, int x, int y, int width,
                               int height, const std::string& fontName, WORD pointSize,
                               DWORD exStyle) {
    // DS_SETFONT tells the system that a point size and face name follow the caption, so the flag
    // is set only when the constructor also writes them below.
    if (!fontName.empty()) style |= DS_SETFONT;
    AppendDword(style);
    AppendDword(exStyle);
    words_.push_back(0);  // item count, raised by AddControl
    // Casting to WORD keeps a negative coordinate's 16-bit two's-complement form, which the system
    // reads back as a signed short.
    words_.push_back(static_cast<WORD>(x));
    words_.push_back(static_cast<WORD>(y));
    words_.push_back(static_cast<WORD>(width));
    words_.push_back(static_cast<WORD>(height));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the system's dialog class
    AppendText(caption);
    if (!fontName.empty()) {
        words_.push_back(pointSize);
        AppendText(fontName);
    }
}

DialogTemplate& DialogTemplate::AddControl(const std::string& className, const std::string& text,
                                           WORD id, DWORD style, int x, int y, int width,
                                           int height, DWORD exStyle) {
    AlignToDword();  // every item starts on a DWORD boundary
    AppendDword(style | WS_CHILD);
    AppendDword(exStyle);
    words_.push_back(static_cast<WORD>(x));
    words_.push_back(static_cast<WORD>(y));
    words_.push_back(static_cast<WORD>(width));
    words_.push_back(static_cast<WORD>(height));
    words_.push_back(id);
    AppendText(className);
    AppendText(text);
    words_.push_back(0);  // no creation data
    // Style and extended style fill words 0 to 3, so the count is word 4; after three AddControl
    // calls it reads 3.
    ++words_[kItemCountWord];
    return *this;
}

void DialogTemplate::AppendDword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
}

void DialogTemplate::AppendText(const std::string& text) {
    int count = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::size_t start = words_.size();
    // The extra zeroed word is the terminator; empty text (count 0) leaves just that one zero
    // word.
    words_.resize(start + static_cast<std::size_t>(count) + 1, 0);
    if (count > 0) {
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                              reinterpret_cast<WCHAR*>(&words_[start]), count);
    }
}

void DialogTemplate::AlignToDword() {
    if (words_.size() % 2 != 0) words_.push_back(0);
}

}  // namespace fw
