// The EQ page and other programs' equalizer curves: import from a file (the
// context menu of the presets, a dropped file, the command line), export of
// the equalizer's own response.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/CommonDialogs.h"
#include "framework/ErrorText.h"
#include "framework/Format.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "pages/EqCurveFile.h"
#include "pages/MixerPageSupport.h"
#include "pages/PageEq.h"
#include "resources/resource.h"

namespace {

// The fallback is what the caller gets unless pages::LoadedText writes the resource string `id`
// into `text`.
std::string PageText(UINT id, const char* fallback) {
    std::string text = fallback;
    pages::LoadedText(id, text);
    return text;
}

// The user's decimal separator: the figures of a message read as the user writes them.
std::string Decimal(double value) {
    // Formats with one decimal, then swaps the first '.' for the user's separator. GetLocaleInfoA
    // counts the terminating null, so a result above 1 means a non-empty separator came back.
    // Example: 1.5 becomes "1,5" where the separator is a comma.
    std::string text = fw::Format("%.1f", value);
    char separator[8] = {};
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1) {
        const std::size_t point = text.find('.');
        if (point != std::string::npos) text.replace(point, 1, separator);
    }
    return text;
}

// Whole kilohertz drop the decimals. For example, 125 gives "125 Hz", 2000 gives "2 kHz", and 2500
// gives "2.5 kHz" in the user's decimal form.
std::string BandName(int frequency) {
    if (frequency < 1000) return fw::Format("%d Hz", frequency);
    if (frequency % 1000 == 0) return fw::Format("%d kHz", frequency / 1000);
    return Decimal(frequency / 1000.0) + " kHz";
}

// Cuts `text` to at most `bytes` bytes without splitting a character of the
// ANSI code page.
std::string CutAt(const std::string& text, std::size_t bytes) {
    // CharNextA steps over a double-byte character as one. The loop stops before the first
    // character whose end would pass `bytes`, so a lead byte is never kept without its trail byte.
    // `next == at` ends the walk where CharNextA no longer advances. Example: "abcd" cut at 3
    // gives "abc".
    if (text.size() <= bytes) return text;
    const char* begin = text.c_str();
    const char* at = begin;
    while (*at != '\0') {
        const char* next = ::CharNextA(at);
        if (static_cast<std::size_t>(next - begin) > bytes || next == at) break;
        at = next;
    }
    return text.substr(0, static_cast<std::size_t>(at - begin));
}

// The file's bytes, at most one more than a curve may have; false with the
// system's error when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes, DWORD& error) {
    // An empty path, or one of MAX_PATH bytes or more, is refused with ERROR_FILENAME_EXCED_RANGE
    // before any file is opened.
    if (path.empty() || path.size() >= MAX_PATH) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    // Write sharing lets a file that another program still holds open for writing be read.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return false;
    }
    bytes.clear();
    char buffer[16384];
    bool read = true;
    // Reading stops once the text passes kMaxFileBytes. A huge file therefore costs at most one
    // more buffer, and the text then still shows that it is too long.
    while (bytes.size() <= eqcurve::kMaxFileBytes) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            error = ::GetLastError();
            read = false;
            break;
        }
        // A successful read of zero bytes is the end of the file.
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    ::CloseHandle(file);
    // The handle is closed on both paths. After a read error, `bytes` keeps the part already read,
    // but the caller gets false.
    return read;
}

}  // namespace

// The field sits inside the preset box, and the box sits on the page, so the request goes two
// parents up. The box is named as the target so that the page's OnContextMenu counts it as the
// presets. `l` passes unchanged, so a keyboard request stays one.
LRESULT CPresetNameField::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_CONTEXTMENU) {
        // The page offers its menu here too, in place of the edit field's own.
        HWND box = ::GetParent(Handle());
        HWND page = box != nullptr ? ::GetParent(box) : nullptr;
        if (page != nullptr) return ::SendMessageA(page, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), l);
    }
    // For other messages, or without a window two levels up, the default handling runs, and with
    // it the edit field's own menu.
    return fw::Window::WindowProc(msg, w, l);
}

std::string CQVP4PageEQ::PresetNameForFile(const std::string& path,
                                           const std::function<bool(const std::string&)>& taken) {
    // The name starts after the last backslash, slash or colon, so "C:eq.txt" also gives "eq.txt".
    std::string name = path.substr(path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot in first place is not an extension: ".eq" keeps its name.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    // Control characters become spaces. Trailing spaces and dots, and then leading spaces, are
    // trimmed.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    // A name that the trimming emptied becomes "Import".
    if (name.empty()) name = "Import";
    const std::size_t limit = static_cast<std::size_t>(kMaxPresetName);
    std::string candidate = CutAt(name, limit);
    // Each try cuts the base so that name and suffix fit kMaxPresetName bytes: a taken
    // 99-character name becomes its first 95 characters plus " (2)". After 100000 tries the last
    // candidate is returned, even if it is taken.
    for (int n = 2; taken(candidate) && n < 100000; ++n) {
        const std::string suffix = fw::Format(" (%d)", n);
        candidate = CutAt(name, limit - suffix.size()) + suffix;
    }
    return candidate;
}

// At most kBands bands are taken, even when the store reports more. When BandsUsable rejects them,
// the empty vector tells import and export that no curve can be fitted or written.
std::vector<eqcurve::Band> CQVP4PageEQ::CurveBands() const {
    std::vector<eqcurve::Band> bands;
    const int count = store_->BandCount() < kBands ? store_->BandCount() : kBands;
    for (int b = 0; b < count; ++b) bands.push_back({double(store_->BandFrequency(b)), double(store_->BandWidth(b))});
    if (!eqcurve::BandsUsable(bands)) bands.clear();
    return bands;
}

// "Quintor 5.1+ Control Panel": never the main window's own caption, by
// which a second start finds the running copy.
std::string CQVP4PageEQ::MessageCaption() const {
    // The root window's title, empty when there is none, fills the caption format.
    char title[128] = {};
    if (HWND top = ::GetAncestor(Handle(), GA_ROOT)) ::GetWindowTextA(top, title, sizeof title);
    return fw::Format(PageText(IDS_PANEL_CAPTION, "%s Control Panel").c_str(), title);
}

void CQVP4PageEQ::TellFailure(UINT formatId, const std::string& path, const std::string& reason) {
    // The format takes the path first and the reason second; a loaded resource string must keep
    // that order.
    const std::string format = PageText(formatId, "%s\n\n%s");
    fw::ShowMessageBox(Handle(), fw::Format(format.c_str(), path.c_str(), reason.c_str()), MessageCaption(),
                       MB_OK | MB_ICONWARNING);
}

// Reading, parsing and the band check each tell their failure and return before the store is
// touched, so a failed import changes nothing. Only then does the fit run, and the fitted gains
// are saved as a new preset.
bool CQVP4PageEQ::ImportCurveFile(const std::string& path) {
    std::string bytes;
    DWORD error = 0;
    if (!ReadFileBytes(path, bytes, error)) {
        TellFailure(IDS_EQ_IMPORT_FAILED, path, fw::SystemErrorText(error));
        return false;
    }
    eqcurve::Curve curve;
    const eqcurve::ReadResult read = eqcurve::ReadCurve(bytes, curve);
    if (!read.ok()) {
        std::string reason;
        // Two read errors have their own text. Any other error names the line number and the text
        // that ReadCurve reported.
        if (read.error == eqcurve::ReadError::kTooLarge) {
            reason = PageText(IDS_EQ_TOO_LARGE, "The file is too large to hold equalizer settings.");
        } else if (read.error == eqcurve::ReadError::kNoSettings) {
            reason = PageText(IDS_EQ_NO_SETTINGS, "The file holds no equalizer settings.");
        } else {
            const std::string format = PageText(IDS_EQ_BAD_LINE, "Line %s cannot be read:\n%s");
            reason = fw::Format(format.c_str(), std::to_string(read.line).c_str(), read.lineText.c_str());
        }
        TellFailure(IDS_EQ_IMPORT_FAILED, path, reason);
        return false;
    }
    const std::vector<eqcurve::Band> bands = CurveBands();
    if (bands.empty()) {
        TellFailure(IDS_EQ_IMPORT_FAILED, path, PageText(IDS_EQ_NO_BANDS, "The frequencies of the equalizer's bands are not known."));
        return false;
    }
    // The fit sees the file's curve only through GainAt. It gives one gain per band, the error
    // figures and the clamped bands.
    lastFit_ = eqcurve::FitCurve(bands, [&curve](double f) { return curve.GainAt(f); });

    // A new preset, never one of the names there.
    const std::string name = PresetNameForFile(path, [this](const std::string& candidate) {
        // The names are compared case-insensitively against every preset the store holds before
        // the new one is saved.
        for (int i = 0; i < store_->GetEqPresetCount(); ++i)
            if (::lstrcmpiA(store_->GetEqPresetName(i).c_str(), candidate.c_str()) == 0) return true;
        return false;
    });
    // The gains go into the store before SaveEqPreset, so the preset saved under the new name
    // holds the fitted curve.
    for (std::size_t b = 0; b < bands.size(); ++b) store_->SetBandGain(static_cast<int>(b), lastFit_.gains[b]);
    store_->SaveEqPreset(name.c_str());
    // The new preset is current and unchanged, so nothing is modified or pending. Add, Save and
    // Restore are off, Delete's state is worked out again, and ShowBands moves the sliders to the
    // fitted gains.
    FillPresetBox();
    namePending_ = 0;
    modified_ = 0;
    add_.Enable(false);
    save_.Enable(false);
    restore_.Enable(false);
    EnableDelete();
    ShowBands();

    std::string message = fw::Format(PageText(IDS_EQ_IMPORTED, "The preset \"%s\" was made from this file:\n%s").c_str(),
                                      name.c_str(), path.c_str());
    message += "\n\n" + fw::Format(PageText(IDS_EQ_FIT, "Distance from the file's curve: %s dB (RMS); at the band centres %s dB.").c_str(),
                                   Decimal(lastFit_.rmsError).c_str(), Decimal(lastFit_.centreRmsError).c_str());
    if (!lastFit_.clamped.empty()) {
        std::string list;
        // Clamped bands are named by frequency in the fit's order, for example "63 Hz, 16 kHz".
        for (int b : lastFit_.clamped) list += (list.empty() ? "" : ", ") + BandName(store_->BandFrequency(b));
        message += "\n" + fw::Format(PageText(IDS_EQ_CLAMPED, "Bands held at the limit: %s.").c_str(), list.c_str());
    }
    if (!curve.notApplicable.empty()) {
        const std::string format = PageText(IDS_EQ_LINE_KIND, "line %s (%s)");
        std::string list;
        std::size_t shown = 0;
        for (const eqcurve::Skipped& skipped : curve.notApplicable) {
            // At most eight left-out filters are named; a ninth adds ", ..." and ends the list.
            if (++shown > 8) {
                list += ", ...";
                break;
            }
            list += (list.empty() ? "" : ", ") +
                    fw::Format(format.c_str(), std::to_string(skipped.line).c_str(), skipped.kind.c_str());
        }
        message += "\n" + fw::Format(PageText(IDS_EQ_NOT_APPLICABLE, "Filters left out: %s.").c_str(), list.c_str());
    }
    fw::ShowMessageBox(Handle(), message, MessageCaption(), MB_OK | MB_ICONINFORMATION);
    return true;
}

// The text is the equalizer's own response: EqualizerGainAt combines the stored gains with the
// bands' frequencies and widths, and WriteGraphicEq samples that function.
bool CQVP4PageEQ::ExportCurveFile(const std::string& path) {
    const std::vector<eqcurve::Band> bands = CurveBands();
    if (bands.empty()) {
        TellFailure(IDS_EQ_EXPORT_FAILED, path, PageText(IDS_EQ_NO_BANDS, "The frequencies of the equalizer's bands are not known."));
        return false;
    }
    std::vector<int> gains;
    for (std::size_t b = 0; b < bands.size(); ++b) gains.push_back(store_->GetBandGain(static_cast<int>(b)));
    const std::string text =
        eqcurve::WriteGraphicEq([&](double f) { return eqcurve::EqualizerGainAt(bands, gains, f); });
    // The starting code is the one reported when an empty or too-long path means no file is
    // opened.
    DWORD error = ERROR_FILENAME_EXCED_RANGE;
    bool written = false;
    if (!path.empty() && path.size() < MAX_PATH) {
        // CREATE_ALWAYS replaces an existing file; asking first is the save dialog's part.
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
        } else {
            DWORD done = 0;
            // A short write fails the export as well. A zero error code from that case becomes
            // ERROR_WRITE_FAULT at the end.
            written = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
                      done == text.size();
            if (!written) error = ::GetLastError();
            // A full write whose CloseHandle fails still counts as a failure.
            if (!::CloseHandle(file) && written) {
                written = false;
                error = ::GetLastError();
            }
            // No half-written curve stays behind.
            if (!written) ::DeleteFileA(path.c_str());
        }
    }
    // The error code is 0 only when no call set one.
    if (!written) TellFailure(IDS_EQ_EXPORT_FAILED, path, fw::SystemErrorText(error != 0 ? error : ERROR_WRITE_FAULT));
    return written;
}

// A cancelled dialog changes nothing, and ImportCurveFile tells its own outcome.
void CQVP4PageEQ::ImportWithDialog() {
    std::string path;
    if (!fw::ShowOpenFileDialog(Handle(), "txt", PageText(IDS_EQ_FILE_FILTER, "Equalizer curves (*.txt)|*.txt||"),
                                OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, path))
        return;
    ImportCurveFile(path);
}

void CQVP4PageEQ::ExportWithDialog() {
    // The suggested name is the current preset's, with each character from the set below turned
    // into '_' and ".txt" added. Without a current preset the name starts empty.
    std::string path = store_->CurrentPresetName();
    for (char& c : path)
        if (std::string("\\/:*?\"<>|").find(c) != std::string::npos) c = '_';
    if (!path.empty()) path += ".txt";
    if (!fw::ShowSaveFileDialog(Handle(), "txt", PageText(IDS_EQ_FILE_FILTER, "Equalizer curves (*.txt)|*.txt||"),
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, path))
        return;
    ExportCurveFile(path);
}

void CQVP4PageEQ::ShowFileMenu(POINT screen) {
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return;
    ::AppendMenuA(menu, MF_STRING, kImportCommand, PageText(IDS_EQ_IMPORT, "&Import...").c_str());
    ::AppendMenuA(menu, MF_STRING, kExportCommand, PageText(IDS_EQ_EXPORT, "&Export...").c_str());
    // With TPM_RETURNCMD and TPM_NONOTIFY the choice is returned and no WM_COMMAND reaches the
    // page, so it is handled here. A value of 0 means the menu was dismissed.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, 0, Handle(), nullptr));
    ::DestroyMenu(menu);
    if (chosen == kImportCommand) ImportWithDialog();
    else if (chosen == kExportCommand) ExportWithDialog();
}

// The presets are the box, any child of it (such as the forwarding edit field), the frame, and a
// mouse click on the page inside the frame. For anything else the method returns false and the
// default handling runs. A keyboard request (-1) carries no point, so the menu opens at the box's
// lower left corner.
bool CQVP4PageEQ::OnContextMenu(HWND target, LPARAM where) {
    if (!presets_.IsWindow() || !presetFrame_.IsWindow()) return false;
    const bool keyboard = where == -1;
    // Screen coordinates are signed: left of or above the primary monitor they are negative.
    POINT screen = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    bool presets = target == presets_.Handle() || ::IsChild(presets_.Handle(), target) || target == presetFrame_.Handle();
    RECT frame;
    ::GetWindowRect(presetFrame_.Handle(), &frame);
    // The frame lets the mouse through to the page: a click inside it counts.
    if (!presets && target == Handle() && !keyboard) presets = ::PtInRect(&frame, screen) != FALSE;
    if (!presets) return false;
    if (keyboard) {
        RECT box;
        ::GetWindowRect(presets_.Handle(), &box);
        screen = {box.left, box.bottom};
    }
    ShowFileMenu(screen);
    return true;
}

void CQVP4PageEQ::ImportDroppedFile(HDROP drop) {
    // The first file is imported: one preset and one message per drop.
    char path[MAX_PATH] = {};
    // Index 0xFFFFFFFF asks for the number of dropped files. The second call copies the first name
    // and returns its length without the null. DragFinish frees the drop before the import's
    // message box.
    const UINT files = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    const UINT length = files > 0 ? ::DragQueryFileA(drop, 0, path, MAX_PATH) : 0;
    ::DragFinish(drop);
    // A length of MAX_PATH or more may mean a cut name, so only shorter paths are imported.
    if (length > 0 && length < MAX_PATH) ImportCurveFile(path);
}
