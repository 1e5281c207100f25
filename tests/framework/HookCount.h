#pragma once
// Counts the WH_CBT hooks this program sets and removes, by routing the test
// program's own imports of SetWindowsHookExA and UnhookWindowsHookEx (which
// the statically linked library calls through) via counters while the object
// lives.
namespace fwtest {

class CbtHookCount {
public:
    CbtHookCount();
    ~CbtHookCount();
    CbtHookCount(const CbtHookCount&) = delete;
    CbtHookCount& operator=(const CbtHookCount&) = delete;

    // False when the imports could not be found (the counts then stay 0).
    bool Watching() const { return watching_; }
    // Hooks set and not yet removed, and hooks set in all.
    int Live() const;
    int Installed() const;

private:
    bool watching_ = false;
};

}  // namespace fwtest
