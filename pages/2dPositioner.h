#pragma once
// The field on which the user places sound sources around the listener by
// dragging small images: a target-like field in the skin's colours (with an
// optional picture blended over it), one image per source at a logical
// position, one of them selected. It tells its parent what the user picks and
// where a drag goes; it knows nothing of drivers or presets.
//
// The window is of the class "2dPositioner", registered by the first object;
// dialog templates create it as a custom control and the owner attaches it.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolWindow.h"

// To the parent. SELECT is sent (wParam the new selected index); DROP and MOVE
// are posted with wParam the selected index and lParam the logical x in the
// high word and the logical y in the low word.
constexpr UINT WM_POSITIONER_SELECT = 0x600;
constexpr UINT WM_POSITIONER_DROP = 0x601;
constexpr UINT WM_POSITIONER_MOVE = 0x602;

class C2dPositioner : public CCoolWindow<fw::Window> {
public:
    static constexpr const char* kClassName = "2dPositioner";
    // The source menu's first command; command - kFirstSourceCommand is the image.
    static constexpr UINT kFirstSourceCommand = 32775;
    static constexpr UINT kSourceMenu = 154;

    C2dPositioner();
    ~C2dPositioner() override;

    // One image per `width` pixels of the bitmap resource; every image at the
    // default position and visible. Nonzero on success; on failure no images.
    BOOL LoadImages(UINT bitmapId, int width, int grow, COLORREF mask);
    // The image list's background colour: the previous one, or -1 without images.
    COLORREF SetImageBkColor(COLORREF colour);
    int GetImageCount() const;
    // Selects and repaints; sends nothing. Returns the previous index.
    int SetSelected(int index);
    int GetSelected() const { return selected_; }
    void SetRange(int xMin, int xMax, int yMin, int yMax);
    // Stores a logical position (no repaint); returns the index.
    int SetPosition(int index, int x, int y);
    BOOL GetPosition(int index, int* x, int* y) const;
    void SetVisible(int index, BOOL visible);
    BOOL IsImageVisible(int index) const;
    // A picture file drawn over the field at the scheme's opacity; on failure
    // there is none. Nonzero on success.
    BOOL LoadBackground(const char* path);
    bool HasBackground() const { return background_ != nullptr; }

    // The mapping between logical and client coordinates for the current
    // client size.
    POINT LogicalToClient(int x, int y) const;
    POINT ClientToLogical(int x, int y) const;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void Render(CCoolDC& dc, const RECT& client) override;
    void DropCache() override;
    void OnFreshTarget() override { wholeFrame_ = true; }
    int CachedBitsPerPixel() override;

private:
    static void RegisterClassOnce();
    void BuildField(CCoolDC& reference, const RECT& client);
    // The image under a client point: the selected one first; -1 for none.
    int HitTest(POINT point) const;
    // A point clamped into the client rectangle, edges included.
    POINT Clamp(POINT point) const;
    // Stores the clamped point as the selected image's position; its logical form.
    POINT MoveSelectedTo(POINT client);
    void NotifyParent(UINT msg, POINT logical) const;
    void Select(int index);
    void ShowSourceMenu(POINT screen);
    SIZE ImageSize() const;
    // The client rectangle the drag image covers with its hot spot at `at`.
    RECT DragRect(POINT at) const;
    // The field with every image as it stands (the dragged one at its origin).
    void DrawScene(CCoolDC& dc, const RECT& area);
    void DrawDragImage(CCoolDC& dc, const RECT& area) const;
    void BeginDragScene();
    // Repaints the places the drag image left and reached, at once.
    void ShowDragImageMove(const RECT& left, const RECT& reached);

    std::unique_ptr<CCoolBitmap> background_;
    HIMAGELIST images_ = nullptr;
    std::vector<POINT> positions_;
    std::vector<int> visible_;
    int selected_ = 0;
    POINT defaultPosition_{0, 0};
    int xMin_ = -255;
    int xMax_ = 255;
    int yMin_ = -255;
    int yMax_ = 255;
    CCoolBitmap field_;  // the cached field, client size
    CCoolBitmap scene_;  // during a drag: the field with the images under the drag image
    // While dragging, the selected image stays at its place in the field
    // (dragOrigin_, logical) and its drag image follows the mouse (dragAt_,
    // client, the image's centre). A move repaints just the two places the
    // drag image left and reached.
    bool dragging_ = false;
    POINT dragOrigin_{0, 0};
    POINT dragAt_{0, 0};
    // The part of the back buffer the current paint renders: the window's
    // update rectangle, or everything (wholeFrame_) when the buffer is new,
    // the field was rebuilt or the paint is not one of the window's own.
    RECT paintArea_{0, 0, 0, 0};
    bool wholeFrame_ = true;
};
