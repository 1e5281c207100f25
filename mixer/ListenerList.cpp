/*
 * Keeps a doubly linked list of link pointers whose nodes it owns. Append adds at the tail, Find
 * walks from the head, and Erase unlinks a node directly by patching head_ or tail_ when the node
 * sits at an end.
 */
#include "mixer/ListenerList.h"

ListenerList::~ListenerList() {
    // The nodes are ours; the links they point to are not.
    for (Node* node = head_; node != nullptr;) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

void ListenerList::Append(CMixerLink* link) {
    Node* node = new Node{tail_, nullptr, link};
    (tail_ != nullptr ? tail_->next : head_) = node;
    tail_ = node;
    ++size_;
}

ListenerList::Node* ListenerList::Find(const CMixerLink* link) const {
    for (Node* node = head_; node != nullptr; node = node->next) {
        if (node->link == link) return node;
    }
    return nullptr;
}

void ListenerList::Erase(Node* node) {
    (node->prev != nullptr ? node->prev->next : head_) = node->next;
    (node->next != nullptr ? node->next->prev : tail_) = node->prev;
    delete node;
    --size_;
}
