#pragma once
// The legacy driver's S/PDIF store behind the Digital page's interface. Its
// output sources are numbered as the applet's radios: 0 software DVD, 1 the
// direct input, 2 the mix. It keeps the input's level itself.
#include "pages/DigitalPageStore.h"
#include "pages/PageDigital.h"

class CLegacySpdifStore;

namespace applet {

class CLegacyDigitalPageStore : public IDigitalPageStore, public IDigitalInputLevel {
public:
    static constexpr int kDvd = 0;
    static constexpr int kDirect = 1;
    static constexpr int kMix = 2;

    explicit CLegacyDigitalPageStore(CLegacySpdifStore& store) : store_(store) {}

    // The applet's page on the program's template.
    static CQVP4PageDigital::Behaviour Behaviour();

    int InputMode() const override;
    void SetInputMode(int mode) override;
    void QueryStatus() override;
    DWORD ReceiverStatus() const override;
    int OutputSource() const override;
    void SetOutputSource(int source) override;
    int CopyBit() const override;
    void SetCopyPermission(int permitted) override;
    // The copy bit is the applet's to set only for the mix; a source that
    // passes the input through carries the received stream's bits.
    bool CopyBitChangeable() const override;
    int Preemphasis() const override;
    void SetPreemphasis(int on) override;
    bool PreemphasisChangeable() const override;
    IDigitalInputLevel* InputLevel() override { return this; }

    int Volume() const override;
    int Balance() const override;
    int Muted() const override;
    void SetVolume(int volume) override;
    void SetBalance(int balance) override;
    void SetMute(int mute) override;

private:
    CLegacySpdifStore& store_;
};

}  // namespace applet
