#pragma once
// What the MIDI page asks of a wavetable store: the voice limits and their
// ranges, the voice allocation, and the sample set. The program's page works
// on the card driver's store; the applet's on the legacy driver's. Both keep
// the same operations, so one adapter serves either.
#include <string>

class IMidiPageStore {
public:
    virtual ~IMidiPageStore() = default;

    virtual void GetHwVoiceRange(int* minimum, int* maximum) const = 0;
    virtual int HwVoices() const = 0;
    virtual void SetHwVoices(int count) = 0;
    virtual void GetSwVoiceRange(int* minimum, int* maximum) const = 0;
    virtual int SwVoices() const = 0;
    virtual void SetSwVoices(int count) = 0;
    virtual int VoiceAllocation() const = 0;
    virtual void SetVoiceAllocation(int method) = 0;
    virtual int SampleSetResident() const = 0;
    virtual void SetSampleSetResident(int flag) = 0;
    virtual int UseDefaultSet() const = 0;
    virtual void SetUseDefaultSet(int flag) = 0;
    // The custom set's path, empty without one.
    virtual std::string CustomSetFile() const = 0;
    virtual void SetCustomSetFile(const char* path) = 0;
};

// Any wavetable store with those operations behind the page's interface.
template <class Store>
class MidiPageStore : public IMidiPageStore {
public:
    explicit MidiPageStore(Store& store) : store_(store) {}

    void GetHwVoiceRange(int* minimum, int* maximum) const override { store_.GetHwVoiceRange(minimum, maximum); }
    int HwVoices() const override { return store_.HwVoices(); }
    void SetHwVoices(int count) override { store_.SetHwVoices(count); }
    void GetSwVoiceRange(int* minimum, int* maximum) const override { store_.GetSwVoiceRange(minimum, maximum); }
    int SwVoices() const override { return store_.SwVoices(); }
    void SetSwVoices(int count) override { store_.SetSwVoices(count); }
    int VoiceAllocation() const override { return store_.VoiceAllocation(); }
    void SetVoiceAllocation(int method) override { store_.SetVoiceAllocation(method); }
    int SampleSetResident() const override { return store_.SampleSetResident(); }
    void SetSampleSetResident(int flag) override { store_.SetSampleSetResident(flag); }
    int UseDefaultSet() const override { return store_.UseDefaultSet(); }
    void SetUseDefaultSet(int flag) override { store_.SetUseDefaultSet(flag); }
    std::string CustomSetFile() const override { return std::string(store_.CustomSetFile()); }
    void SetCustomSetFile(const char* path) override { store_.SetCustomSetFile(path); }

private:
    Store& store_;
};
