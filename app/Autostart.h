#pragma once
// The program's autostart values under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion\Run": "QUINTOR" (5.1 edition)
// and "Brava" (Brava edition).

// Whether the running edition's value exists (read into a 512-byte buffer).
bool AutostartValueExists(bool sixChannel);
// Deletes both editions' values: a card that is gone must not start the
// program at every log-on.
void DeleteAutostartValues();
