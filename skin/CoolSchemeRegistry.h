#pragma once
// The user's scheme in the registry: five colours and the rendering style as
// REG_DWORD values of the control panel's key.
class CCoolScheme;
class CRegistryKey;

// HKEY_LOCAL_MACHINE, relative path of the key that keeps the scheme.
extern const char kCoolSchemeKeyPath[];

// Points key at the scheme's key.
bool SetCoolSchemeKey(CRegistryKey& key);

// Reads the values at key's base path: the colours (absent ones take the
// "Hot Metal" colours) and, when present, "RenderMode" with COOL_AUTOSHADES
// forced on. The style is applied first so that the colours derive their shades.
void LoadCoolScheme(CCoolScheme& scheme, const CRegistryKey& key);
// Writes the five colours and the style (with COOL_AUTOSHADES set). True when
// every value was written.
bool SaveCoolScheme(const CCoolScheme& scheme, CRegistryKey& key);
