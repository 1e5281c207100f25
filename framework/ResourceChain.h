#pragma once
// Resources looked up in a chain of modules: the first module that has a
// resource wins. The program's chain is its own executable; the applet puts
// its resource library ("BravaRes.dll") in front of its own module.
#include <windows.h>

#include <string>
#include <vector>

#include "framework/Gdi.h"
#include "framework/OwnedHandle.h"

namespace fw {

struct MenuTraits {
    using Handle = HMENU;
    static void Free(HMENU menu) { ::DestroyMenu(menu); }
};
struct IconTraits {
    using Handle = HICON;
    static void Free(HICON icon) { ::DestroyIcon(icon); }
};
using Menu = OwnedHandle<MenuTraits>;
using Icon = OwnedHandle<IconTraits>;

// A dialog template found in a module, valid while the module stays loaded.
struct DialogResource {
    const DLGTEMPLATE* dialog;
    HMODULE module;
};

class ResourceChain {
public:
    ResourceChain() = default;
    explicit ResourceChain(HMODULE module) { Add(module); }

    // Looked at after the modules added before it.
    void Add(HMODULE module);
    // Looked at before all others.
    void AddFirst(HMODULE module);
    void Clear() { modules_.clear(); }
    const std::vector<HMODULE>& Modules() const { return modules_; }

    // The first module that has the resource, or null.
    HMODULE FindModule(const char* name, const char* type) const;

    // Texts, menus and dialog templates are looked up in `language` (0: the
    // thread's language), then in any sub-language of its main language, then
    // in English (United States), then in the neutral language; menus and
    // templates then in any language.
    // String `id`, converted to the ANSI code page; empty when no module has it.
    std::string Text(UINT id, LANGID language = 0) const;
    bool HasText(UINT id, LANGID language = 0) const;

    Menu MenuResource(UINT id) const;
    // A DIB section of the bitmap resource.
    Bitmap BitmapResource(UINT id) const;
    // The icon at the given size; 0 × 0 means the system's large icon size.
    Icon IconResource(UINT id, int width = 0, int height = 0) const;
    // {null, null} when no module has the dialog.
    DialogResource Dialog(UINT id, LANGID language = 0) const;

private:
    std::vector<HMODULE> modules_;
};

// The language the program's texts are chosen by: the thread's locale.
LANGID PreferredLanguage();
// The order in which `language` (0: PreferredLanguage()) is looked up;
// SUBLANG_NEUTRAL stands for any sub-language of that main language, and
// kAnyLanguage, the last, for whatever language a module has.
extern const LANGID kAnyLanguage;
std::vector<LANGID> LanguageFallbacks(LANGID language);

// String `id` of exactly this language in one module (no fallback between
// languages); false when the module's block for that language lacks it.
bool ReadStringResource(HMODULE module, UINT id, LANGID language, std::wstring& text);

// The resources of the running program: the current application's chain, or
// the executable alone while no application object exists.
ResourceChain& Resources();

}  // namespace fw
