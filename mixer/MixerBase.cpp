/*
 * Keeps the device model's lookups and listeners, and turns every typed value call into a copy
 * between the caller's data and a control's value buffer. Each copy is followed by a device write,
 * or preceded by a device read, through the derived class's SetControlDetails and
 * GetControlDetails. Registration puts a link in the change or meter map by control type.
 * Notifications walk a list while RemoveListener may cut nodes out of it, and the walks_ registry
 * keeps the two in step so a walk never steps onto a freed node.
 */
#include "mixer/MixerBase.h"

#include "mixer/MixerPresetSection.h"

#include <algorithm>
#include <cstring>

// Only the node to visit next is kept, because the node being called may already be gone when its
// call returns.
struct CMixerBase::Walk {
    ListenerList::Node* next;
};

CMixerBase::CMixerBase() = default;

CMixerBase::~CMixerBase() {
    // The lists are ours, the links in them are not: they stay alive.
    changeListeners_.Clear();
    meterListeners_.Clear();
    FreeDestinations();
}

void CMixerBase::FreeDestinations() {
    // The maps are emptied before the records they point into are destroyed, so no map is left
    // holding a pointer to a freed record.
    lineMap_.Clear();
    controlMap_.Clear();
    destinations_.clear();
}

bool CMixerBase::LoadSettings(FILE* file) {
    if (file == nullptr) return false;
    CPresetReader reader(file);
    return ReadMixerSection(*this, reader, false);
}

bool CMixerBase::SaveSettings(FILE* file) {
    if (file == nullptr) return false;
    // The && skips PresetWriteComplete when the section write has already failed.
    return WriteMixerSection(*this, file, true) && PresetWriteComplete(file);
}

bool CMixerBase::LookupLine(DWORD lineId, MixerLineRecord*& out) {
    MixerLineRecord** found = lineMap_.Find(lineId);
    if (found == nullptr) return false;
    out = *found;
    return true;
}

bool CMixerBase::LookupControl(DWORD controlId, MixerControlRecord*& out) {
    MixerControlRecord** found = controlMap_.Find(controlId);
    if (found == nullptr) return false;
    out = *found;
    return true;
}

bool CMixerBase::LookupListText(DWORD controlId, MIXERCONTROLDETAILS*& out) {
    MixerControlRecord* record = nullptr;
    if (!LookupControl(controlId, record)) return false;
    // For a control without item names the call still succeeds, but out is left as the caller
    // passed it.
    if (record->kind & kValueListText) out = &record->listDetails;
    return true;
}

// --- value access ---------------------------------------------------------

bool CMixerBase::WriteAll(DWORD controlId, const void* values, DWORD byteSize) {
    MixerControlRecord* record = nullptr;
    if (!LookupControl(controlId, record) || !record->HasValues() || values == nullptr) return false;
    // The caller's array may be shorter than the control: take what it holds.
    const DWORD count = std::min<DWORD>(record->valueCount, byteSize / sizeof(LONG));
    std::memcpy(record->values.data(), values, count * sizeof(LONG));
    return SetControlDetails(*record);
}

bool CMixerBase::WritePair(DWORD controlId, LONG left, LONG right) {
    MixerControlRecord* record = nullptr;
    if (!LookupControl(controlId, record) || !record->HasValues()) return false;
    record->values[0] = left;
    if (record->valueCount > 1) record->values[1] = right;
    return SetControlDetails(*record);
}

bool CMixerBase::WriteOne(DWORD controlId, LONG value) {
    MixerControlRecord* record = nullptr;
    if (!LookupControl(controlId, record) || !record->HasValues()) return false;
    record->values[0] = value;
    return SetControlDetails(*record);
}

MixerControlRecord* CMixerBase::ReadableControl(DWORD controlId) {
    MixerControlRecord* record = nullptr;
    if (!LookupControl(controlId, record) || !record->HasValues()) return nullptr;
    // Every read first refreshes the buffer from the device. A failed device read, which in
    // CMixerDevice includes a closed device, therefore fails the read instead of returning old
    // values.
    return GetControlDetails(*record) ? record : nullptr;
}

bool CMixerBase::ReadAll(DWORD controlId, void* values, DWORD byteSize) {
    if (values == nullptr) return false;
    MixerControlRecord* record = ReadableControl(controlId);
    if (record == nullptr) return false;
    const DWORD count = std::min<DWORD>(record->valueCount, byteSize / sizeof(LONG));
    std::memcpy(values, record->values.data(), count * sizeof(LONG));
    return true;
}

bool CMixerBase::ReadPair(DWORD controlId, LONG& left, LONG& right) {
    MixerControlRecord* record = ReadableControl(controlId);
    if (record == nullptr) return false;
    left = record->values[0];
    right = record->valueCount > 1 ? record->values[1] : record->values[0];
    return true;
}

bool CMixerBase::ReadOne(DWORD controlId, LONG& value) {
    MixerControlRecord* record = ReadableControl(controlId);
    if (record == nullptr) return false;
    value = record->values[0];
    return true;
}

bool CMixerBase::SetValues(DWORD id, const MIXERCONTROLDETAILS_UNSIGNED* values, DWORD size) {
    return WriteAll(id, values, size);
}
bool CMixerBase::SetValue(DWORD id, DWORD left, DWORD right) {
    return WritePair(id, static_cast<LONG>(left), static_cast<LONG>(right));
}
bool CMixerBase::SetValue(DWORD id, DWORD value) { return WriteOne(id, static_cast<LONG>(value)); }

bool CMixerBase::SetValues(DWORD id, const MIXERCONTROLDETAILS_BOOLEAN* values, DWORD size) {
    return WriteAll(id, values, size);
}
// A bool widens to 1 or 0 in the buffer.
bool CMixerBase::SetValue(DWORD id, bool left, bool right) { return WritePair(id, left, right); }
bool CMixerBase::SetValue(DWORD id, bool value) { return WriteOne(id, value); }

bool CMixerBase::SetValues(DWORD id, const MIXERCONTROLDETAILS_SIGNED* values, DWORD size) {
    return WriteAll(id, values, size);
}
bool CMixerBase::SetValue(DWORD id, LONG left, LONG right) { return WritePair(id, left, right); }
bool CMixerBase::SetValue(DWORD id, LONG value) { return WriteOne(id, value); }

bool CMixerBase::GetValues(DWORD id, MIXERCONTROLDETAILS_BOOLEAN* values, DWORD size) {
    return ReadAll(id, values, size);
}
bool CMixerBase::GetValue(DWORD id, bool& left, bool& right) {
    LONG l = 0, r = 0;
    if (!ReadPair(id, l, r)) return false;
    // Any non-zero value reads as true, not just 1.
    left = l != 0;
    right = r != 0;
    return true;
}
bool CMixerBase::GetValue(DWORD id, bool& value) {
    LONG v = 0;
    if (!ReadOne(id, v)) return false;
    value = v != 0;
    return true;
}

bool CMixerBase::GetValues(DWORD id, MIXERCONTROLDETAILS_UNSIGNED* values, DWORD size) {
    return ReadAll(id, values, size);
}
bool CMixerBase::GetValue(DWORD id, DWORD& left, DWORD& right) {
    LONG l = 0, r = 0;
    if (!ReadPair(id, l, r)) return false;
    // The conversion keeps the bits, so a buffer value of -1 reads as 0xFFFFFFFF.
    left = static_cast<DWORD>(l);
    right = static_cast<DWORD>(r);
    return true;
}
bool CMixerBase::GetValue(DWORD id, DWORD& value) {
    LONG v = 0;
    if (!ReadOne(id, v)) return false;
    value = static_cast<DWORD>(v);
    return true;
}

bool CMixerBase::GetValues(DWORD id, MIXERCONTROLDETAILS_SIGNED* values, DWORD size) {
    return ReadAll(id, values, size);
}
bool CMixerBase::GetValue(DWORD id, LONG& left, LONG& right) { return ReadPair(id, left, right); }
bool CMixerBase::GetValue(DWORD id, LONG& value) { return ReadOne(id, value); }

// --- lines and listeners --------------------------------------------------

bool CMixerBase::HideLine(DWORD lineId) {
    MixerLineRecord* record = nullptr;
    if (!LookupLine(lineId, record)) return false;
    // The record stays in destinations_ and its controls stay in controlMap_. Only lookup by id
    // stops finding the line, so a second HideLine on the same id returns false.
    record->line.dwUser |= LINE_HIDDEN;
    lineMap_.Remove(lineId);  // the record itself stays with its destination
    return true;
}

bool CMixerBase::AddListener(DWORD controlId, CMixerLink* link) {
    MixerControlRecord* record = nullptr;
    // A null link would be called on the next change.
    if (link == nullptr || !LookupControl(controlId, record)) return false;
    // The control's type decides the map at registration, and with it whether the link is reached
    // by Notify or by PollMeters.
    ListenerMap& map = IsMeterType(record->control.dwControlType) ? meterListeners_ : changeListeners_;
    std::unique_ptr<ListenerList>* list = map.Find(controlId);
    // A control's list is created on its first listener. Nothing checks for duplicates, so a link
    // added twice is called twice per change.
    if (list == nullptr) list = &map.Set(controlId, std::make_unique<ListenerList>());
    (*list)->Append(link);
    return true;
}

bool CMixerBase::RemoveListener(DWORD controlId, CMixerLink* link) {
    // The meter map is searched only when the change map holds no list for the id.
    ListenerMap* map = &changeListeners_;
    std::unique_ptr<ListenerList>* list = map->Find(controlId);
    if (list == nullptr) {
        map = &meterListeners_;
        list = map->Find(controlId);
    }
    if (list == nullptr) return false;
    // Only the first node holding the link goes, so a link added twice needs two removals.
    ListenerList::Node* node = (*list)->Find(link);
    if (node == nullptr) return false;
    // Walks must move on before Erase frees the node. Example: a walk over A, B, C is calling A,
    // so its next is B; if A removes B, next becomes C and B is skipped.
    for (Walk* walk : walks_) {
        if (walk->next == node) walk->next = node->next;
    }
    (*list)->Erase(node);
    // Dropping the empty list destroys it, and any walk over it is unaffected. The removed node
    // was the list's only node, so that walk's next is already null and the walk ends without
    // touching the list again.
    if ((*list)->Empty()) map->Remove(controlId);
    return true;
}

void CMixerBase::WalkList(ListenerList& list, DWORD controlId, bool descriptionChanged) {
    // The next node is taken before each call; a link that removes itself (or
    // another link) moves the walk on through RemoveListener.
    Walk walk{list.First()};
    // The record lives on this frame: it leaves the list however the walk
    // ends, also when a link throws (the window procedure catches it).
    struct Registration {
        std::vector<Walk*>& walks;
        Walk* walk;
        ~Registration() { walks.erase(std::find(walks.begin(), walks.end(), walk)); }
    };
    // Registered before the first call, so that a removal made by any link, even inside a nested
    // walk, moves this walk on too.
    walks_.push_back(&walk);
    const Registration registration{walks_, &walk};
    while (walk.next != nullptr) {
        ListenerList::Node* node = walk.next;
        walk.next = node->next;
        node->link->OnMixerChange(controlId, descriptionChanged);
    }
}

bool CMixerBase::Notify(DWORD controlId, bool descriptionChanged) {
    std::unique_ptr<ListenerList>* list = changeListeners_.Find(controlId);
    if (list == nullptr) return false;
    WalkList(**list, controlId, descriptionChanged);
    return true;
}

bool CMixerBase::PollMeters() {
    // The ids first: a meter whose last link goes away during the poll takes
    // its map entry with it.
    std::vector<DWORD> ids;
    ids.reserve(meterListeners_.Size());
    for (const auto& entry : meterListeners_) ids.push_back(entry.first);
    for (DWORD id : ids) {
        // Each id is looked up afresh, so a meter whose list vanished earlier in this poll is
        // skipped rather than walked.
        if (std::unique_ptr<ListenerList>* list = meterListeners_.Find(id)) WalkList(**list, id, false);
    }
    return true;
}
