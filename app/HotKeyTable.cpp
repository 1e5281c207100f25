/*
 * Holds the fixed hot key rows and the per-edition slot lists that HotKeyActions indexes with an
 * action's argument. The rows are kept in registration order, which differs from id order in
 * places, so a lookup by id searches the whole table.
 */
#include "app/HotKeyTable.h"

namespace {

constexpr UINT kCtrl = MOD_CONTROL;
constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;
constexpr UINT kCtrlAlt = MOD_CONTROL | MOD_ALT;

// Ids 7 and 8 and the block from 9 to 14 are listed out of id order. FindHotKeyRow is a linear
// search, so the order does not affect it.
const HotKeyRow kRows[kHotKeyCount] = {
    {0, kCtrl, VK_SPACE},   {1, kCtrlShift, VK_SPACE}, {2, kCtrlAlt, VK_SPACE}, {3, kCtrl, 'F'},
    {4, kCtrlShift, 'F'},   {5, kCtrlAlt, 'F'},        {6, kCtrl, 'R'},         {8, kCtrlAlt, 'R'},
    {7, kCtrlShift, 'R'},   {14, kCtrlAlt, 'V'},       {12, kCtrl, 'V'},        {13, kCtrlShift, 'V'},
    {11, kCtrlAlt, 'L'},    {9, kCtrl, 'L'},           {10, kCtrlShift, 'L'},   {15, kCtrlAlt, 'W'},
    {16, kCtrlAlt, 'S'},    {17, kCtrlAlt, 'A'},       {18, kCtrlAlt, 'I'},     {19, kCtrlAlt, 'C'},
    {20, kCtrlAlt, 'M'},    {21, kCtrlAlt, 'D'},       {22, kCtrlAlt, 'G'},     {23, kCtrlShift, 'I'},
    {24, kCtrlShift, 'C'},  {25, kCtrlShift, 'A'},     {26, kCtrlShift, 'M'},   {27, kCtrlShift, 'X'},
    {28, kCtrlAlt, 'E'},    {29, kCtrlAlt, '0'},       {30, kCtrlAlt, '2'},     {31, kCtrlAlt, '4'},
    {32, kCtrlAlt, '6'},    {33, kCtrl, 'O'},          {34, kCtrl, 'S'},
};

// Entry n is slot n as {source, mute control, volume control}, and slot 0 is the destination
// itself (-1). One line uses controls 3 and 2 instead of 1 and 0.
const std::vector<HotKeySlot> kSixChannelSlots = {
    {-1, 1, 0}, {1, 1, 0}, {2, 1, 0},  {3, 1, 0}, {4, 1, 0}, {5, 1, 0},  {0, 1, 0},
    {10, 1, 0}, {9, 1, 0}, {6, 1, 0},  {8, 1, 0}, {7, 3, 2}, {11, 1, 0},
};

const std::vector<HotKeySlot> kBravaSlots = {
    {-1, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 1, 0}, {3, 1, 0},
    {5, 1, 0},  {6, 1, 0}, {7, 1, 0}, {4, 3, 2}, {8, 1, 0},
};

}  // namespace

const HotKeyRow* HotKeyTable() { return kRows; }

const HotKeyRow* FindHotKeyRow(int id) {
    for (const HotKeyRow& row : kRows)
        if (row.id == id) return &row;
    return nullptr;
}

const std::vector<HotKeySlot>& HotKeySlots(bool sixChannel) { return sixChannel ? kSixChannelSlots : kBravaSlots; }
