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

const LANGID kAnyLanguage = 0xFFFF;

LANGID PreferredLanguage() { return LANGIDFROMLCID(::GetThreadLocale()); }

std::vector<LANGID> LanguageFallbacks(LANGID language) {
    if (language == 0) language = PreferredLanguage();
    const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    std::vector<LANGID> order{language};
    // Tables carry one sub-language per language (German of Germany, Spanish
    // of Spain): a user of Austria or Mexico reads the table of the same main
    // language.
    if (PRIMARYLANGID(language) != LANG_NEUTRAL) order.push_back(MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL));
    if (language != english) order.push_back(english);
    order.push_back(MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    order.push_back(kAnyLanguage);
    return order;
}

namespace {

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::vector<LANGID>*>(found)->push_back(language);
    return TRUE;
}

// The resource in `wanted` if the module has it; a SUBLANG_NEUTRAL language
// stands for any sub-language of its main language, the module's default
// sub-language first.
HRSRC FindInLanguage(HMODULE module, LPCSTR type, LPCSTR name, LANGID wanted, LANGID* chosen = nullptr) {
    std::vector<LANGID> present;
    ::EnumResourceLanguagesA(module, type, name, &CollectLanguage, reinterpret_cast<LONG_PTR>(&present));
    LANGID match = 0;
    bool found = false;
    for (LANGID have : present) {
        if (have == wanted || wanted == kAnyLanguage) {
            match = have, found = true;
            break;
        }
        if (SUBLANGID(wanted) != SUBLANG_NEUTRAL || PRIMARYLANGID(have) != PRIMARYLANGID(wanted)) continue;
        if (!found || SUBLANGID(have) == SUBLANG_DEFAULT) match = have, found = true;
    }
    if (!found) return nullptr;
    if (chosen != nullptr) *chosen = match;
    return ::FindResourceExA(module, type, name, match);
}

// The first language of LanguageFallbacks in which some module of the chain has the
// resource; languages come before modules, so a user reads his own language
// wherever the chain keeps it.
struct Found {
    HMODULE module;
    HRSRC resource;
};
Found FindInChain(const std::vector<HMODULE>& modules, LPCSTR type, LPCSTR name, LANGID language) {
    for (LANGID wanted : LanguageFallbacks(language)) {
        for (HMODULE module : modules) {
            if (HRSRC resource = FindInLanguage(module, type, name, wanted)) return Found{module, resource};
        }
    }
    return Found{nullptr, nullptr};
}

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

// A string missing from its language's block falls back like a missing block,
// but never to a language other than the user's or English: a page keeps its
// template's text where neither has one.
std::string ResourceChain::Text(UINT id, LANGID language) const {
    std::string text;
    const LPCSTR type = reinterpret_cast<LPCSTR>(RT_STRING);
    const LPCSTR block = MAKEINTRESOURCEA(id / 16 + 1);
    for (LANGID wanted : LanguageFallbacks(language)) {
        if (wanted == kAnyLanguage) break;
        for (HMODULE module : modules_) {
            LANGID chosen = 0;
            if (FindInLanguage(module, type, block, wanted, &chosen) == nullptr) continue;
            if (ReadString(module, id, chosen, text)) return text;
        }
    }
    return std::string();
}

bool ResourceChain::HasText(UINT id, LANGID language) const { return !Text(id, language).empty(); }

Menu ResourceChain::MenuResource(UINT id) const {
    Found found = FindInChain(modules_, reinterpret_cast<LPCSTR>(RT_MENU), MAKEINTRESOURCEA(id), 0);
    if (found.resource == nullptr) return Menu();
    const void* menu = ::LockResource(::LoadResource(found.module, found.resource));
    return Menu(menu != nullptr ? ::LoadMenuIndirectA(menu) : nullptr);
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

DialogResource ResourceChain::Dialog(UINT id, LANGID language) const {
    Found found = FindInChain(modules_, reinterpret_cast<LPCSTR>(RT_DIALOG), MAKEINTRESOURCEA(id), language);
    if (found.resource == nullptr) return DialogResource{nullptr, nullptr};
    const void* dialog = ::LockResource(::LoadResource(found.module, found.resource));
    if (dialog == nullptr) return DialogResource{nullptr, nullptr};
    return DialogResource{static_cast<const DLGTEMPLATE*>(dialog), found.module};
}

ResourceChain& Resources() {
    if (Application* application = Application::Current()) return application->Resources();
    static ResourceChain executable(::GetModuleHandleA(nullptr));
    return executable;
}

}  // namespace fw
