/*
 * Keeps a card's state either in a SharedEditionState owned by this store or in the edition's
 * state inside the machine's shared card, and State() picks between them by whether an edition is
 * set. ChangeNote snapshots the kept bytes before an action and, when it ends, reports either a
 * change or a plain request to the shared card.
 */
#include "sim/CardStore.h"

namespace sim {

CardStore::CardStore() : local_(std::make_unique<SharedEditionState>()) {}

void CardStore::UseLocal() {
    if (SharedCard* card = Card()) card->WriteBack();
    shared_ = Edition::None;
    *local_ = SharedEditionState{};
}

bool CardStore::UseShared(Edition edition) {
    SharedCard* card = SharedCard::Get();
    if (card == nullptr || edition == Edition::None) return false;
    SharedCard::Lock lock(card);
    if (card->EditionState(edition) == nullptr) return false;
    shared_ = edition;
    return true;
}

SharedEditionState& CardStore::State() const {
    return Shared() ? *SharedCard::Get()->EditionState(shared_) : *local_;
}

// A card of this process is not kept: nothing to compare.
CardStore::ChangeNote::ChangeNote(const CardStore& store) : store_(store) {
    if (!store_.Shared()) return;
    before_.reset(new BYTE[kKeptEditionBytes]);
    std::memcpy(before_.get(), &store_.State(), kKeptEditionBytes);
}

CardStore::ChangeNote::~ChangeNote() {
    if (!before_ || !store_.Shared()) return;
    // Only the first kKeptEditionBytes are compared, so a change past them counts as a request.
    if (std::memcmp(before_.get(), &store_.State(), kKeptEditionBytes) != 0)
        SharedCard::Get()->NoteChanged(store_.shared_);
    else
        SharedCard::Get()->NoteRequest();
}

}  // namespace sim
