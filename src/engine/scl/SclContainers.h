#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/memory/MemoryTypes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace plume::scl {

// Every container of the layout system allocates with the layout usage tag.
inline const S_ALLOC_ATTR* LayoutAllocAttr() {
    static constexpr S_ALLOC_ATTR attr(USAGE_TAG_LAYOUT);
    return &attr;
}

// Growable array of plain values. Elements are moved by plain copies, so only trivially copyable types are
// stored. Storage comes from the allocator given by SetAllocator; a growth that cannot be had leaves the array
// as it was.
template <class T>
struct S_SCL_ARRAY_EX {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved by plain copies");

    S_SCL_ARRAY_EX() = default;
    S_SCL_ARRAY_EX(const S_SCL_ARRAY_EX&) = delete;
    S_SCL_ARRAY_EX& operator=(const S_SCL_ARRAY_EX&) = delete;
    ~S_SCL_ARRAY_EX() { Release(); }

    void SetAllocator(IMemoryAllocator* allocator) { m_allocator = allocator; }
    IMemoryAllocator* GetAllocator() const { return m_allocator; }

    T& At(uint32_t index) { return m_data[index]; }
    const T& At(uint32_t index) const { return m_data[index]; }
    T& operator[](uint32_t index) { return m_data[index]; }
    const T& operator[](uint32_t index) const { return m_data[index]; }
    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    static constexpr int GetKind() { return 0; }
    bool IsEmpty() const { return m_count == 0; }
    uint64_t GetCapacityBytes() const { return uint64_t{m_capacity} * sizeof(T); }
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

    // Count back to 0; the storage stays for later pushes.
    void Clear() { m_count = 0; }

    // Gives the storage back.
    void Release() {
        if (m_data != nullptr && m_allocator != nullptr)
            m_allocator->Free(m_data);
        m_data = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    // Capacity grows by n elements; false (and nothing changed) when the memory cannot be had.
    bool Grow(uint32_t n) {
        if (n == 0)
            return true;
        return Resize(uint64_t{m_capacity} + n);
    }

    // Capacity becomes at least n.
    bool Reserve(uint32_t n) {
        if (m_capacity >= n)
            return true;
        return Resize(n);
    }

    // Appends; grows by 10, and failing that by 64. False when no room can be made.
    bool Push(const T& element) {
        if (m_count >= m_capacity && !Grow(10) && !Grow(64))
            return false;
        std::memcpy(static_cast<void*>(m_data + m_count), &element, sizeof(T));
        ++m_count;
        return true;
    }

    // Exchanges two elements; indices outside the used range do nothing.
    void Swap(int64_t i, int64_t j) {
        if (i < 0 || j < 0 || i >= m_count || j >= m_count || i == j)
            return;
        T held = m_data[i];
        m_data[i] = m_data[j];
        m_data[j] = held;
    }

    // The last element, removed; a zeroed element when empty.
    T Pop() {
        T out;
        if (m_count == 0) {
            std::memset(static_cast<void*>(&out), 0, sizeof(T));
            return out;
        }
        --m_count;
        std::memcpy(static_cast<void*>(&out), m_data + m_count, sizeof(T));
        return out;
    }

protected:
    bool Resize(uint64_t elements) {
        const uint64_t bytes = elements * sizeof(T);
        if (m_allocator == nullptr || bytes > UINT32_MAX)
            return false;
        void* block = m_allocator->Reallocate(m_data, static_cast<uint32_t>(bytes), LayoutAllocAttr());
        if (block == nullptr)
            return false;
        m_data = static_cast<T*>(block);
        m_capacity = static_cast<uint32_t>(elements);
        return true;
    }

    IMemoryAllocator* m_allocator = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    T* m_data = nullptr;
};

// The same array used first-in first-out.
template <class T>
struct S_SCL_QUEUE : S_SCL_ARRAY_EX<T> {
    static constexpr int GetKind() { return 1; }

    // Removes the oldest element; false when empty.
    bool PopFront(T* out) {
        if (this->m_count == 0)
            return false;
        *out = this->m_data[0];
        std::memmove(static_cast<void*>(this->m_data), this->m_data + 1, sizeof(T) * (this->m_count - 1));
        --this->m_count;
        return true;
    }
};

// The same array used last-in first-out (Push and Pop).
template <class T>
struct S_SCL_STACK : S_SCL_ARRAY_EX<T> {
    static constexpr int GetKind() { return 1; }
};

// Doubly linked list with a sentinel and a pool of spare nodes. Nodes are allocated one by one, so a node's
// address stays the same while it is used (owners keep their node).
template <class T>
struct S_SCL_LIST {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved by plain copies");

    struct Node {
        Node* previous;
        Node* next;
        T element;
        S_SCL_LIST* owner;
    };

    S_SCL_LIST() { m_sentinel.previous = m_sentinel.next = &m_sentinel; }
    S_SCL_LIST(const S_SCL_LIST&) = delete;
    S_SCL_LIST& operator=(const S_SCL_LIST&) = delete;
    ~S_SCL_LIST() { Release(); }

    void SetAllocator(IMemoryAllocator* allocator) { m_allocator = allocator; }
    static constexpr int GetKind() { return 3; }
    uint32_t GetCount() const { return m_used; }
    uint32_t GetCapacity() const { return m_used + m_free; }
    bool IsEmpty() const { return m_used == 0; }

    Node* First() const { return m_sentinel.next == &m_sentinel ? nullptr : m_sentinel.next; }
    Node* Last() const { return m_sentinel.previous == &m_sentinel ? nullptr : m_sentinel.previous; }
    Node* Next(const Node* node) const { return node->next == &m_sentinel ? nullptr : node->next; }

    // The index-th element's node, null past the end.
    Node* NodeAt(uint32_t index) const {
        Node* node = First();
        while (node != nullptr && index-- > 0)
            node = Next(node);
        return node;
    }
    T& At(uint32_t index) { return NodeAt(index)->element; }

    // Adds n spare nodes; on a failed allocation the nodes made so far stay and false is returned.
    bool Grow(uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            void* memory = m_allocator != nullptr ? m_allocator->Allocate(sizeof(Node), LayoutAllocAttr()) : nullptr;
            if (memory == nullptr)
                return false;
            auto* node = static_cast<Node*>(memory);
            node->owner = this;
            node->previous = nullptr;
            node->next = m_freeList;
            m_freeList = node;
            ++m_free;
        }
        return true;
    }

    bool Reserve(uint32_t n) { return GetCapacity() >= n || Grow(n - GetCapacity()); }

    // Appends the element at the end; grows by 10 nodes when no spare node is left. Null when no node can be had.
    Node* Push(const T& element) {
        if (m_freeList == nullptr && !Grow(10) && m_freeList == nullptr)
            return nullptr;
        Node* node = m_freeList;
        m_freeList = node->next;
        --m_free;
        std::memcpy(static_cast<void*>(&node->element), &element, sizeof(T));
        node->previous = m_sentinel.previous;
        node->next = &m_sentinel;
        m_sentinel.previous->next = node;
        m_sentinel.previous = node;
        ++m_used;
        return node;
    }

    // Exchanges the places of two used nodes in the chain; the nodes themselves (and their elements) move.
    void SwapNodes(Node* a, Node* b) {
        if (a == b || a == nullptr || b == nullptr)
            return;
        if (a->next == b) {
            Unlink(a);
            InsertAfter(b, a);
            return;
        }
        if (b->next == a) {
            Unlink(b);
            InsertAfter(a, b);
            return;
        }
        Node* afterA = a->previous;
        Node* afterB = b->previous;
        Unlink(a);
        Unlink(b);
        InsertAfter(afterA, b);
        InsertAfter(afterB, a);
    }

    // Exchanges the nodes at positions i and j; positions outside the used range do nothing.
    void Swap(int64_t i, int64_t j) {
        if (i < 0 || j < 0 || i >= m_used || j >= m_used)
            return;
        SwapNodes(NodeAt(static_cast<uint32_t>(i)), NodeAt(static_cast<uint32_t>(j)));
    }

    // Returns every used node to the spare nodes.
    void Clear() {
        while (Node* node = First()) {
            Unlink(node);
            node->next = m_freeList;
            m_freeList = node;
            --m_used;
            ++m_free;
        }
    }

    // Gives every node, used and spare, back to the allocator.
    void Release() {
        Clear();
        while (m_freeList != nullptr) {
            Node* next = m_freeList->next;
            if (m_allocator != nullptr)
                m_allocator->Free(m_freeList);
            m_freeList = next;
        }
        m_free = 0;
    }

private:
    static void Unlink(Node* node) {
        node->previous->next = node->next;
        node->next->previous = node->previous;
    }
    static void InsertAfter(Node* where, Node* node) {
        node->previous = where;
        node->next = where->next;
        where->next->previous = node;
        where->next = node;
    }

    Node m_sentinel{};
    Node* m_freeList = nullptr;
    IMemoryAllocator* m_allocator = nullptr;
    uint32_t m_used = 0;
    uint32_t m_free = 0;
};

}  // namespace plume::scl
