#pragma once
// The program's autostart values under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion\Run": "QUINTOR" (5.1 edition)
// and "Brava" (Brava edition). Start-up tests and deletes them; the Misc page
// writes and deletes the running edition's. Nothing else knows the Run key.
#include <string>

// One value of the Run key: its name and the command line Windows runs.
struct AutostartEntry {
    std::string name;
    std::string command;
};

// The Windows system directory, without a trailing backslash (empty when
// the system does not say).
std::string SystemDirectory();

// The program's entry for the edition: "<system directory>\<name>.exe
// /minimize", the executable being installed there under the value's name.
AutostartEntry ProgramAutostartEntry(bool sixChannel, const std::string& systemDirectory);
AutostartEntry ProgramAutostartEntry(bool sixChannel);

// Whether a value of that name exists (read into a 512-byte buffer).
bool RunValueExists(const std::string& name);
// True when the value now holds the command.
bool WriteRunValue(const AutostartEntry& entry);
// True when the value is gone (also when it was not there).
bool DeleteRunValue(const std::string& name);

// Whether the running edition's value exists.
bool AutostartValueExists(bool sixChannel);
// Deletes both editions' values: a card that is gone must not start the
// program at every log-on.
void DeleteAutostartValues();
