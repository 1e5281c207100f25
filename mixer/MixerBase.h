#pragma once
// The model of one mixer device: its lines, their controls with a value buffer
// each, lookups by line id and control id, typed access to the values, and the
// listeners registered per control. Talking to a real device is left to
// CMixerDevice.
//
// The virtual operations keep a fixed order (derived mixer classes and the
// preset code rely on the slots): 0 destructor, 1 Open, 2-3 preset section,
// 4-10 navigation, 11-13 lookups, 14-16 device access, 17-34 value families,
// 35 HideLine, 36-37 listener registration.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "mixer/IdHashMap.h"
#include "mixer/ListenerList.h"
#include "mixer/MixerLink.h"
#include "mixer/MixerRecords.h"

class CMixerBase {
public:
    using ListenerMap = IdHashMap<std::unique_ptr<ListenerList>>;

    CMixerBase();
    virtual ~CMixerBase();
    CMixerBase(const CMixerBase&) = delete;
    CMixerBase& operator=(const CMixerBase&) = delete;

    // A null name, manufacturer id 0 and product id 0 each match any device.
    virtual bool Open(const char* name, WORD manufacturerId, WORD productId) = 0;
    // The mixer section of a preset file. Saving is false when a write fails
    // (a full disk, a stream not open for writing).
    virtual bool LoadSettings(FILE* file);
    virtual bool SaveSettings(FILE* file);

    virtual int GetDestinationCount() = 0;
    virtual const char* GetDestinationName(int destination) = 0;
    virtual int GetSourceCount(int destination) = 0;
    // source -1 is the destination itself.
    virtual bool GetLine(int destination, int source, MixerLineRecord*& out) = 0;
    virtual bool GetDestination(int destination, MixerLineRecord*& out) = 0;
    virtual bool GetDestinationControl(int destination, int control, MixerControlRecord*& out) = 0;
    virtual bool GetControl(int destination, int source, int control, MixerControlRecord*& out) = 0;

    virtual bool LookupLine(DWORD lineId, MixerLineRecord*& out);
    virtual bool LookupControl(DWORD controlId, MixerControlRecord*& out);
    // Found controls give true; only controls with item names hand out their
    // list details.
    virtual bool LookupListText(DWORD controlId, MIXERCONTROLDETAILS*& out);

    virtual bool SetControlDetails(MixerControlRecord& record) = 0;
    virtual bool GetControlDetails(MixerControlRecord& record) = 0;
    virtual bool GetListText(MixerControlRecord& record) = 0;

    // Three families that do the same on the 32-bit buffer; callers pick the one
    // that matches the control. The array forms copy at most byteSize bytes
    // and at most the control's value count. The pair forms on a control with
    // one value use only the left value and read the one value as both.
    virtual bool SetValues(DWORD controlId, const MIXERCONTROLDETAILS_UNSIGNED* values, DWORD byteSize);
    virtual bool SetValue(DWORD controlId, DWORD left, DWORD right);
    virtual bool SetValue(DWORD controlId, DWORD value);
    virtual bool SetValues(DWORD controlId, const MIXERCONTROLDETAILS_BOOLEAN* values, DWORD byteSize);
    virtual bool SetValue(DWORD controlId, bool left, bool right);
    virtual bool SetValue(DWORD controlId, bool value);
    virtual bool SetValues(DWORD controlId, const MIXERCONTROLDETAILS_SIGNED* values, DWORD byteSize);
    virtual bool SetValue(DWORD controlId, LONG left, LONG right);
    virtual bool SetValue(DWORD controlId, LONG value);
    virtual bool GetValues(DWORD controlId, MIXERCONTROLDETAILS_BOOLEAN* values, DWORD byteSize);
    virtual bool GetValue(DWORD controlId, bool& left, bool& right);
    virtual bool GetValue(DWORD controlId, bool& value);
    virtual bool GetValues(DWORD controlId, MIXERCONTROLDETAILS_UNSIGNED* values, DWORD byteSize);
    virtual bool GetValue(DWORD controlId, DWORD& left, DWORD& right);
    virtual bool GetValue(DWORD controlId, DWORD& value);
    virtual bool GetValues(DWORD controlId, MIXERCONTROLDETAILS_SIGNED* values, DWORD byteSize);
    virtual bool GetValue(DWORD controlId, LONG& left, LONG& right);
    virtual bool GetValue(DWORD controlId, LONG& value);

    virtual bool HideLine(DWORD lineId);
    // Meter controls get their own list: they are polled, not notified. An
    // unknown control or a null link is refused.
    virtual bool AddListener(DWORD controlId, CMixerLink* link);
    virtual bool RemoveListener(DWORD controlId, CMixerLink* link);

    // Tells every change listener of the control; false when it has none.
    bool Notify(DWORD controlId, bool descriptionChanged);
    // Tells every meter listener, in map order, that a new reading is due.
    bool PollMeters();

    const MIXERCAPSA& Capabilities() const { return caps_; }
    const IdHashMap<MixerLineRecord*>& LineMap() const { return lineMap_; }
    const IdHashMap<MixerControlRecord*>& ControlMap() const { return controlMap_; }
    const ListenerMap& ChangeListeners() const { return changeListeners_; }
    const ListenerMap& MeterListeners() const { return meterListeners_; }

protected:
    // Drops the records and the two lookup maps (listeners stay registered).
    void FreeDestinations();

    MIXERCAPSA caps_{};
    std::vector<MixerLineRecord> destinations_;
    IdHashMap<MixerLineRecord*> lineMap_;
    IdHashMap<MixerControlRecord*> controlMap_;
    ListenerMap changeListeners_;
    ListenerMap meterListeners_;

private:
    // The next node of each walk in progress (nested walks included), moved on
    // when RemoveListener takes that node away.
    struct Walk;
    void WalkList(ListenerList& list, DWORD controlId, bool descriptionChanged);

    // Copy helpers shared by the three families; the buffer is never read or
    // written beyond the control's value count.
    bool WriteAll(DWORD controlId, const void* values, DWORD byteSize);
    bool WritePair(DWORD controlId, LONG left, LONG right);
    bool WriteOne(DWORD controlId, LONG value);
    bool ReadAll(DWORD controlId, void* values, DWORD byteSize);
    bool ReadPair(DWORD controlId, LONG& left, LONG& right);
    bool ReadOne(DWORD controlId, LONG& value);
    MixerControlRecord* ReadableControl(DWORD controlId);

    std::vector<Walk*> walks_;
};
