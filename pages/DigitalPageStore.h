#pragma once
// What the Digital page asks of an S/PDIF store: the input's mode and what
// the receiver gets, the output's source and its two flags, and, for a store
// that keeps the input's level itself (the applet's legacy driver), that
// level. The program's page works on the card driver's store.
#include <windows.h>

class CSpdifStore;

// The input's level kept by the store: a volume, a balance and a mute.
class IDigitalInputLevel {
public:
    static constexpr int kMaxVolume = 99;
    static constexpr int kMaxBalance = 10;
    static constexpr int kCentre = 5;

    virtual int Volume() const = 0;  // 0 ... kMaxVolume
    virtual int Balance() const = 0;  // 0 ... kMaxBalance
    virtual int Muted() const = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void SetBalance(int balance) = 0;
    virtual void SetMute(int mute) = 0;

protected:
    ~IDigitalInputLevel() = default;
};

class IDigitalPageStore {
public:
    virtual ~IDigitalPageStore() = default;

    // 0 off, 1 automatic sensing, 2 always on.
    virtual int InputMode() const = 0;
    virtual void SetInputMode(int mode) = 0;
    // Asks the receiver; then ReceiverStatus: bit 0 a signal, bit 4 its
    // copyright bit, bit 8 its pre-emphasis, the rate in hertz from bit 12 on.
    virtual void QueryStatus() = 0;
    virtual DWORD ReceiverStatus() const = 0;

    // The output source in the store's own numbering.
    virtual int OutputSource() const = 0;
    virtual void SetOutputSource(int source) = 0;
    // The copy bit the output carries (the box shows copying forbidden).
    virtual int CopyBit() const = 0;
    virtual void SetCopyPermission(int permitted) = 0;
    virtual bool CopyBitChangeable() const = 0;
    virtual int Preemphasis() const = 0;
    virtual void SetPreemphasis(int on) = 0;
    virtual bool PreemphasisChangeable() const = 0;

    // The input's level, when the store keeps it; null when the mixer does.
    virtual IDigitalInputLevel* InputLevel() { return nullptr; }
};

// The card driver's S/PDIF store behind the page's interface.
class CCardDigitalPageStore : public IDigitalPageStore {
public:
    explicit CCardDigitalPageStore(CSpdifStore& store) : store_(store) {}

    int InputMode() const override;
    void SetInputMode(int mode) override;
    void QueryStatus() override;
    DWORD ReceiverStatus() const override;
    int OutputSource() const override;
    void SetOutputSource(int source) override;
    int CopyBit() const override;
    void SetCopyPermission(int permitted) override;
    // With the mix as output the box is the copy permission the program
    // sends; with any other, the received stream's flag, which it cannot change.
    bool CopyBitChangeable() const override;
    int Preemphasis() const override;
    void SetPreemphasis(int on) override;
    bool PreemphasisChangeable() const override { return true; }

private:
    CSpdifStore& store_;
};
