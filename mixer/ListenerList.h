#pragma once
// The links registered for one control, in registration order. A plain doubly
// linked list of nodes so that a walk can hold on to the next node while the
// current link is being told of a change (and possibly removes itself).
#include <cstddef>

class CMixerLink;

class ListenerList {
public:
    struct Node {
        Node* prev;
        Node* next;
        CMixerLink* link;
    };

    ListenerList() = default;
    ~ListenerList();
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    void Append(CMixerLink* link);
    // The first node holding the link, or null.
    Node* Find(const CMixerLink* link) const;
    void Erase(Node* node);

    Node* First() const { return head_; }
    bool Empty() const { return head_ == nullptr; }
    std::size_t Size() const { return size_; }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::size_t size_ = 0;
};
