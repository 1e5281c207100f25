#pragma once
// Where one part of a simulated card (its mixer, its WDM driver or its legacy
// driver) finds the card's state: in a card of this process alone, or in the
// machine's shared card. Every use is one action on the state under the
// card's lock; an action that changes what the card keeps marks the shared
// card for its next write-back (see SharedCard).
#include <windows.h>

#include <cstring>
#include <memory>
#include <utility>

#include "sim/SharedCard.h"

namespace sim {

class CardStore {
public:
    CardStore();

    // A card of this process alone, its state zeroed for the caller to
    // start. Leaving the shared card writes back what it changed.
    void UseLocal();
    // The machine's card of the edition. False (the store unchanged) when
    // the shared card cannot be mapped.
    bool UseShared(Edition edition);
    bool Shared() const { return shared_ != Edition::None; }

    // Runs action(state) under the card's lock and returns what it returns.
    template <class Action>
    decltype(auto) Read(Action&& action) const {
        SharedCard::Lock lock(Card());
        RequestNote note(*this);
        return std::forward<Action>(action)(static_cast<const SharedEditionState&>(State()));
    }
    // The same for an action that may change the state; a change is noted.
    template <class Action>
    decltype(auto) Change(Action&& action) {
        SharedCard::Lock lock(Card());
        ChangeNote note(*this);
        return std::forward<Action>(action)(State());
    }

    // The state in place: inside an action, or a card of this process that a
    // test reads or sets up.
    SharedEditionState& State() const;

private:
    // A request on the shared card: a change that another process left
    // unwritten gets this process's write-back.
    class RequestNote {
    public:
        explicit RequestNote(const CardStore& store) : store_(store) {}
        ~RequestNote() {
            if (store_.Shared()) SharedCard::Get()->NoteRequest();
        }
        RequestNote(const RequestNote&) = delete;
        RequestNote& operator=(const RequestNote&) = delete;

    private:
        const CardStore& store_;
    };
    // Compares the kept bytes of the shared state before and after an action.
    class ChangeNote {
    public:
        explicit ChangeNote(const CardStore& store);
        ~ChangeNote();
        ChangeNote(const ChangeNote&) = delete;
        ChangeNote& operator=(const ChangeNote&) = delete;

    private:
        const CardStore& store_;
        std::unique_ptr<BYTE[]> before_;
    };

    SharedCard* Card() const { return Shared() ? SharedCard::Get() : nullptr; }

    std::unique_ptr<SharedEditionState> local_;
    Edition shared_ = Edition::None;
};

}  // namespace sim
