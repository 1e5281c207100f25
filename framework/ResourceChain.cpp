#include "framework/ResourceChain.h"

#include <algorithm>

#include "framework/Application.h"

namespace fw {
// String resources come in blocks of 16 counted UTF-16 strings; a missing
// string has length 0.
bool ReadStringResource(HMODULE module, UINT id, LANGID language, std::wstring& text) {
    HRSRC found = ::FindResourceExA(module, reinterpret_cast<LPCSTR>(RT_STRING),
                                    MAKEINTRESOURCEA(id / 16 + 1), language);
    if (found == nullptr) return false;
    const auto* entry = static_cast<const WCHAR*>(::LockResource(::LoadResource(module, found)));
    if (entry == nullptr) return false;
    const WCHAR* end = entry + ::SizeofResource(module, found) / sizeof(WCHAR);
    for (UINT skip = id % 16; skip > 0 && entry < end; --skip) entry += 1 + *entry;
    if (entry >= end || *entry == 0) return false;
    std::size_t length = std::min<std::size_t>(*entry, static_cast<std::size_t>(end - entry - 1));
    text.assign(entry + 1, length);
    return true;
}

namespace {

bool ReadString(HMODULE module, UINT id, LANGID language, std::string& text) {
    std::wstring wide;
    if (!ReadStringResource(module, id, language, wide)) return false;
    const int length = static_cast<int>(wide.size());
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    text.assign(static_cast<std::size_t>(bytes), '\0');
    if (bytes > 0) ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, &text[0], bytes, nullptr, nullptr);
    return true;
}

}  // namespace

void ResourceChain::Add(HMODULE module) {
    if (module != nullptr) modules_.push_back(module);
}

void ResourceChain::AddFirst(HMODULE module) {
    if (module != nullptr) modules_.insert(modules_.begin(), module);
}

HMODULE ResourceChain::FindModule(const char* name, const char* type) const {
    for (HMODULE module : modules_) {
        if (::FindResourceA(module, name, type) != nullptr) return module;
    }
    return nullptr;
}

std::string ResourceChain::Text(UINT id, LANGID language) const {
    std::string text;
    for (HMODULE module : modules_) {
        if (ReadString(module, id, language, text)) return text;
    }
    return std::string();
}

bool ResourceChain::HasText(UINT id, LANGID language) const {
    std::string text;
    for (HMODULE module : modules_) {
        if (ReadString(module, id, language, text)) return true;
    }
    return false;
}

Menu ResourceChain::MenuResource(UINT id) const {
    HMODULE module = FindModule(MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_MENU));
    return Menu(module != nullptr ? ::LoadMenuA(module, MAKEINTRESOURCEA(id)) : nullptr);
}

Bitmap ResourceChain::BitmapResource(UINT id) const {
    HMODULE module = FindModule(MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_BITMAP));
    if (module == nullptr) return Bitmap();
    return Bitmap(static_cast<HBITMAP>(
        ::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

Icon ResourceChain::IconResource(UINT id, int width, int height) const {
    HMODULE module = FindModule(MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
    if (module == nullptr) return Icon();
    UINT flags = (width == 0 && height == 0) ? LR_DEFAULTSIZE : 0;
    return Icon(static_cast<HICON>(
        ::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, width, height, flags)));
}

DialogResource ResourceChain::Dialog(UINT id) const {
    for (HMODULE module : modules_) {
        HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
        if (found == nullptr) continue;
        const void* dialog = ::LockResource(::LoadResource(module, found));
        if (dialog != nullptr) return DialogResource{static_cast<const DLGTEMPLATE*>(dialog), module};
    }
    return DialogResource{nullptr, nullptr};
}

ResourceChain& Resources() {
    if (Application* application = Application::Current()) return application->Resources();
    static ResourceChain executable(::GetModuleHandleA(nullptr));
    return executable;
}

}  // namespace fw
