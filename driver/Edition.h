#pragma once
// The two editions of the card share the program; the driver's six-speaker
// capability tells which one runs.

inline const char* ProductName(bool sixChannel) { return sixChannel ? "Quintor 5.1+" : "Vox Brava 1024"; }
// The program's value under "Software\Microsoft\Windows\CurrentVersion\Run".
inline const char* AutostartValueName(bool sixChannel) { return sixChannel ? "QUINTOR" : "Brava"; }
