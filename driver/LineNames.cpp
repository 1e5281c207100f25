#include "driver/LineNames.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/ResourceChain.h"
#include "mixer/MixerBase.h"
#include "resources/resource.h"

namespace {

const std::vector<LineNameRow> kSixChannelTable = {
    {IDS_LINE_MASTER, 0, -1}, {IDS_LINE_FRONT, 0, 1}, {IDS_LINE_REAR, 0, 2},  {IDS_LINE_WAVE, 0, 0},
    {IDS_LINE_SYNTH, 0, 10},  {IDS_LINE_AUX, 0, 9},   {IDS_LINE_CD, 0, 6},    {IDS_LINE_LINE, 0, 8},
    {IDS_LINE_MIC, 0, 7},     {IDS_LINE_PHONES, 0, 5}, {IDS_LINE_MIX, 1, 0},
};

const std::vector<LineNameRow> kBravaTable = {
    {IDS_LINE_MASTER, 0, -1}, {IDS_LINE_FRONT, 0, 1}, {IDS_LINE_REAR, 0, 2}, {IDS_LINE_WAVE, 0, 0},
    {IDS_LINE_CD, 0, 3},      {IDS_LINE_LINE, 0, 5},  {IDS_LINE_AUX, 0, 6},  {IDS_LINE_SYNTH, 0, 7},
    {IDS_LINE_MIC, 0, 4},     {IDS_LINE_MIX, 1, 0},
};

// The tables name sources by fixed index; a device with fewer lines must not
// have a record written that it does not own.
bool DeviceHasLine(CMixerBase& mixer, const LineNameRow& row) {
    if (row.destination < 0 || row.destination >= mixer.GetDestinationCount()) return false;
    return row.source < mixer.GetSourceCount(row.destination);
}

}  // namespace

const std::vector<LineNameRow>& LineNameTable(bool sixChannel) {
    return sixChannel ? kSixChannelTable : kBravaTable;
}

void ApplyLineNames(CMixerBase& mixer, bool sixChannel, HINSTANCE module) {
    for (const LineNameRow& row : LineNameTable(sixChannel)) {
        // Looked up like every text of the program (a user of Austria reads
        // the German names), cut to the record's field.
        const std::string name = fw::ResourceChain(module).Text(row.stringId);
        if (name.empty()) continue;
        char text[MIXER_SHORT_NAME_CHARS] = {};
        std::memcpy(text, name.data(), std::min(name.size(), sizeof text - 1));
        if (!DeviceHasLine(mixer, row)) continue;
        MixerLineRecord* line = nullptr;
        if (!mixer.GetLine(row.destination, row.source, line) || line == nullptr) continue;
        std::memcpy(line->line.szShortName, text, sizeof text);
    }
}
