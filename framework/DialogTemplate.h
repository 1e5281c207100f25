#pragma once
// Builds a dialog template (DLGTEMPLATE with its items) in memory, for dialogs
// and pages that have no resource: sizes and positions in dialog units.
#include <windows.h>

#include <string>
#include <vector>

namespace fw {

class DialogTemplate {
public:
    // With a font name, DS_SETFONT is added and the dialog uses that font.
    DialogTemplate(const std::string& caption, DWORD style, int x, int y, int width, int height,
                   const std::string& fontName = std::string(), WORD pointSize = 8,
                   DWORD exStyle = 0);

    // A control of a class given by name ("Button", "Static", TRACKBAR_CLASSA, ...).
    DialogTemplate& AddControl(const std::string& className, const std::string& text, WORD id,
                               DWORD style, int x, int y, int width, int height, DWORD exStyle = 0);

    // Valid until the next AddControl or the end of the builder.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
    std::size_t SizeInBytes() const { return words_.size() * sizeof(WORD); }

private:
    void AppendDword(DWORD value);
    void AppendText(const std::string& text);
    void AlignToDword();

    std::vector<WORD> words_;
};

}  // namespace fw
