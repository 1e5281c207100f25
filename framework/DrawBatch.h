#pragma once
// Drawing into many child windows outside their paint messages, through one
// DC of an ancestor. Wine keeps a few dozen cached window DCs; when more
// windows than that draw in turn (a page of meters on every poll), each GetDC
// recomputes the window's visible region, a server round trip, and on X11
// each new DC and each ReleaseDC is a trip to the display. While a batch is
// open on a thread, a ChildDC borrows the DC of the child's nearest ancestor
// that is a top-level window or clips its siblings, taken once per batch,
// moved to the child and clipped to what of it the windows between show; the
// batch releases the DC when it closes, or leaves it to a DrawBatchKeeper.
#include <windows.h>

#include <vector>

namespace fw {

class DrawBatchKeeper;

class DrawBatch {
public:
    // With a keeper, the batch starts with the DCs the keeper holds and
    // hands its DCs back to it instead of releasing them.
    explicit DrawBatch(DrawBatchKeeper* keeper = nullptr);
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

private:
    friend class ChildDC;
    friend class DrawBatchKeeper;
    // The batch open on this thread, the outermost of nested ones; null when none.
    static DrawBatch* Current();
    // The lender's DC for this batch, taken on first use; null when it cannot be had.
    HDC LenderDC(HWND lender);

    struct Taken {
        HWND window;
        HDC dc;
    };
    std::vector<Taken> taken_;
    bool outermost_;
    DrawBatchKeeper* keeper_;
};

// The DCs of one poller's batches, kept from one poll to the next: a poll 20
// times a second then takes no DC from the window system and gives none
// back (on X11 each is a trip to the display). A window keeps a DC it lent
// up to date itself when it moves or is covered. A kept DC goes back when
// its window is hidden or gone at the next batch, and all of them at
// Release (the poll stopped) or with the keeper.
class DrawBatchKeeper {
public:
    DrawBatchKeeper() = default;
    ~DrawBatchKeeper();
    DrawBatchKeeper(const DrawBatchKeeper&) = delete;
    DrawBatchKeeper& operator=(const DrawBatchKeeper&) = delete;

    void Release();
    bool Empty() const { return kept_.empty(); }

private:
    friend class DrawBatch;
    std::vector<DrawBatch::Taken> kept_;
};

// A DC for drawing into a window's client area: borrowed from the thread's
// batch when one is open and the window draws the same through its ancestor
// (a child that does not clip its siblings, left-to-right layouts), the
// window's own GetDC otherwise.
class ChildDC {
public:
    explicit ChildDC(HWND window);
    ~ChildDC();
    ChildDC(const ChildDC&) = delete;
    ChildDC& operator=(const ChildDC&) = delete;

    HDC Get() const { return dc_; }
    // Drawn through an ancestor's DC of an open batch.
    bool Borrowed() const { return borrowed_; }

private:
    bool Borrow(DrawBatch& batch);

    HWND window_;
    HDC dc_ = nullptr;
    bool borrowed_ = false;
    POINT savedOrigin_{};
};

}  // namespace fw
